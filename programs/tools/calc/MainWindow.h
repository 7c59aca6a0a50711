#pragma once
// The calculated-channels window: the read curves of an opened data file on the left, the curves to write with
// their formulas on the right (built by dragging read curves across), templates of curves to write, and a bottom
// bar with the open and calculate buttons and the status field. Started with "-i:" and a usable template it reads
// the input, calculates into the "-o:" file and closes, showing only its bottom bar.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <memory>

#include "CalcChannels.h"
#include "CalcThread.h"
#include "MseSettings.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTimer;

namespace tz8::calc {

class TForm2;
class TForm1;

// The process exit code: 1 after a successful calculation, else 0.
extern int CalcExitCode;

// The grid of read curves: pressing on a data row and moving the mouse drags that curve.
class TInGrid : public QTableWidget {
  Q_OBJECT
 public:
  using QTableWidget::QTableWidget;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int FDragRow = -1;
  QPoint FPressPos;
};

// The grid of curves to write: takes drops of read curves, moves its rows by dragging their number cell, edits a
// cell at the first click, deletes rows by the Delete key or the pop-up menu of the number cell.
class TOutGrid : public QTableWidget {
  Q_OBJECT
 public:
  TOutGrid(TForm1* form, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool AcceptsDrag(const QDropEvent* event) const;
  TForm1* FForm;
  int FDragRow = -1;
  QPoint FPressPos;
};

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // arguments: the command line without the program's own name.
  explicit TForm1(const QStringList& arguments, QWidget* parent = nullptr);
  ~TForm1() override;

  // Reads the channel list of a data file (job 0).
  void OpenFile(const QString& sFile);
  // Calculates the curves to write into sFile (job 1).
  void StartCalc(const QString& sFile);
  bool IsBusy() const { return !FCalcThread.isNull(); }
  bool IsAutoRun() const { return FbAutoRun; }

  // The curve list: whether sgdOut holds curves; a read curve dropped on a row (row counted with the header as 0;
  // the header counts as row 1; -1 or beyond the last row appends); moving a row; deleting a row; the formula cell
  // of a row normalised to one leading "=".
  bool OutHasCurves() const { return FOutHasCurves; }
  void DropInputRow(int inputRow, int targetRow);
  void MoveOutRow(int from, int to);
  void DeleteCurve(int row);
  void NormalizeFormula(int row);
  void ShowDeletePopup(int row, const QPoint& globalPos);

  // The template menu's entries.
  void ReadTemplate();
  void WriteTemplate();
  void DeleteAllCurves();

  TMseSettings& Settings() { return FSettings; }
  const TCalcChannels& InChannels() const { return *FInChannels; }
  const TCalcChannels& OutChannels() const { return *FOutChannels; }
  QString TemplateFile() const { return FsTemplateFile; }

  // The controls (named as in the design), open for tests.
  TInGrid* sgdIn;
  TOutGrid* sgdOut;
  QSplitter* Splitter1;
  QWidget *pnlIn, *pnlOut, *pnlBottom;
  QPushButton *btnOpen, *btnCalc, *btnClose, *btnCancel;
  QLineEdit* Edit1;
  QMenu *menTemplate, *PopupMenu1;
  QAction *menRead, *menWrite, *menDelete, *menHelp, *menDeleteLine;
  QTimer* ExitTimer;
  TForm2* HelpForm;

 signals:
  // The window has closed: the program ends.
  void Closed();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  friend class TOutGrid;
  void BuildControls();
  void LoadLanguageRes();
  void SetupGrids();
  void SetIdle();
  void SetBusy();
  void UpdateIdleState();
  void StartJob(int mode);
  void HandleThreadMessage(int wParam, qintptr lParam);
  void JobFailed(int code);
  void SetStatus(const QString& text);
  void FillInGrid();
  void FillOutGridFromList();
  void SetOutHasCurves(bool has);
  void RenumberOut();
  void SetOutRow(int row, const QStringList& cells);
  void btnOpenClick();
  void btnCalcClick();
  void btnCancelClick();
  void SetAutoRunLayout();

  QPointer<TCalcThread> FCalcThread;
  std::shared_ptr<TCalcChannels> FInChannels, FOutChannels;
  TMseSettings FSettings;
  QString FsTemplateFile;
  bool FbAutoRun = false;
  QString FsAutoSaveFile;
  bool FOutHasCurves = false;  // the grid's tag
  bool FBusy = false;
  QLabel *FInCaption = nullptr, *FOutCaption = nullptr, *FStatusLabel = nullptr;
};

}  // namespace tz8::calc
