// Saves the settings of one program key repeatedly, with values marked by the key, so that a test can run several
// of these at once and check that nothing was lost.
// Arguments: <program key> <repetitions>
#include <QString>
#include <cstdlib>

#include "KeldaRegSettings.h"

using namespace tz8;

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const QString key = QString::fromUtf8(argv[1]);
  const int repetitions = std::atoi(argv[2]);
  for (int i = 0; i < repetitions; ++i) {
    RegReader.MultipleKelda = true;
    RegViewer.sRegViewerFiles[0] = "/data/child" + QString::number(i) + ".qlg";
    RegOnline.Rate = 2000 + i;
    RegCsv.sFileExt = "txt";
    RegSetup.RecRate1 = 100 + i;
    RegSetup.Limit_Value[14] = 1.5f;
    RegGeneral.sRegPort = "ttyUSB" + QString::number(i);
    RegGeneral.iRegPortDevice = 7;
    SaveSettings(key);
  }
  return 0;
}
