// Fuzz entry point of the viewer's loader: a data file read into the load's own data (ReadFileContent) and that
// data built into a model of its own (ApplyFileContent), as the loading thread and the window do. The first byte
// picks the internal mode (bit 0); the rest is the data file as the data-file target takes it (odd first byte: a
// block stream that is compressed first). The load must end with one of its result codes.
#include <cstddef>
#include <cstdint>

#include "Chart.h"
#include "DataBase.h"
#include "FileThread.h"
#include "FuzzSupport.h"

using namespace tz8;
using namespace tz8::viewer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TFuzzInput in(data, size);
  const uint8_t options = in.Byte();
  const QByteArray file = in.Rest();
  const QString path = fuzz::FuzzFilePath(QStringLiteral("fuzz.qlg"));
  if (!fuzz::WriteFuzzFile(path, fuzz::DataFileBytes(reinterpret_cast<const uint8_t*>(file.constData()),
                                                     static_cast<size_t>(file.size()))))
    return 0;

  TFileContent content;
  TFileReadLink link;
  link.StopRequested = [] { return false; };
  link.Answer = [](int, const QString&) {};
  const int result = ReadFileContent(path, (options & 1) != 0, content, link);
  fuzz::CheckProperty(result == cFILE_RESULT_READ || result == cFILE_RESULT_ERROR || result == cFILE_RESULT_NOT_OPENED,
                      "a result code of the load", QByteArray::number(result));

  chart::TChart chart;
  TDataBase model(&chart, [](int) {});
  ApplyFileContent(model, std::move(content));
  return 0;
}
