// The CSV converter: start-up order only.
#include <QApplication>

#include "CsvTexts.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "KeldaValidateSW.h"
#include "Language.h"
#include "MainWindow.h"
#include "Options.h"

using namespace tz8;
using namespace tz8::csv;

int main(int argc, char* argv[]) {
  // This is set before the application is created and the settings are loaded.
  QuentrixEdition = true;
  QApplication app(argc, argv);
  LoadSettings(QString::fromLatin1(cKEY_CSV));
  // The language index comes from RegGeneral, so this must follow LoadSettings.
  SetLanguage(LanguageTable(), RegGeneral.iRegLanguage);
  if (IsValidatedBuild) KeldaDlg.ShowMsg(GetLanguageText(rsLeaveValidated), mtWarning);

  const TCommandLine commandLine = ParseCommandLine(app.arguments().mid(1));
  {
    TForm1 form(commandLine);
    // Queued, so the quit is posted to the event loop and does not run inside the window's close
    // handling.
    QObject::connect(&form, &TForm1::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!commandLine.bHidden) form.show();
    app.exec();
  }
  // The form's scope has ended, so it is destroyed before the exit code is read.
  return static_cast<int>(LastAnswer);
}
