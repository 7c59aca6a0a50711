#pragma once
// TfrmMain: the memory reader's wizard window. Seven pages in a notebook without tabs (start, record list, files
// generated, progress, report, saving, next logger); the rules behind them are TReaderWizard's, which this window
// shows and to which it passes the user's actions. Its messages and questions go through the common dialogs.
#include <QWidget>
#include <memory>

#include "ReaderWizard.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace tz8::reader {

class TfrmMain : public QWidget, private TReaderView {
  Q_OBJECT
 public:
  explicit TfrmMain(const TReaderOptions& options, QWidget* parent = nullptr);
  ~TfrmMain() override;

  TReaderWizard& Wizard() { return *FWizard; }

  // Components by page of the notebook.
  QStackedWidget* OvcNotebook1;
  // 0 start
  QLabel* Label5;
  QToolButton* sbnInterfaceRefresh;
  QComboBox* cbxPort;
  QPushButton *btnStart, *btnExit, *btnStartReport;
  // 1 record list
  QLabel* Label6;
  QPushButton *btnInfoSelect, *btnInfoDeselect;
  QTreeWidget *lvwInfoRecords, *lvwInfoDetails;
  QLabel* lblInfoDetail;
  QFrame* bvlInfo;
  QCheckBox *cbxInfoDetails, *cbxMultipleLoggers;
  QPushButton *btnInfoOK, *btnInfoCancel;
  // 2 files generated
  QLabel* Label2;
  QPlainTextEdit* oedResult;
  QPushButton* btnFinishOk;
  // 3 progress
  QLabel* lblInfo;
  QProgressBar* omeProgress;
  QLabel* lblBaudrate;
  QPushButton* btnProgressCancel;
  // 4 report
  QLabel* Label7;
  QPlainTextEdit* oedReport;
  QPushButton* btnReportOK;
  // 5 saving
  QLabel* Label8;
  QProgressBar* omeSave;
  QPushButton* btnSaveCancel;
  // 6 next logger
  QLabel* lblNextTitle;
  QPlainTextEdit* oedNext;
  QToolButton* sbnInterfaceRefresh2;
  QComboBox* cbxPort2;
  QPushButton *btnNextContinue, *btnNextSave, *btnNextCancel;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // WM_PORTSEARCH and WM_DEVICECHANGE.
  bool event(QEvent* e) override;

 private:
  void CreateComponents();
  void LoadLanguageRes();
  void InitListColumns();
  void ShowPage(int page);
  void UpdateState();
  void FillRecordList();
  void ShowRecordDetails(bool on);
  void FillRecordDetails(int rec);
  void StoreRecordDetails();
  void FillPortCombos();

  // TReaderView
  bool SaveKeldaFile(const QString& proposed, QString& chosen) override;
  bool AskSaveNamedFiles() override;
  void ShowErrMsg(const QString& text) override;
  bool SelectDataFolder(const QString& current, QString& chosen) override;
  bool AskStopRecord(const QString& question) override;
  void LogAuditEntry(int number, const QString& text) override;
  void LogAuditText(const QString& text) override;
  void RestoreApplication() override;
  void GetSelectedPort(bool nextPage, QString& port, QString& portText) override;

  bool FShowInterfaceList = false;   // drop the port list down when the next port search ends
  QWidget* FDetailsPanel = nullptr;  // the details list with its label
  int FInfoDetailsRec = -1;          // the record shown in the details list
  QString FApplicationTitle;
  std::unique_ptr<TReaderWizard> FWizard;
};

}  // namespace tz8::reader
