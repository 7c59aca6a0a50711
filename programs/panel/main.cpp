// LogTz8: the control panel, the suite's launcher.
#include <QApplication>

#include "KeldaDlg.h"
#include "KeldaRegInstallation.h"
#include "KeldaRegSettings.h"
#include "KeldaValidateSW.h"
#include "PanelTexts.h"
#include "PanelWindow.h"
#include "ProgramNames.h"
#include "SelfPath.h"
#include "WinTools.h"

using namespace tz8;

namespace {

// The new-installation question: true only for Yes.
bool AskKeepSettings() {
  return KeldaDlg.ShowMsgBox(GetLanguageText(panel::rsNewInstallation), mtInformation, {mbYes, mbNo}, mbYes) == mrYes;
}

}  // namespace

int main(int argc, char** argv) {
  QuentrixEdition = true;
  panel::LanguageHook = &panel::ApplyLanguage;
  QApplication app(argc, argv);
  // The lock carries the other variant's application title: a second start ends at once (exit code 0) and raises
  // nothing, since no program of this suite has that title.
  CheckSingleInstance(QStringLiteral("KELDA "));
  panel::RunInstallationStart(GetPanelIniFileName(), GetVersionString(SelfExecutablePath()), AskKeepSettings,
                              panel::LanguageHook);
  panel::TfrmKelda form(GetProgramFolder(), nullptr, IsValidatedBuild);
  if (!form.StartedUp()) return 0;  // the validated edition's start ended before the window was shown
  form.show();
  return app.exec();
}
