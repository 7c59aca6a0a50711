/*
 * A non-modal tool window that stays on top and forecasts how long memory and battery last.
 * Execute stores the data and rebuilds the capacity list only when the reported capacity differs
 * from the last one. The reported capacity, if any, comes first, followed by the built-in
 * capacities. Calculation runs at once when the window is already visible. Otherwise showEvent
 * runs it, as FCalc tells it to. Choosing a capacity recalculates.
 */
#include "ForecastWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "SetupTexts.h"

namespace tz8::setup {

TfrmForecast::TfrmForecast(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmForecast"));
  setMinimumSize(320, 300);
  setWindowTitle(GetLanguageText(rsForecastCaption));
  auto* grid = new QGridLayout(this);
  Label1 = new QLabel(GetLanguageText(rsMemoryLasts), this);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label3 = new QLabel(GetLanguageText(rsBatteryCapacity), this);
  ComboBox1 = new QComboBox(this);
  Label4 = new QLabel(GetLanguageText(rsBatteryLasts), this);
  Label5 = new QLabel(this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setPlainText(GetLanguageText(rsForecastNote).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Label2, 0, 1);
  grid->addWidget(Label3, 1, 0);
  grid->addWidget(ComboBox1, 1, 1);
  grid->addWidget(Label4, 2, 0);
  grid->addWidget(Label5, 2, 1);
  grid->addWidget(Memo1, 3, 0, 1, 2);
  // With FCapacity 0 the list holds only the built-in capacities.
  FCapacity = 0;
  ComboBox1->clear();
  FillCapacities();
  connect(ComboBox1, &QComboBox::activated, this, [this] { Calculate(); });
}

void TfrmForecast::FillCapacities() {
  // CapacityItem ends its list with 0; an item equal to the reported capacity is skipped so that
  // it does not appear twice.
  for (int i = 0; CapacityItem(i) != 0; ++i)
    if (CapacityItem(i) != FCapacity) ComboBox1->addItem(QString::number(CapacityItem(i)) + QStringLiteral(" mAh"));
}

void TfrmForecast::Execute(const TForecastData& data, uint16_t capacity) {
  FForecastData = data;
  // 0xFFFF means "none reported" and is handled as 0, so FCapacity never holds 0xFFFF after
  // Execute.
  if (capacity == 0xFFFF) capacity = 0;
  // Because closeEvent sets FCapacity to 0xFFFF, the first Execute after a close always rebuilds
  // the list and selects its first entry.
  if (capacity != FCapacity) {
    FCapacity = capacity;
    ComboBox1->clear();
    if (FCapacity != 0) ComboBox1->addItem(QString::number(FCapacity) + QStringLiteral(" mAh"));
    FillCapacities();
    ComboBox1->setCurrentIndex(0);
  }
  FCalc = true;
  // A hidden window defers the calculation to showEvent through FCalc.
  if (isVisible()) {
    FCalc = false;
    Calculate();
  }
  show();
  raise();
  activateWindow();
}

double TfrmForecast::GetCapacity() const {
  const int k = ComboBox1->currentIndex();
  int mAh;
  // With a reported capacity, entry 0 is that capacity and built-in item i sits at entry i + 1.
  // The result is in mA·s, so 1000 mAh gives 3,600,000.
  if (FCapacity != 0 && FCapacity != 0xFFFF)
    mAh = k == 0 ? FCapacity : CapacityItem(k - 1);
  else
    mAh = CapacityItem(k);
  return double(mAh) * 3600.0;
}

void TfrmForecast::Calculate() {
  Label2->setText(FormatForecast(GetForecastMemory(FForecastData)));
  Label5->setText(FormatForecast(GetForecastBattery(FForecastData, GetCapacity())));
}

void TfrmForecast::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (FCalc) {
    FCalc = false;
    Calculate();
  }
}

void TfrmForecast::closeEvent(QCloseEvent* e) {
  // The next Execute rebuilds the capacity list.
  FCapacity = 0xFFFF;
  QWidget::closeEvent(e);
}

}  // namespace tz8::setup
