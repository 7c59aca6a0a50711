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

QStringList FromCommaText(const QString& text) {
  QStringList items;
  const qsizetype n = text.size();
  qsizetype p = 0;
  auto skipBlanks = [&] {
    while (p < n && IsBlank(text[p])) ++p;
  };
  skipBlanks();
  while (p < n) {
    QString item;
    if (text[p] == u'"') {
      ++p;
      while (p < n) {
        if (text[p] == u'"') {
          if (p + 1 < n && text[p + 1] == u'"') {
            item += u'"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const qsizetype start = p;
      while (p < n && !IsBlank(text[p]) && text[p] != u',') ++p;
      item = text.mid(start, p - start);
    }
    items.append(item);
    skipBlanks();
    if (p < n && text[p] == u',') {
      if (p + 1 == n) items.append(QString());
      ++p;
      skipBlanks();
    }
  }
  return items;
}

}  // namespace tz8
