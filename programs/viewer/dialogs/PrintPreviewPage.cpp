/*
 * Shows the chart as it will print and edits the print layout. TPrintPreviewPanel fits the paper
 * into its area with a 10-pixel border, centres it, and stretches the chart image into the chart's
 * rectangle. TPrintPreviewPage routes the orientation radios, the margin fields, the proportional
 * box, the printer list and the buttons to the GUI_ handlers. These write into the database and
 * the printer and then call Redraw, which renders the chart, computes its rectangle from
 * EffectiveMargins and PrintRect, and hands both to the panel; GUI_PrintAfterDraw then writes the
 * effective margins back into the fields. Setup must precede ShowPage, and signal blockers keep
 * programmatic updates from re-entering the handlers.
 */
#include "PrintPreviewPage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ChartWidget.h"
#include "DataBase.h"
#include "KeldaDlg.h"
#include "LanguageText.h"
#include "MseSettings.h"
#include "OutputCommands.h"
#include "PrintLayout.h"

namespace tz8::viewer {

// ----- preview panel -----

TPrintPreviewPanel::TPrintPreviewPanel(QWidget* parent) : QWidget(parent) {
  // The grey window colour is the background around the paper.
  setMinimumSize(200, 200);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(128, 128, 128));
  setPalette(p);
}

// Replaces the previous picture and rectangle; update schedules a repaint instead of painting at
// once.
void TPrintPreviewPanel::SetPage(const QSizeF& paper, const QImage& chart, const QRectF& chartRect) {
  FPaper = paper;
  FChart = chart;
  FChartRect = chartRect;
  update();
}

