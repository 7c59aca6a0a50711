#include "VersionRecord.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <algorithm>

namespace tz8 {
namespace {

// Built at run time, so that this library's own code never holds a copy of the whole marker.
QByteArray Marker() { return QByteArray("TZ8-VERSION-") + QByteArray("RECORD:"); }

constexpr qsizetype kMaxVersionText = 4 * 5 + 3;  // "65535.65535.65535.65535"
constexpr qint64 kChunk = 1 << 20;

}  // namespace

// The record the build places into every executable; absent (null) in one built without it.
extern "C" __attribute__((weak)) const char tz8_version_record[];

bool ParseVersionText(const QByteArray& text, TVersionRecord& version) {
  version = TVersionRecord();
  const QList<QByteArray> parts = text.split('.');
  if (parts.size() < 3 || parts.size() > 4) return false;
  uint16_t numbers[4] = {0, 0, 0, 0};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QByteArray& p = parts[i];
    if (p.isEmpty() || p.size() > 5) return false;
    for (char c : p)
      if (c < '0' || c > '9') return false;
    const int n = p.toInt();
    if (n > 65535) return false;
    numbers[i] = static_cast<uint16_t>(n);
  }
  version.Major = numbers[0];
  version.Minor = numbers[1];
  version.Release = numbers[2];
  version.Build = numbers[3];
  version.Found = true;
  return true;
}

TVersionRecord ReadVersionRecord(const QString& fileName) {
  TVersionRecord version;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return version;
  const QByteArray marker = Marker();
  const qsizetype keep = marker.size() + kMaxVersionText;  // a record cut by a chunk end is seen whole next time
  QByteArray window;
  for (;;) {
    const QByteArray chunk = file.read(kChunk);
    const bool atEnd = chunk.isEmpty();
    window += chunk;
    qsizetype from = 0;
    for (qsizetype at = window.indexOf(marker, from); at >= 0; at = window.indexOf(marker, from)) {
      const qsizetype start = at + marker.size();
      const qsizetype nul = window.indexOf('\0', start);
      if (nul < 0 && !atEnd && window.size() - start <= kMaxVersionText) break;  // the rest is still to come
      if (nul >= 0 && nul - start <= kMaxVersionText && ParseVersionText(window.mid(start, nul - start), version))
        return version;
      from = start;
    }
    if (atEnd) return TVersionRecord();
    // Keep the tail that may hold a record cut by the chunk end.
    window.remove(0, std::max<qsizetype>(0, window.size() - keep));
  }
}

TVersionRecord OwnVersionRecord() {
  TVersionRecord version;
  if (!tz8_version_record) return version;
  const QByteArray text(tz8_version_record);
  const QByteArray marker = Marker();
  if (text.startsWith(marker)) ParseVersionText(text.mid(marker.size()), version);
  return version;
}

}  // namespace tz8
