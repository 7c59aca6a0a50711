#pragma once
// The print-preview page of the viewer's main window: the chart on the printer's page inside its margins, the
// orientation, the four margins in percent (a change switches the proportional layout off; margins that would
// leave no room are refused), the proportional layout, the printer list and its set-up, print and back.
#include <QImage>
#include <QWidget>
#include <functional>

#include "MseSettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tz8::chart {
class TChartWidget;
}

namespace tz8::viewer {

class TDataBase;

// The page as it will print: white paper of the printer's proportions with the chart in its rectangle.
class TPrintPreviewPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TPrintPreviewPanel(QWidget* parent = nullptr);
  // Paper size in any unit, the chart's picture and its rectangle on the paper (same unit).
  void SetPage(const QSizeF& paper, const QImage& chart, const QRectF& chartRect);
  // The paper's rectangle inside the panel as last drawn.
  QRectF PaperRect() const;
  QRectF ChartRectOnPanel() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSizeF FPaper{210, 297};
  QImage FChart;
  QRectF FChartRect;
};

class TPrintPreviewPage : public QWidget {
  Q_OBJECT

 public:
  explicit TPrintPreviewPage(QWidget* parent = nullptr);

  // The model, the chart and the printer the page works on (not owned).
  void Setup(TDataBase* db, chart::TChartWidget* chart, QPrinter* printer);
  // GUI_FilePrintPreview: the printer's orientation from the display settings, the radio group from the printer,
  // the preview drawn.
  void ShowPage();

  void GUI_PrintAfterDraw();
  void GUI_PrintMargins();
  void GUI_PrintProportional();
  void GUI_PrintOrientation();
  void GUI_PrintProperties();
  void GUI_Print();
  void GUI_PrintCancel();
  // ApplyPrintOrientation / StorePrintOrientation: printer orientation from and into the display settings.
  void ApplyPrintOrientation();
  void StorePrintOrientation();

  // The printer set-up (default: the system's dialog); true when confirmed.
  std::function<bool(QPrinter& printer, QWidget* parent)> OnPrinterSetup;
  // Switches the cursors to their print colour and back around a print.
  std::function<void(bool)> OnCursorPrintColor;

  TPrintPreviewPanel* TeePreviewPanel1 = nullptr;
  QCheckBox* chkPrintProportional = nullptr;
  QGroupBox* rgpPrintOrientation = nullptr;
  QRadioButton* rbPortrait = nullptr;
  QRadioButton* rbLandscape = nullptr;
  QGroupBox* gbxPrintMargins = nullptr;
  QSpinBox* osfPrintMarginLeft = nullptr;
  QSpinBox* osfPrintMarginRight = nullptr;
  QSpinBox* osfPrintMarginTop = nullptr;
  QSpinBox* osfPrintMarginBottom = nullptr;
  QComboBox* ocbPrintSelect = nullptr;
  QPushButton* btnPrintProperties = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnPrintCancel = nullptr;

 signals:
  // Back to the chart (work page 0).
  void Back();

 private:
  void Redraw();
  void ShowMargins(const TMseRectValue& m);
  TMseRectValue FieldMargins() const;
  void LoadLanguageRes();

  TDataBase* FDb = nullptr;
  chart::TChartWidget* FChart = nullptr;
  QPrinter* FPrinter = nullptr;
  TMseRectValue FShown;  // the margins the fields show
};

}  // namespace tz8::viewer
