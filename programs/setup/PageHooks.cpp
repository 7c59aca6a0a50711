// The hooks through which the frame hands the pages 2 to 5 (general settings, display, format, internal block)
// what concerns them. Each page fills its part in:
//   CreateOtherPages   builds pages 2..5 into FPages[cPAGE_SETTINGS..cPAGE_INTERN] (the channel list gets its
//                      columns here)
//   OnCommandDone      4: general settings page filled and shown; 6: display pages filled and shown; 10: progress
//                      at its maximum, "Formatierung erfolgreich beendet !", audit "Format: OK"; 12: internal page
//                      filled, audit "Read internal settings"; 13: ShowDeviceInfo, audit "Write internal settings";
//                      5, 7, 16: nothing further. Return false for a number no page knows.
//   OnCommandProgress  the format page's progress bar
//   OnNewDevice        the general settings and display notebooks hidden, their write buttons disabled
//   OnFreezeDisplayPage  the display notebook coloured and locked (and its read button) or released
#include "MainWindow.h"

namespace tz8::setup {

void TfrmMain::CreateOtherPages() {}

void TfrmMain::LoadOtherPagesLanguage() {}

bool TfrmMain::OnCommandDone(int command) {
  // Commands of the other pages (general settings, display, format, internal block) are handled by those pages.
  (void)command;
  return false;
}

void TfrmMain::OnCommandProgress(int percent) {
  // The format page shows the progress of a format.
  (void)percent;
}

void TfrmMain::OnNewDevice() {
  // The general settings and display notebooks belong to the previous device: their pages hide them here.
}

void TfrmMain::OnFreezeDisplayPage(bool frozen) {
  // The display page colours and locks its notebook and read button.
  (void)frozen;
}

}  // namespace tz8::setup
