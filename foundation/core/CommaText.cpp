/*
 * Joins items with commas and quotes any item that is empty or holds a character at or below the
 * space, a comma or a double quote. For example, the items a b and x give "a b",x.
 */
#include "CommaText.h"

namespace tz8 {

namespace {

bool IsBlank(QChar c) { return c.unicode() <= u' '; }

bool NeedsQuotes(const QString& item) {
  if (item.isEmpty()) return true;
  for (QChar c : item) {
    if (IsBlank(c) || c == u',' || c == u'"') return true;
  }
  return false;
}

}  // namespace

QString ToCommaText(const QStringList& items) {
  QString text;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i > 0) text += u',';
    const QString& item = items[i];
    if (NeedsQuotes(item)) {
      text += u'"';
      text += QString(item).replace(u'"', QLatin1String("\"\""));
      text += u'"';
    } else {
      text += item;
    }
  }
  return text;
}

}  // namespace tz8
