/*
 * Decodes through one 256-entry table built at compile time, identity except for bytes 0x80..0x9F,
 * which take their code points from a 32-entry list; encoding reverses it, with anything else
 * becoming '?'.
 */
#include "Win1252.h"

#include <array>

namespace tz8 {
namespace {

// Code points of the bytes 0x80..0x9F; the rest of the table equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::array<char16_t, 256> MakeTable() {
  std::array<char16_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<char16_t>(i);
  for (int i = 0; i < 32; ++i) t[0x80 + i] = kHigh[i];
  return t;
}
constexpr std::array<char16_t, 256> kTable = MakeTable();

char EncodeOne(char16_t c) {
  // Code points 0x80..0x9F are not passed through, since those bytes mean other characters; the
  // five C1 controls in the list still come back to their bytes through the search below.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

QString FromWin1252(std::string_view bytes) {
  // Every byte gives exactly one UTF-16 unit, so the string is sized once and filled in place.
  QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* p = out.data();
  for (unsigned char b : bytes) *p++ = QChar(kTable[b]);
  return out;
}

QByteArray ToWin1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A surrogate pair becomes one '?'; a lone surrogate goes to EncodeOne and also becomes '?'.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;  // one character outside the basic plane: one '?'
      out.append('?');
      continue;
    }
    out.append(EncodeOne(c.unicode()));
  }
  return out;
}

}  // namespace tz8
