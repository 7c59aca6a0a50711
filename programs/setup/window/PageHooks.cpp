// The hooks through which the frame hands the pages 2 to 5 (general settings, display, format, internal block)
// what concerns them. Each page fills its part in:
//   CreateOtherPages   builds pages 2..5 into FPages[cPAGE_SETTINGS..cPAGE_INTERN] (the channel list gets its
//                      columns here); before a page's command: 4 and 6 close the forecast window, 5 and 7 start a
//                      new audit-log line
//   OnCommandDone      4: general settings page filled and shown; 6: display pages filled and shown; 10: progress
//                      at its maximum, "Formatierung erfolgreich beendet !", audit "Format: OK"; 12: internal page
//                      filled, audit "Read internal settings"; 13: ShowDeviceInfo, audit "Write internal settings";
//                      5, 7, 16: nothing further. Return false for a number no page knows.
//   OnCommandProgress  the format page's progress bar
//   OnNewDevice        the general settings and display notebooks hidden, their write buttons disabled
//   OnFreezeDisplayPage  the display notebook coloured and locked (and its read button) or released
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DisplayPage.h"
#include "ForecastWindow.h"
#include "FormatPage.h"
#include "GeneralPage.h"
#include "InternPage.h"
#include "KeldaPortCombo.h"
#include "MainWindow.h"
#include "SetupCommThreadKeldaT9.h"
#include "ShockDialog.h"

namespace tz8::setup {

void TfrmMain::CreateOtherPages() {
  FSettingsPage = new TGeneralPage;
  FDisplayPage = new TDisplayPage;
  FFormatPage = new TFormatPage;
  FInternPage = new TInternPage;
  const std::array<std::pair<int, TSetupPage*>, 4> pages{{{cPAGE_SETTINGS, FSettingsPage},
                                                          {cPAGE_DISPLAY, FDisplayPage},
                                                          {cPAGE_FORMAT, FFormatPage},
                                                          {cPAGE_INTERN, FInternPage}}};
  for (const auto& [index, page] : pages) {
    auto* layout = new QVBoxLayout(FPages[size_t(index)]);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    page->SetKelda(CurrentKelda);
    connect(page, &TSetupPage::CommandRequested, this, [this](const QString& caption, int command) {
      if (command == cCMD_READ_CONFIG || command == cCMD_READ_DISPLAY) FForecast->close();
      if (command == cCMD_WRITE_CONFIG || command == cCMD_WRITE_DISPLAY) FLogs.Clear();
      StartCommand(caption, command);
    });
  }
  // The calibration dialog measures through the port selected when it is opened.
  FSettingsPage->SetPortSource([this] {
    QString port;
    GetSelectedPortName(*cbxInterfacePort, port);
    return port;
  });
  connect(FInternPage, &TInternPage::DeviceInfoChanged, this, &TfrmMain::ShowDeviceInfo);
  FShock = new TfrmShock(this);
  connect(btnShock, &QPushButton::clicked, this, &TfrmMain::btnShockClick);
}

void TfrmMain::LoadOtherPagesLanguage() {
  for (TSetupPage* page : {static_cast<TSetupPage*>(FSettingsPage), static_cast<TSetupPage*>(FDisplayPage),
                           static_cast<TSetupPage*>(FFormatPage), static_cast<TSetupPage*>(FInternPage)})
    if (page != nullptr) page->LoadLanguageRes();
  if (FShock != nullptr) FShock->LoadLanguageRes();
}

bool TfrmMain::OnCommandDone(int command) {
  TSetupPage* page = nullptr;
  switch (command) {
    case cCMD_READ_CONFIG:
    case cCMD_WRITE_CONFIG:
    case cCMD_SWITCH_OFF:
      page = FSettingsPage;
      break;
    case cCMD_READ_DISPLAY:
    case cCMD_WRITE_DISPLAY:
      page = FDisplayPage;
      break;
    case cCMD_FORMAT:
      page = FFormatPage;
      break;
    case cCMD_READ_INTERNAL:
    case cCMD_WRITE_INTERNAL:
      page = FInternPage;
      break;
    default:
      return false;
  }
  page->SetKelda(CurrentKelda);
  page->CommandDone(command);
  return true;
}

void TfrmMain::OnCommandProgress(int percent) { FFormatPage->CommandProgress(cCMD_FORMAT, percent); }

void TfrmMain::OnNewDevice() {
  FSettingsPage->HideContents();
  FDisplayPage->HideContents();
}

void TfrmMain::OnFreezeDisplayPage(bool frozen) {
  FDisplayPage->SetFreeze(frozen);
  SetPanelFrozen(FDisplayPage->DisplayPages, frozen);
}

void TfrmMain::btnShockClick() {
  int accChoice = cbxGroup[1]->currentIndex();
  if (!ShockWizard(*FShock, *CurrentKelda, FLimits, accChoice)) return;
  cbxGroup[1]->setCurrentIndex(accChoice);
  LimitTableFill();
  FFilling = true;
  chkLimitEn->setChecked(true);
  FFilling = false;
  chkLimitEnClick();
}

}  // namespace tz8::setup