// Empty paper gives an empty rectangle. For example, a 420×320 panel has a 400×300 area, and paper
// 210×297 gives scale min(1.90, 1.01) = 1.01, so the paper is 212×300 with its top left at (104,
// 10).
QRectF TPrintPreviewPanel::PaperRect() const {
  if (FPaper.isEmpty()) return {};
  const QRectF area = QRectF(rect()).adjusted(10, 10, -10, -10);
  const double scale = std::min(area.width() / FPaper.width(), area.height() / FPaper.height());
  const QSizeF size = FPaper * scale;
  return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF TPrintPreviewPanel::ChartRectOnPanel() const {
  const QRectF paper = PaperRect();
  if (paper.isEmpty()) return {};
  // A single scale serves both axes because PaperRect keeps the paper's proportions; FChartRect is
  // in the paper's unit.
  const double scale = paper.width() / FPaper.width();
  return QRectF(paper.left() + FChartRect.left() * scale, paper.top() + FChartRect.top() * scale,
                FChartRect.width() * scale, FChartRect.height() * scale);
}

void TPrintPreviewPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF paper = PaperRect();
  // The shadow, offset by 4 pixels, is drawn first so the paper covers all of it but the lower
  // right edge.
  painter.fillRect(paper.translated(4, 4), QColor(60, 60, 60));
  painter.fillRect(paper, Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(paper);
  if (!FChart.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is stretched into the rectangle; smooth transformation keeps the downscaled chart
    // readable.
    painter.drawImage(ChartRectOnPanel(), FChart);
  }
}

// ----- page -----

namespace {

QSpinBox* MarginField(QWidget* parent, const char* name) {
  auto* f = new QSpinBox(parent);
  f->setObjectName(QString::fromLatin1(name));
  // Values run from 0 to 99, two digits.
  f->setRange(0, 99);  // two digits
  f->setSuffix(QStringLiteral(" %"));
  return f;
}

}  // namespace

TPrintPreviewPage::TPrintPreviewPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PrintPreviewPage"));
  auto* layout = new QHBoxLayout(this);
  TeePreviewPanel1 = new TPrintPreviewPanel(this);
  TeePreviewPanel1->setObjectName(QStringLiteral("TeePreviewPanel1"));
  layout->addWidget(TeePreviewPanel1, 1);

  auto* side = new QVBoxLayout;
  layout->addLayout(side);
  rgpPrintOrientation = new QGroupBox(this);
  rgpPrintOrientation->setObjectName(QStringLiteral("rgpPrintOrientation"));
  auto* orient = new QVBoxLayout(rgpPrintOrientation);
  rbPortrait = new QRadioButton(rgpPrintOrientation);
  rbLandscape = new QRadioButton(rgpPrintOrientation);
  orient->addWidget(rbPortrait);
  orient->addWidget(rbLandscape);
  side->addWidget(rgpPrintOrientation);

  gbxPrintMargins = new QGroupBox(this);
  gbxPrintMargins->setObjectName(QStringLiteral("gbxPrintMargins"));
  auto* margins = new QGridLayout(gbxPrintMargins);
  osfPrintMarginTop = MarginField(gbxPrintMargins, "osfPrintMarginTop");
  osfPrintMarginLeft = MarginField(gbxPrintMargins, "osfPrintMarginLeft");
  osfPrintMarginRight = MarginField(gbxPrintMargins, "osfPrintMarginRight");
  osfPrintMarginBottom = MarginField(gbxPrintMargins, "osfPrintMarginBottom");
  margins->addWidget(osfPrintMarginTop, 0, 1);
  margins->addWidget(osfPrintMarginLeft, 1, 0);
  margins->addWidget(osfPrintMarginRight, 1, 2);
  margins->addWidget(osfPrintMarginBottom, 2, 1);
  side->addWidget(gbxPrintMargins);
  chkPrintProportional = new QCheckBox(this);
  chkPrintProportional->setObjectName(QStringLiteral("chkPrintProportional"));
  side->addWidget(chkPrintProportional);
  side->addStretch(1);

  // The printer list stretches up to the three buttons, which sit right-aligned 10 pixels apart.
  auto* panel = new QWidget(this);
  auto* bar = new QHBoxLayout(panel);
  bar->setContentsMargins(0, 0, 10, 0);
  bar->setSpacing(10);
  ocbPrintSelect = new QComboBox(panel);
  ocbPrintSelect->setObjectName(QStringLiteral("ocbPrintSelect"));
  // The printer list is filled once here; a printer added later does not appear.
  ocbPrintSelect->addItems(QPrinterInfo::availablePrinterNames());
  btnPrintProperties = new QPushButton(panel);
  btnPrintProperties->setObjectName(QStringLiteral("btnPrintProperties"));
  btnPrint = new QPushButton(panel);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnPrintCancel = new QPushButton(panel);
  btnPrintCancel->setObjectName(QStringLiteral("btnPrintCancel"));
  bar->addWidget(ocbPrintSelect, 1);
  bar->addWidget(btnPrintProperties);
  bar->addWidget(btnPrint);
  bar->addWidget(btnPrintCancel);
  side->addWidget(panel);

  // Any of the four fields sends the whole set of margins through GUI_PrintMargins.
  for (QSpinBox* f : {osfPrintMarginLeft, osfPrintMarginRight, osfPrintMarginTop, osfPrintMarginBottom}) {
    connect(f, &QSpinBox::valueChanged, this, [this] { GUI_PrintMargins(); });
  }
  connect(chkPrintProportional, &QCheckBox::toggled, this, [this] { GUI_PrintProportional(); });
  // A switch toggles both buttons; only the one turned on handles it, so the orientation is
  // applied once.
  connect(rbPortrait, &QRadioButton::toggled, this, [this](bool on) {
    if (on) GUI_PrintOrientation();
  });
  connect(rbLandscape, &QRadioButton::toggled, this, [this](bool on) {
    if (on) GUI_PrintOrientation();
  });
  connect(btnPrintProperties, &QPushButton::clicked, this, [this] { GUI_PrintProperties(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { GUI_Print(); });
  connect(btnPrintCancel, &QPushButton::clicked, this, [this] { GUI_PrintCancel(); });
  // Picking a name switches the printer; an empty name, as with no printers, changes nothing.
  connect(ocbPrintSelect, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    if (FPrinter && !name.isEmpty()) FPrinter->setPrinterName(name);
  });

  // The default set-up is the system's page set-up dialog; the member can be replaced.
  OnPrinterSetup = [](QPrinter& printer, QWidget* owner) {
    QPageSetupDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
  };
  LoadLanguageRes();
}

void TPrintPreviewPage::LoadLanguageRes() {
  rgpPrintOrientation->setTitle(GetLanguageText(rsPrintOrientation));
  // A comma text whose first entry is portrait and second landscape; a missing entry gives an
  // empty caption.
  const QStringList items = CommaTextToList(GetLanguageText(rsPrintOrientationList));
  rbPortrait->setText(items.value(0));
  rbLandscape->setText(items.value(1));
  gbxPrintMargins->setTitle(GetLanguageText(rsPrintMargins));
  chkPrintProportional->setText(GetLanguageText(rsPrintProportional));
  btnPrintProperties->setText(GetLanguageText(rsPrintProperties));
  btnPrint->setText(GetLanguageText(rsPrintPrint));
  btnPrintCancel->setText(GetLanguageText(rsPrintBack));
}

void TPrintPreviewPage::Setup(TDataBase* db, chart::TChartWidget* chart, QPrinter* printer) {
  FDb = db;
  FChart = chart;
  FPrinter = printer;
  if (FPrinter) {
    // A printer name not in the list leaves the selection unchanged; the blocker stops the choice
    // from calling setPrinterName back.
    const int index = ocbPrintSelect->findText(FPrinter->printerName());
    QSignalBlocker block(ocbPrintSelect);
    if (index >= 0) ocbPrintSelect->setCurrentIndex(index);
  }
}

void TPrintPreviewPage::ApplyPrintOrientation() {
  if (!FDb || !FPrinter) return;
  // The display settings drive the printer here; StorePrintOrientation goes the other way.
  FPrinter->setPageOrientation(FDb->Cfg_Print_LandscapeGet() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrintPreviewPage::StorePrintOrientation() {
  if (!FDb || !FPrinter) return;
  FDb->Cfg_Print_LandscapeSet(FPrinter->pageLayout().orientation() == QPageLayout::Landscape);
}

// The order matters: the printer takes its orientation from the settings first, and only then do
// the radios copy it from the printer.
void TPrintPreviewPage::ShowPage() {
  ApplyPrintOrientation();
  if (FPrinter) {
    const bool landscape = FPrinter->pageLayout().orientation() == QPageLayout::Landscape;
    QSignalBlocker a(rbPortrait), b(rbLandscape);
    rbPortrait->setChecked(!landscape);
    rbLandscape->setChecked(landscape);
  }
  LoadLanguageRes();
  Redraw();
}

void TPrintPreviewPage::Redraw() {
  if (!FDb || !FChart || !FPrinter) return;
  const QRect page = FPrinter->pageLayout().fullRectPixels(FPrinter->resolution());
  // A chart without a size is rendered at 800×500, the same fallback that printing uses, so the
  // preview matches the print.
  const QSize chartSize = FChart->size().isEmpty() ? QSize(800, 500) : FChart->size();
  const TMseRectValue m = EffectiveMargins(*FDb, page.width(), page.height(), chartSize);
  const QRect target = PrintRect(page.width(), page.height(), m);
  // The page in printer pixels serves as the paper size, so the target rectangle is in the unit
  // the panel expects.
  TeePreviewPanel1->SetPage(page.size(), FChart->RenderImage(chartSize.width(), chartSize.height()), target);
  // After every draw the fields show the margins actually used, which with the proportional layout
  // are the computed ones.
  GUI_PrintAfterDraw();
}

void TPrintPreviewPage::ShowMargins(const TMseRectValue& m) {
  QSignalBlocker a(osfPrintMarginLeft), b(osfPrintMarginTop), c(osfPrintMarginRight), d(osfPrintMarginBottom);
  osfPrintMarginLeft->setValue(m.Left);
  osfPrintMarginTop->setValue(m.Top);
  osfPrintMarginRight->setValue(m.Right);
  osfPrintMarginBottom->setValue(m.Bottom);
  // FShown is what a refused change is reset to.
  FShown = m;
}

TMseRectValue TPrintPreviewPage::FieldMargins() const {
  return {osfPrintMarginLeft->value(), osfPrintMarginTop->value(), osfPrintMarginRight->value(),
          osfPrintMarginBottom->value()};
}

void TPrintPreviewPage::GUI_PrintAfterDraw() {
  if (!FDb || !FPrinter || !FChart) return;
  const QRect page = FPrinter->pageLayout().fullRectPixels(FPrinter->resolution());
  ShowMargins(EffectiveMargins(*FDb, page.width(), page.height(), FChart->size()));
  QSignalBlocker block(chkPrintProportional);
  // Blocked so that updating the box does not run GUI_PrintProportional.
  chkPrintProportional->setChecked(FDb->Print_ProportionalGet());
}

void TPrintPreviewPage::GUI_PrintMargins() {
  if (!FDb) return;
  const TMseRectValue m = FieldMargins();
  if (!MarginsAcceptable(m)) {
    // Opposite margins of 100 % or more leave no room for the chart: the change is refused.
    ShowMargins(FShown);
    QApplication::beep();
    return;
  }
  // An edited margin turns the proportional layout off, both in the settings and in the box; the
  // blocker keeps GUI_PrintProportional from running.
  FDb->Print_ProportionalSet(false);
  {
    QSignalBlocker block(chkPrintProportional);
    chkPrintProportional->setChecked(false);
  }
  FDb->Print_MarginsSet(m);
  Redraw();
}

void TPrintPreviewPage::GUI_PrintProportional() {
  if (!FDb) return;
  FDb->Print_ProportionalSet(chkPrintProportional->isChecked());
  // Redrawn both ways, so the preview never shows a layout that would not print.
  Redraw();
}

void TPrintPreviewPage::GUI_PrintOrientation() {
  if (!FDb || !FPrinter) return;
  // Reached only for the button turned on, so isChecked on the landscape button tells the new
  // orientation.
  const bool landscape = rbLandscape->isChecked();
  FPrinter->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  FDb->Cfg_Print_LandscapeSet(landscape);
  Redraw();
}

void TPrintPreviewPage::GUI_PrintProperties() {
  // A missing printer or a cancelled set-up changes nothing. Otherwise the orientation chosen in
  // the dialog goes into the settings, and the radios and list follow the printer.
  if (!FPrinter || !OnPrinterSetup || !OnPrinterSetup(*FPrinter, this)) return;
  StorePrintOrientation();
  const bool landscape = FPrinter->pageLayout().orientation() == QPageLayout::Landscape;
  {
    QSignalBlocker a(rbPortrait), b(rbLandscape);
    rbPortrait->setChecked(!landscape);
    rbLandscape->setChecked(landscape);
  }
  const int index = ocbPrintSelect->findText(FPrinter->printerName());
  if (index >= 0) {
    QSignalBlocker block(ocbPrintSelect);
    ocbPrintSelect->setCurrentIndex(index);
  }
  Redraw();
}

void TPrintPreviewPage::GUI_Print() {
  if (FDb && FChart && FPrinter) {
    // On an error the message is shown and the page stays open; a successful print, or a page
    // lacking its database, chart or printer, returns to the chart.
    const QString error = PrintChartDirect(*FPrinter, *FChart, *FDb, OnCursorPrintColor);
    if (!error.isEmpty()) {
      KeldaDlg.ShowErrMsg(error);
      return;
    }
  }
  emit Back();
}

// Back without printing.
void TPrintPreviewPage::GUI_PrintCancel() { emit Back(); }

}  // namespace tz8::viewer
