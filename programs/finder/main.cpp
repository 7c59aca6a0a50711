// tz8_loader: the device finder.
#include <QApplication>

#include "FinderWindow.h"
#include "KeldaPortList.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "StartPermission.h"

using namespace tz8;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QuentrixEdition = true;
  LoadSettings(cKEY_LOADER);
  SetLanguage(finder::LanguageTable(), finder::cLANGUAGE_LAST_INDEX, RegGeneral.iRegLanguage);
  CheckStartPermission();
  finder::TForm1 form(QApplication::arguments().mid(1));
  form.show();
  const int result = app.exec();
  WaitForPortSearchThreads(5000);  // probes still running end on their own; give them the time to
  return result;
}
