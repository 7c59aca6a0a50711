// Fuzz entry point of the CSV converter's walk over a data file. The first byte picks the options (number format,
// no-value text, time columns, separator, internal mode); when its top bit is set, a length byte and that many
// bytes form the display-settings file beside the input (the channel formats). The rest is the data file as the
// data-file target takes it (odd first byte: a block stream that is compressed first). The run must end with one
// of the result codes, and a converted file must leave an output.
#include <QFile>
#include <cstddef>
#include <cstdint>

#include "ConvertThread.h"
#include "FuzzSupport.h"

using namespace tz8;
using namespace tz8::csv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TFuzzInput in(data, size);
  const uint8_t options = in.Byte();
  const QByteArray settings = (options & 0x80) ? in.Chunk() : QByteArray();
  const QByteArray file = in.Rest();

  const QString inFile = fuzz::FuzzFilePath(QStringLiteral("in.qlg"));
  const QString mseFile = fuzz::FuzzFilePath(QStringLiteral("in.mse"));
  const QString outFile = fuzz::FuzzFilePath(QStringLiteral("out.csv"));
  QFile::remove(mseFile);
  QFile::remove(outFile);
  if (!fuzz::WriteFuzzFile(inFile, fuzz::DataFileBytes(reinterpret_cast<const uint8_t*>(file.constData()),
                                                       static_cast<size_t>(file.size()))))
    return 0;
  if ((options & 0x80) && !fuzz::WriteFuzzFile(mseFile, settings)) return 0;

  TConvertSetup setup;
  setup.Options.iNumberFormat = options & 3;
  setup.Options.iNanFormat = (options >> 2) % 3;
  setup.Options.iTimeColumn = (options >> 4) % 6;
  setup.Options.cSeparator = (options & 0x40) ? u',' : u';';
  setup.bInternalMode = (options & 0x08) != 0;
  setup.sOwnName = QStringLiteral("tz8csv");
  setup.sOwnVersion = QStringLiteral("1.00.00");

  TConvertThread run(nullptr, inFile, outFile, setup);
  const uint32_t result = run.Execute();
  fuzz::CheckProperty(result == cRESULT_CONVERTED || result == cRESULT_NONE, "a result code of the walk",
                      QByteArray::number(result));
  if (result == cRESULT_CONVERTED) fuzz::CheckProperty(QFile::exists(outFile), "a converted file leaves its output");
  return 0;
}
