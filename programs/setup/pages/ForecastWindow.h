#pragma once
// TfrmForecast: how long memory and battery last with the recording set-up of page 0. Not modal, stays on top;
// created once with the main window and shown by Execute.
#include <QWidget>

#include "Forecast.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace tz8::setup {

class TfrmForecast : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmForecast(QWidget* parent = nullptr);

  // Shows the window for these data; capacity in mAh, 0xFFFF when the logger reports none.
  void Execute(const TForecastData& data, uint16_t capacity);
  // mA * s of the capacity chosen in the list.
  double GetCapacity() const;
  void Calculate();

  QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  QComboBox* ComboBox1;
  QPlainTextEdit* Memo1;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void FillCapacities();

  bool FCalc = false;
  TForecastData FForecastData;
  uint16_t FCapacity = 0;
};

}  // namespace tz8::setup
