#pragma once
// The cutter's window: open a data file, look at its channels and time span, untick channels, change the time
// window, save the cut. Started with a command line it cuts at once, shows only its status line, and closes.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "AnswerLink.h"
#include "CommandLine.h"
#include "CutterThread.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace tz8 {
class TValidateEdit;
}

namespace tz8::cutter {

// The index of the last answer the window received: the process exit code (0 when no run ended).
extern uint32_t LastAnswer;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(const TCutterCommandLine& commandLine, QWidget* parent = nullptr);
  ~TForm1() override;

  bool IsWorking() const { return !FCutterThread.isNull(); }
  TAutoExit AutoExit() const { return FAutoExit; }
  // The selection as the channel list shows it: one flag per row.
  TChannelFlags SelectedChannels() const;
  // Clears the list and adds count unticked rows without texts, then ticks the rows of the mask.
  void SetChannelMask(int count, const QString& mask);

  // The controls (named as in the design), open for tests.
  QWidget *StatusPanel, *MainPanel;
  QLabel* Label1;
  QLineEdit* Edit1;
  QPushButton *btnStart, *btnExit, *btnContinue, *abtFirstTime, *abtLastTime;
  QLineEdit* edtStartTime;
  TValidateEdit *vedFirstTime, *vedLastTime;
  QTreeWidget* ListView1;
  QTimer* ExitTimer;

  // The file names: the input, and the output of the last cut (in the folder of the data-file setting at first).
  QString FIn, FOut;

 signals:
  // The window has closed: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void LoadLanguageRes();
  void SetStatusOnlyLayout();
  void SetFullLayout();
  void StartThread(const TCutJob& job);
  void ThreadAnswer(uint32_t Index, const QString& sText);
  void ShowFileInfo(const TFileInfo& info);
  void ClearFileInfo();
  void StartConverter();
  void btnStartClick();
  void btnContinueClick();
  void AskTime(TValidateEdit* field);

  TAutoExit FAutoExit = aeInteractive;
  bool FClosingAgain = false;  // the exit timer's close, never refused
  bool FMinimumSizeSet = false;
  QPointer<TCutterThread> FCutterThread;  // the running thread; forgotten with its final answer
  QPointer<TCutterThread> FLastThread;    // the last thread started, waited for when the window goes
  std::shared_ptr<TAnswerLink> FAnswerLink;
  std::shared_ptr<const TFileInfo> FInfo;
  QString FTempFile;      // the cut's output of a hand-over, the CSV converter's input
  double FStartTime = 0;  // the input's absolute start time (date-time value)
  int FXType = 0;
  QLabel *FStartTimeLabel = nullptr, *FFirstTimeLabel = nullptr, *FLastTimeLabel = nullptr;
};

}  // namespace tz8::cutter
