#pragma once
// The statistics window (TfrmViewCalc) and the limit-time window (TfrmViewLimit): sizeable tool windows that stay
// on top beside the main window and list, per shown curve, the results over the visible part of the time axis
// (rules in ViewCalc.h). They recompute only when the shown curves or the visible range changed.
#include <QWidget>
#include <array>
#include <memory>

#include "ViewCalc.h"

class QLabel;
class QTableWidget;

namespace tz8::viewer {

class TViewCalcWindowBase : public QWidget {
  Q_OBJECT

 public:
  // The main window owns the tool window (it stays above it and closes with it).
  TViewCalcWindowBase(std::unique_ptr<TViewCalcBase> calc, QWidget* owner);

  TDataBase* DataBase() const { return FCalc->DataBase; }
  void SetDataBase(TDataBase* db) { FCalc->DataBase = db; }
  bool Active() const { return FActive; }
  int Cnt1() const { return FCalc->Cnt1; }
  int Cnt2() const { return FCalc->Cnt2; }
  const TViewCalcBase& Calc() const { return *FCalc; }

  void SetActive(bool bActive);
  void Display(bool bShow);
  void Clear();
  void ReCalc();
  virtual void LoadLanguageRes() = 0;

  QTableWidget* ListView1 = nullptr;
  QLabel* Label1 = nullptr;  // diagnosis "Cnt1:Cnt2" (its panel is hidden)

 signals:
  // The window was closed with its close button (it is switched off).
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void SetColumns(const QString& curve, int curveWidth, const QString& parameter, int parameterWidth,
                  const QString& value, int valueWidth);

 private:
  void Fill();
  // Widens the columns whose heading or cells need more than their designed width, and the window with them.
  void FitColumns();

  std::unique_ptr<TViewCalcBase> FCalc;
  bool FActive = false;
  std::array<int, 3> FColumnWidths{150, 100, 100};
};

class TfrmViewCalc : public TViewCalcWindowBase {
  Q_OBJECT

 public:
  explicit TfrmViewCalc(QWidget* owner = nullptr);
  void LoadLanguageRes() override;
};

class TfrmViewLimit : public TViewCalcWindowBase {
  Q_OBJECT

 public:
  explicit TfrmViewLimit(QWidget* owner = nullptr);
  void LoadLanguageRes() override;
};

// Switching from the main window: on puts the window's top-left corner at (main left + width + dx, main top + dy)
// (statistics -20, 40; limit times -10, 80), moved as far as needed to lie wholly on the main window's screen
// (ToolWindowPosition), and gives the focus back to the main window.
void ShowCalcWindow(TfrmViewCalc& window, QWidget* main, bool on);
void ShowLimitWindow(TfrmViewLimit& window, QWidget* main, bool on);

}  // namespace tz8::viewer
