// The cutter: start-up order only.
#include <QApplication>

#include "CommandLine.h"
#include "CutterTexts.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "KeldaValidateSW.h"
#include "Language.h"
#include "LanguageTable.h"
#include "MainWindow.h"

using namespace tz8;
using namespace tz8::cutter;

// The function returns only after the window has been closed and the event loop has ended.
int main(int argc, char* argv[]) {
  QuentrixEdition = true;
  QApplication app(argc, argv);
  // Settings are loaded first: the language index and the data-file settings the window reads come
  // from them.
  LoadSettings(QString::fromLatin1(cKEY_CUTTER));
  SetLanguage(LanguageTable(), cLANGUAGE_LAST_INDEX, RegGeneral.iRegLanguage);
  if (IsValidatedBuild) KeldaDlg.ShowMsg(GetLanguageText(rsLeaveValidated), mtWarning);

  const TCutterCommandLine commandLine = ParseCommandLine(app.arguments().mid(1));
  {
    // The window lives in its own scope, so its destructor stops and waits for a working thread
    // before the exit code is returned.
    TForm1 form(commandLine);
    // Queued, so quit is delivered through the event loop after closeEvent has finished.
    QObject::connect(&form, &TForm1::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    app.exec();
  }
  return static_cast<int>(LastAnswer);
}
