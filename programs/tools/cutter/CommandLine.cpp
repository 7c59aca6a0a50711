/*
 * Reads the cutter's command line into texts, the texts into numbers, and the hexadecimal channel
 * mask into per-channel flags, and names the temporary file of a hand-over. ParseCommandLine only
 * sorts the arguments by their count. ReadNumbers converts them afterwards and stops at the first
 * text that is no number, so that text can be reported.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>

#include "NumberFormat.h"

namespace tz8::cutter {

TCutterCommandLine ParseCommandLine(const QStringList& arguments) {
  TCutterCommandLine cl;
  const qsizetype n = arguments.size();
  // Any other count leaves every field at its default: the interactive mode with empty texts.
  if (n != 4 && n != 6 && n != 7) return cl;
  cl.sInput = arguments[0];
  cl.sOutput = arguments[1];
  cl.sFirst = arguments[2];
  cl.sLast = arguments[3];
  cl.AutoExit = aeCut;
  if (n >= 6) {
    cl.bWithMask = true;
    cl.sCount = arguments[4];
    cl.sMask = arguments[5];
  }
  // A seventh argument other than "csv" keeps aeCut.
  if (n == 7 && arguments[6] == QLatin1String("csv")) cl.AutoExit = aeCutToCsv;
  return cl;
}

namespace {

// A decimal integer (blanks around, an optional sign) in the range of a 32-bit integer.
bool TryInteger(const QString& text, int& value) {
  bool ok = false;
  // toInt fails on an empty text, on other characters and on values outside int.
  const int v = text.trimmed().toInt(&ok, 10);
  if (ok) value = v;
  return ok;
}

}  // namespace

TCutterNumbers ReadNumbers(const TCutterCommandLine& cl) {
  TCutterNumbers n;
  if (!TryRegTextToFloat(cl.sFirst, n.FirstTime)) {
    n.sBadArgument = cl.sFirst;
    return n;
  }
  if (!TryRegTextToFloat(cl.sLast, n.LastTime)) {
    n.sBadArgument = cl.sLast;
    return n;
  }
  if (cl.bWithMask && !TryInteger(cl.sCount, n.Count)) {
    n.sBadArgument = cl.sCount;
    // Only the count clears bFloat; a failing first or last time leaves it true.
    n.bFloat = false;
    return n;
  }
  n.bOk = true;
  return n;
}

TChannelFlags ChannelMaskFlags(int count, const QString& mask) {
  // Example: count 6, mask "3": digit 0 is 3, so bits 0 and 1 select channels 0 and 1; channels 4
  // and 5 need digit 1, which is missing, so they stay 0.
  TChannelFlags flags(static_cast<size_t>(std::clamp(count, 0, cMAX_CHANNELS)), 0);
  qsizetype digits = 0;
  // The extra check keeps this to ASCII hexadecimal digits.
  while (digits < mask.size() && std::isxdigit(static_cast<unsigned char>(mask[digits].toLatin1())) &&
         mask[digits].unicode() < 128)
    ++digits;
  for (size_t i = 0; i < flags.size(); ++i) {
    const qsizetype d = static_cast<qsizetype>(i / 4);
    if (d >= digits) break;
    // The digit was checked above, so this conversion cannot fail.
    const int value = QStringView(mask).mid(d, 1).toInt(nullptr, 16);
    flags[i] = (value >> (i % 4)) & 1;
  }
  return flags;
}

QString HandOverTempFile(const QString& sOutput, const QString& sDataFileExt) {
  const qsizetype slash = sOutput.lastIndexOf(u'/');
  // With no "/" lastIndexOf gives -1, so left(0) is empty and only the bare name remains; the
  // extension text is appended exactly as given.
  return sOutput.left(slash + 1) + QStringLiteral("_temp_") + sDataFileExt;
}

}  // namespace tz8::cutter
