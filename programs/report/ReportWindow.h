#pragma once
// The report window shared by the programs' reports: a button bar with the four page buttons, print, printer
// set-up, save to PDF and cancel, the preview, and a status bar with "page/count". The program hands it a builder
// that makes the report for the printer in force; the window builds it when it is shown and again after the printer
// set-up (page size and orientation may have changed).
#include <QDialog>
#include <QPrinter>
#include <array>
#include <functional>
#include <memory>

#include "Language.h"
#include "ReportPreview.h"

class QPushButton;
class QStatusBar;

namespace tz8::report {

// Texts of the window (German built in); ReportCaptionsTable holds their entries for the programs' language tables.
extern TResString rsReportCaption, rsReportPrint, rsReportSetup, rsReportPDF, rsReportPdfTitle;
extern const std::array<TLanguageRes, 5> ReportCaptionsTable;

class TReportWindow : public QDialog {
  Q_OBJECT

 public:
  using TBuilder = std::function<std::unique_ptr<TReport>(const QPrinter& printer)>;

  explicit TReportWindow(QWidget* parent = nullptr);
  ~TReportWindow() override;

  void SetBuilder(TBuilder builder) { FBuilder = std::move(builder); }
  // The folder the PDF dialog starts in (without a file name).
  void SetPdfFolder(const QString& folder) { FPdfFolder = folder; }
  // The title written into the PDF's document information.
  void SetPdfDocumentTitle(const QString& title) { FPdfDocumentTitle = title; }
  // The printer set-up (default: the system's page set-up dialog); true when confirmed.
  std::function<bool(QPrinter& printer, QWidget* parent)> OnPrinterSetup;

  // Takes the bounds (and makes them the minimum size), shows the window modally; the result is always false.
  bool Execute(const QRect& bounds);

  // Builds the report for the printer in force and shows page 1.
  void BuildReport();
  QPrinter& Printer() { return *FPrinter; }
  TReportPreview* Preview() const { return FPreview; }
  TReport* Report() const { return FReport.get(); }
  QString StatusText() const;

  // The buttons' actions (public so tests drive them as the buttons do).
  void btnFirstClick() { FPreview->FirstPage(); }
  void btnPrevClick() { FPreview->PrevPage(); }
  void btnNextClick() { FPreview->NextPage(); }
  void btnLastClick() { FPreview->LastPage(); }
  void btnPrintClick();
  void btnSetupClick();
  void btnPDFClick();

  QPushButton* btnFirst = nullptr;
  QPushButton* btnPrev = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnLast = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnSetup = nullptr;
  QPushButton* btnPDF = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Sets the window's texts; a program with texts of its own in its language table overrides it (Execute calls
  // it). The default takes the texts of ReportCaptionsTable.
  virtual void LoadLanguageRes();
  void SetTexts(const QString& caption, const QString& print, const QString& setup, const QString& pdf,
                const QString& cancel, const QString& pdfDialogTitle);

 private:
  void PageChange(int pageNo, int pageCount);

  TBuilder FBuilder;
  std::unique_ptr<QPrinter> FPrinter;
  std::unique_ptr<TReport> FReport;
  TReportPreview* FPreview = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QString FPdfFolder;
  QString FPdfDocumentTitle;
  QString FPdfDialogTitle;
  bool FBuilt = false;
};

}  // namespace tz8::report
