#pragma once
// The concatenation window: a grid of input files (added through the open dialog, sorted, rows moved by dragging,
// deleted one by one or all), the output name, and start and stop of the worker with its status line.
#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include "ConcatThread.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tz8::concat {

// The file grid: a row pressed and dragged onto another row moves there.
class TFileGrid : public QTableWidget {
  Q_OBJECT
 public:
  using QTableWidget::QTableWidget;

 signals:
  // A row dragged from one data row onto another (rows counted with the header as 0).
  void RowDragged(int from, int to);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int FDragRow = -1;
  bool FDragging = false;
  QPoint FPressPos;
};

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Whether a run is active.
  bool IsBusy() const { return FbWait; }
  // The file names of the grid in row order (none for an empty grid).
  QStringList FileNames() const;
  // Appends files below the existing rows (sorted among themselves) and renumbers.
  void AddFiles(QStringList files);
  // Moves a data row (rows counted with the header as 0) to another row's place and renumbers.
  void MoveRow(int from, int to);
  // The remembered row (the grid's tag): 0 when none.
  int RememberedRow() const { return FGridTag; }
  // The idle handler: enables the sort, delete and start buttons by the grid and the output name.
  void UpdateButtons();

  // The controls (named as in the design), open for tests.
  QLabel *lblSources, *lblDestination, *lblCalculate;
  QPushButton *btnAdd, *btnSort, *btnDeleteAll, *btnDeleteLine, *btnSelect, *btnStart, *btnStop;
  TFileGrid* StringGrid1;
  QLineEdit *edtOutName, *Edit2;
  QCheckBox* chkTwoHours;

  // The last chosen input file and output file: where the next dialogs start.
  QString FsInDir, FsOutDir;

 signals:
  // The window has closed: the program ends.
  void Closed();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void LoadLanguageRes();
  void SetFileNames(const QStringList& files);
  void Renumber();
  void SetWait(bool bWait);
  void SetStatus(const QString& text);
  void StopThread(bool bWait);
  void HandleThreadMessage(int wParam, qintptr lParam);
  void RunFailed(int code);
  void FocusChanged(QWidget* old, QWidget* now);
  void btnAddClick();
  void btnSortClick();
  void btnDeleteAllClick();
  void btnDeleteLineClick();
  void btnSelectClick();
  void btnStartClick();
  void btnStopClick();

  QPointer<TConcatThread> FConcatThread;
  QStringList FFiles;  // the list handed to the last run: the output, then the inputs
  bool FbWait = false;
  int FGridTag = 0;
};

}  // namespace tz8::concat
