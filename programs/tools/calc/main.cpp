// The calculated-channels tool: start-up order only.
#include <QApplication>

#include "KeldaRegSettings.h"
#include "LanguageTable.h"
#include "MainWindow.h"

using namespace tz8;
using namespace tz8::calc;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Settings under the calc key are loaded before SetLanguage reads the language index from
  // RegGeneral.
  LoadSettings(QString::fromLatin1(cKEY_CALC));
  SetLanguage(LanguageTable(), LanguageLastIndex(), RegGeneral.iRegLanguage);
  {
    TForm1 form(app.arguments().mid(1));
    QObject::connect(&form, &TForm1::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    app.exec();
  }
  // The form is destroyed at the block's end; the exit code is CalcExitCode, not exec's result.
  return CalcExitCode;
}
