#include "WinTools.h"

#include <QCoreApplication>

namespace tz8 {

namespace {

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

bool StartsWithAsciiNoCase(const QString& text, const QString& prefix) {
  if (text.size() < prefix.size()) return false;
  for (qsizetype i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i].unicode()) != AsciiLower(prefix[i].unicode())) return false;
  return true;
}

// The first `count` characters, never splitting a surrogate pair.
QString CutCharacters(const QString& text, int count) {
  if (text.size() <= count) return text;
  qsizetype n = count;
  if (n > 0 && text[n - 1].isHighSurrogate()) --n;
  return text.left(n);
}

QString TwoDigits(uint16_t v) { return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v); }

}  // namespace

QString GetSwitchValue(const QStringList& arguments, const QString& prefix, const QString& defaultValue) {
  for (const QString& arg : arguments) {
    if (arg.size() > prefix.size() && StartsWithAsciiNoCase(arg, prefix))
      return CutCharacters(arg.mid(prefix.size()), cMAX_SWITCH_VALUE);
  }
  return defaultValue;
}

QString GetSwitchValue(const QString& prefix, const QString& defaultValue) {
  QStringList args = QCoreApplication::arguments();
  if (!args.isEmpty()) args.removeFirst();
  return GetSwitchValue(args, prefix, defaultValue);
}

QString FormatVersionString(uint16_t major, uint16_t minor, uint16_t release) {
  return QString::number(major) + u'.' + TwoDigits(minor) + u'.' + TwoDigits(release);
}

void CompletePortList(QStringList& list, const QString& wanted) {
  if (list.isEmpty())
    list << QStringLiteral("ttyS0") << QStringLiteral("ttyS1") << QStringLiteral("ttyS2") << QStringLiteral("ttyS3");
  if (!list.contains(wanted)) list << wanted;
}

int GetWindowsVersionCode() { return 0; }

bool IsOldWindowsVersion(int versionCode) { return versionCode >= 1 && versionCode <= 5; }

}  // namespace tz8
