#pragma once
// How the cutter was started, the channel mask of the command line, and the temporary file of the hand-over to the
// CSV converter.
//
// The number of arguments decides the mode:
//   4  input, output, first, last                  cut all channels of the input, then close
//   6  input, output, first, last, count, mask     cut the channels of the mask, then close
//   7  as 6, then "csv" (exactly, lower case)       cut into a temporary file, let the CSV converter turn it into
//                                                   the output, then close; any other seventh argument: as 6
//   any other number                               the interactive window
// First and last are seconds after the file's start time, written with "." as decimal separator.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace tz8::cutter {

// One flag per channel row: 1 selected, 0 not.
using TChannelFlags = std::vector<uint8_t>;

// The most channels one per-channel block can hold (each item takes at least two bytes of a 65535-byte payload);
// a larger count on the command line makes no more rows.
constexpr int cMAX_CHANNELS = 32768;

// 0 interactive, 1 automatic cut and close, 2 automatic cut into a temporary file, CSV conversion, close.
enum TAutoExit { aeInteractive = 0, aeCut = 1, aeCutToCsv = 2 };

struct TCutterCommandLine {
  TAutoExit AutoExit = aeInteractive;
  bool bWithMask = false;  // six or seven arguments: the channels come from count and mask
  QString sInput, sOutput;
  QString sFirst, sLast, sCount, sMask;  // the texts as given
};
TCutterCommandLine ParseCommandLine(const QStringList& arguments);

// The numbers of an automatic run, read from the texts. When a text is no number, sBadArgument names it and
// bFloat tells which kind was expected; nothing may be cut then.
struct TCutterNumbers {
  double FirstTime = 0, LastTime = 0;
  int Count = 0;
  bool bOk = false;
  QString sBadArgument;
  bool bFloat = true;
};
TCutterNumbers ReadNumbers(const TCutterCommandLine& commandLine);

// The rows a mask ticks among count channels: channel i (from 0) is selected when bit (i mod 4) of hexadecimal digit
// number (i div 4) is set, lowest bit first. Missing digits select nothing; the first character that is no
// hexadecimal digit ends the mask. A negative count gives no rows; a count above cMAX_CHANNELS gives that many.
TChannelFlags ChannelMaskFlags(int count, const QString& mask);

// The temporary data file of a hand-over: "_temp_" with the data-file extension, in the folder of the output (the
// current folder when the output names none).
QString HandOverTempFile(const QString& sOutput, const QString& sDataFileExt);

}  // namespace tz8::cutter
