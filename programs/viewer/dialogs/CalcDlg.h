#pragma once
// The integration dialog: one curve of the open file integrated over the visible time range or between the
// cross-hair cursors (trapezoid rule, CalcIntegral.h). The flow variant lists only flow curves and gives litres.
#include <QDialog>

#include "CalcIntegral.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QFrame;
class QWidget;

namespace tz8::viewer {

class TDataBase;

class TfrmCalcDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmCalcDlg(QWidget* parent = nullptr);

  // Prepares the dialog and shows it modally; false without showing it when no curve qualifies.
  bool Execute(TDataBase* DataBase, const TCursorState& CrossHair, bool Flow);
  // The preparation of Execute without showing the dialog (tests and screenshots).
  bool Prepare(TDataBase* DataBase, const TCursorState& CrossHair, bool Flow);

  void Button1Click();  // calculate
  void Button2Click();  // close

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* Panel2 = nullptr;
  QFrame* Bevel1 = nullptr;

  double XMin() const { return FXMin; }
  double XMax() const { return FXMax; }

 private:
  void SetBusy(bool busy);

  bool FFlow = false;
  TDataBase* FDataBase = nullptr;
  double FXMin = 0;
  double FXMax = 0;
};

}  // namespace tz8::viewer
