// tz8_reader: the memory reader. Start-up order: product variant, settings, language, start rule, window, audit
// link, message loop.
#include <QApplication>
#include <cstdlib>

#include "KeldaDlg.h"
#include "KeldaPortList.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "Logging.h"
#include "MainWindow.h"
#include "StartPermission.h"

using namespace tz8;
using namespace tz8::reader;

int main(int argc, char** argv) {
  QuentrixEdition = true;
  QApplication app(argc, argv);
  LoadSettings(QLatin1String(cKEY_READER));
  SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, RegGeneral.iRegLanguage);
  CheckStartPermission();

  int result = 0;
  {
    TfrmMain form(TReaderOptions::FromArguments(QCoreApplication::arguments().mid(1)));
    TKeldaDlg::SetMainForm(&form);
    form.show();
    OpenAuditLog(&form, QStringLiteral("Reader"));
    result = app.exec();
    CloseAuditLog();
    TKeldaDlg::SetMainForm(nullptr);
  }
  // A worker that did not end in time must not meet the program's own clean-up.
  if (TReaderWizard::WorkerLeftRunning() || !WaitForPortSearchThreads(5000)) std::_Exit(result);
  return result;
}
