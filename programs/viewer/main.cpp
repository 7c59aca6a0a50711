// tz8_viewer: the data-file viewer. Start-up order: product variant, settings, language, application, main window,
// message loop. It applies no start rule and takes no single-instance lock; one argument names a file to open.
#include <QApplication>

#include "DataFile.h"
#include "FileThread.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "Logging.h"
#include "MainWindow.h"
#include "WinTools.h"

using namespace tz8;
using namespace tz8::viewer;

int main(int argc, char** argv) {
  QuentrixEdition = true;
  QApplication app(argc, argv);
  LoadSettings(QLatin1String(cKEY_VIEWER));
  SetLanguage(LanguageTable(), LanguageLastIndex(), RegGeneral.iRegLanguage);
  // a defect found in a data file is shown as a warning, from the loading thread through the GUI thread
  SetDefectMessageHook(TFileThread::DefectMessageHook(
      [](const QString& sMessage) { KeldaDlg.ShowMsgBox(sMessage, mtWarning, {mbOK}, mbOK); }));

  int result = 0;
  {
    TForm1 form(QCoreApplication::arguments().mid(1));
    // The application title by which the control panel finds the viewer and ends it with the suite.
    SetApplicationTitle(QStringLiteral("Viewer "), &form);
    TKeldaDlg::SetMainForm(&form);
    OpenAuditLog(&form, QStringLiteral("Viewer"));
    form.show();
    try {
      result = app.exec();
    } catch (...) {
      CloseAuditLog();
      throw;
    }
    CloseAuditLog();
    TKeldaDlg::SetMainForm(nullptr);
  }
  SetDefectMessageHook(nullptr);
  return result;
}
