// The concatenation tool: start-up order only.
#include <QApplication>

#include "ConcatTexts.h"
#include "KeldaDlg.h"
#include "KeldaRegSettings.h"
#include "KeldaValidateSW.h"
#include "Language.h"
#include "LanguageTable.h"
#include "MainWindow.h"

using namespace tz8;
using namespace tz8::concat;

int main(int argc, char* argv[]) {
  QuentrixEdition = true;
  QApplication app(argc, argv);
  LoadSettings(QString::fromLatin1(cKEY_CONCAT));
  // The language must be set before the window is built, because its constructor loads its
  // captions through GetLanguageText.
  SetLanguage(LanguageTable(), LanguageLastIndex(), RegGeneral.iRegLanguage);
  if (IsValidatedBuild) KeldaDlg.ShowMsg(GetLanguageText(rsLeaveValidated), mtWarning);
  {
    // The window lives in a block, so its destructor, which stops and awaits a run, finishes
    // before main returns.
    TForm1 form;
    QObject::connect(&form, &TForm1::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    app.exec();
  }
  return 0;
}
