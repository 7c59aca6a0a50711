// tz8_set_up: the set-up program. Start-up order: product variant, settings, language, start rule, single
// instance, window, audit link, message loop.
#include <QApplication>
#include <cstdlib>

#include "KeldaDlg.h"
#include "KeldaPortList.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "Logging.h"
#include "MainWindow.h"
#include "StartPermission.h"
#include "WinTools.h"

using namespace tz8;
using namespace tz8::setup;

int main(int argc, char** argv) {
  // The variant flag is set first, before QApplication and the settings are created.
  QuentrixEdition = true;
  QApplication app(argc, argv);
  LoadSettings(QLatin1String(cKEY_SETUP));
  SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, RegGeneral.iRegLanguage);
  CheckStartPermission();
  // The single-instance check runs only when the settings do not allow several copies.
  if (!RegGeneral.bRegMultipleInstances) CheckSingleInstance(QStringLiteral("KeldaT9 Setup "));

  int result = 0;
  {
    TfrmMain form(QCoreApplication::arguments().mid(1));
    // The form is registered for the dialogs while it exists and cleared before it goes away.
    TKeldaDlg::SetMainForm(&form);
    form.show();
    OpenAuditLog(&form, QStringLiteral("Setup"));
    result = app.exec();
    CloseAuditLog();
    TKeldaDlg::SetMainForm(nullptr);
  }
  // If the threads do not finish within the wait, std::_Exit ends the process with the same
  // result, without running static destructors or exit handlers.
  if (!WaitForPortSearchThreads(5000)) std::_Exit(result);
  return result;
}
