#pragma once
// The CSV converter's window: a start and an exit button, the status line, and the options with their save button.
// Started with file names it converts at once with the stored options and closes (the status line alone, or no
// window at all with "q:y").
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <span>

#include "AnswerLink.h"
#include "ConvertThread.h"
#include "Language.h"
#include "Options.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tz8::csv {

// The index of the last answer the window received: the process exit code (0 when no run ended).
extern uint32_t LastAnswer;

// The program's language table: the common dialogs' texts, the standard captions, then the converter's own.
std::span<const TLanguageRes> LanguageTable();

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(const TCommandLine& commandLine, QWidget* parent = nullptr);
  ~TForm1() override;

  // The choices as the controls show them, and the reverse.
  TCsvChoices ReadChoices() const;
  void ShowChoices(const TCsvChoices& choices);

  bool IsConverting() const { return !FConvertThread.isNull(); }

  // The controls (named as in the design), open for tests.
  QGroupBox *GroupBox1, *GroupBox2, *GroupBox3;
  QPushButton *btnStart, *btnExit, *btnSave;
  QLineEdit* Edit1;
  QComboBox *cbxColumn, *cbxDecimal, *cbxNumber, *cbxNaN, *cbxTimeColumn, *cbxDateFormat, *cbxTimeFormat, *cbxFileExt;
  QTimer* ExitTimer;

 signals:
  // The window has closed: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void LoadLanguageTexts();
  void SetStatusOnlyLayout();
  void SetFullLayout();
  void UpdateDateTimeControls();
  void StartConversion(const QString& sInpFile, const QString& sOutFile);
  void ThreadAnswer(uint32_t Index, const QString& sText);
  void btnStartClick();
  void btnSaveClick();
  // Refuses (with a message) choices that write one character between columns and inside numbers.
  bool CheckSeparators();
  // An automatic run whose stored choices clash starts no conversion: the text in the status (and, when asked, in a
  // message box), then the window closes with 1000.
  void RefuseAutomaticRun(bool bShowMessage);

  bool FAutoExit = false;
  bool FClosingAgain = false;  // the exit timer's close, never refused
  QPointer<TConvertThread> FConvertThread;
  std::shared_ptr<TAnswerLink> FAnswerLink;
  QLabel *FDateLabel = nullptr, *FTimeLabel = nullptr;
  QLabel *FColumnLabel = nullptr, *FDecimalLabel = nullptr, *FNumberLabel = nullptr, *FNaNLabel = nullptr,
         *FTimeColumnLabel = nullptr, *FFileExtLabel = nullptr, *FStatusLabel = nullptr;
};

}  // namespace tz8::csv
