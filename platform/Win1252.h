#pragma once
// The one 8-bit codec of the suite: Windows-1252 in both directions. Data-file strings, INI files and CSV text
// are converted here at the file edge; everything inside the programs is QString.
#include <QByteArray>
#include <QString>
#include <string_view>

namespace tz8 {

// 8-bit bytes to text; the five undefined code points (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls.
QString FromWin1252(std::string_view bytes);
inline QString FromWin1252(const QByteArray& bytes) { return FromWin1252(std::string_view(bytes.constData(), bytes.size())); }

// Text to 8-bit bytes; a character without a Windows-1252 code becomes '?'.
QByteArray ToWin1252(const QString& text);

}  // namespace tz8
