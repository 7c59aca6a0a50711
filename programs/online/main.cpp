// tz8_online: the online display. Start-up order: product variant, settings, language, window, message loop.
// It applies no start rule, takes no single-instance lock and opens no audit-log link.
#include <QApplication>
#include <cstdlib>

#include "KeldaDlg.h"
#include "KeldaPortList.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "MainWindow.h"

using namespace tz8;
using namespace tz8::online;

int main(int argc, char** argv) {
  QuentrixEdition = true;
  QApplication app(argc, argv);
  LoadSettings(QLatin1String(cKEY_ONLINE));
  SetLanguage(LanguageTable(), LanguageLastIndex(), RegGeneral.iRegLanguage);

  int result = 0;
  {
    TForm1 form(QCoreApplication::arguments().mid(1));
    TKeldaDlg::SetMainForm(&form);
    if (RegOnline.ScreenFull)
      form.showMaximized();
    else
      form.show();
    result = app.exec();
    TKeldaDlg::SetMainForm(nullptr);
  }
  // A worker that did not end in time must not meet the program's own clean-up.
  if (TForm1::WorkerLeftRunning() || !WaitForPortSearchThreads(5000)) std::_Exit(result);
  return result;
}
