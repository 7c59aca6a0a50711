#pragma once
// The set-up pages against the logger simulator: a page's command requests run as command threads on the
// simulated logger, and the thread's messages go back to the page, as the set-up window does it.
#include <QAbstractButton>
#include <QPointer>

#include "DialogScript.h"
#include "GuiTestSupport.h"
#include "LanguageTable.h"
#include "SetupPage.h"
#include "SetupThreadFixture.h"

namespace tz8::testing {

// The window: records the messages and hands them to the page that asked for the command.
class TPageWindow : public TMessageWindow {
 public:
  setup::TSetupPage* Page = nullptr;
  int Cmd = 0;
  bool event(QEvent* e) override {
    if (e->type() != TWindowMessage::EventType()) return QObject::event(e);
    const auto* m = static_cast<TWindowMessage*>(e);
    if (m->Msg != WM_COMMTHREAD) return true;
    Messages.emplace_back(m->WParam, m->LParam);
    if (Page == nullptr) return true;
    if (m->WParam == cMSG_PROGRESS) Page->CommandProgress(Cmd, int(m->LParam));
    if (m->WParam == cMSG_DONE) Page->CommandDone(int(m->LParam));
    if (m->WParam == cMSG_ERROR) Page->CommandFailed(Cmd, int(m->LParam));
    return true;
  }
};

class SetupPagesTest : public SetupThreadTest {
 protected:
  static void SetUpTestSuite() {
    tz8::test::EnsureApplication();
    SetupThreadTest::SetUpTestSuite();
  }
  void SetUp() override {
    SetupThreadTest::SetUp();
    SetLanguage(setup::LanguageTable(), cLANG_GERMAN);
    DemoMode = false;
  }

  // Connects the page's command requests to command threads on the simulator.
  void Attach(setup::TSetupPage& page) {
    page.SetKelda(CurrentKelda);
    QObject::connect(&page, &setup::TSetupPage::CommandRequested, &page, [this, &page](const QString&, int cmd) {
      Requested.push_back(cmd);
      PageWindow.Page = &page;
      PageWindow.Cmd = cmd;
      PageWindow.Messages.clear();
      auto* thread = new TSetupCommThread_KeldaT9(&PageWindow, nullptr, Sim.PortName());
      FThread = thread;
      FRestartsBefore = SimRestarts();
      thread->Start(cmd);
    });
  }

  // Clicks the button and waits for the command it asked for to end; the thread's messages.
  TCommandResult Click(QAbstractButton* button) {
    const size_t before = Requested.size();
    button->click();
    if (Requested.size() == before) return {};
    const int cmd = Requested.back();
    const bool ended = tz8::test::WaitFor([this] { return PageWindow.Ended() && FThread.isNull(); }, LimitMs);
    EXPECT_TRUE(ended) << "command " << cmd << " did not end";
    TCommandResult result{PageWindow.Messages};
    if (result.Error() < 0 && IsRestartingCommand(cmd))
      tz8::test::WaitFor([this] { return SimRestarts() != FRestartsBefore; }, 10000);
    return result;
  }

  TPageWindow PageWindow;
  std::vector<int> Requested;
  TDialogScript Script;

 private:
  QPointer<TSetupCommThread_KeldaT9> FThread;
  int FRestartsBefore = 0;
};

}  // namespace tz8::testing
