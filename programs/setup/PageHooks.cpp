// The hooks through which the frame hands the pages 2 to 5 (general settings, display, format, internal block)
// what concerns them. Each page fills its part in.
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
