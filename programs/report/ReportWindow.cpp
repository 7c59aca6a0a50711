/*
 * A dialog that shows a report in a TReportPreview, with page navigation, printing, printer setup
 * and PDF output. FBuilder, given the window's own printer, builds the report when the dialog is
 * first shown and again after an accepted printer setup; the preview is detached before each
 * rebuild. The preview's PageChanged signal drives the status text and the button states. A
 * successful print closes the dialog with accept, the PDF button closes it with reject, and a
 * failure shows a message and keeps the dialog open.
 */
#include "ReportWindow.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "KeldaDlg.h"
#include "StandardCaptions.h"

namespace tz8::report {

TResString rsReportCaption{"Report"};
TResString rsReportPrint{"Drucken"};
TResString rsReportSetup{"Einstellungen"};
TResString rsReportPDF{"PDF erstellen"};
TResString rsReportPdfTitle{"PDF-Datei erstellen"};

// Lists each of the five resource strings with its English, German and French text.
const std::array<TLanguageRes, 5> ReportCaptionsTable{{
    {&rsReportCaption, "Report", "Report", "Rapport imprimé"},
    {&rsReportPrint, "Print", "Drucken", "Imprimer"},
    {&rsReportSetup, "Setup", "Einstellungen", "Installation"},
    {&rsReportPDF, "Save to PDF", "PDF erstellen", "Enregistrer en PDF"},
    {&rsReportPdfTitle, "Save to PDF file", "PDF-Datei erstellen", "Enregistrer dans un fichier PDF"},
}};

namespace {

// These buttons show only an icon, so the name goes into the accessible name. With auto-default
// off, Enter does not press them.
QPushButton* PageButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const char* tip) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(parent->style()->standardIcon(icon));
  b->setAccessibleName(QString::fromLatin1(tip));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TReportWindow::TReportWindow(QWidget* parent) : QDialog(parent), FPrinter(std::make_unique<QPrinter>()) {
  setObjectName(QStringLiteral("frmReport"));
  // The printer starts on A4, the paper the reports are laid out for.
  FPrinter->setPageSize(QPageSize(QPageSize::A4));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* bar = new QHBoxLayout(Panel1);
  bar->setContentsMargins(1, 3, 3, 1);
  bar->setSpacing(0);
  btnFirst = PageButton(Panel1, "btnFirst", QStyle::SP_MediaSkipBackward, "first page");
  btnPrev = PageButton(Panel1, "btnPrev", QStyle::SP_MediaSeekBackward, "previous page");
  btnNext = PageButton(Panel1, "btnNext", QStyle::SP_MediaSeekForward, "next page");
  btnLast = PageButton(Panel1, "btnLast", QStyle::SP_MediaSkipForward, "last page");
  for (QPushButton* b : {btnFirst, btnPrev, btnNext, btnLast}) bar->addWidget(b);
  bar->addSpacing(12);
  btnPrint = new QPushButton(Panel1);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnSetup = new QPushButton(Panel1);
  btnSetup->setObjectName(QStringLiteral("btnSetup"));
  btnPDF = new QPushButton(Panel1);
  btnPDF->setObjectName(QStringLiteral("btnPDF"));
  btnCancel = new QPushButton(Panel1);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* b : {btnPrint, btnSetup, btnPDF, btnCancel}) {
    b->setAutoDefault(false);
    bar->addWidget(b);
    bar->addSpacing(3);
  }
  bar->addStretch(1);
  layout->addWidget(Panel1);

  FPreview = new TReportPreview(this);
  layout->addWidget(FPreview, 1);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  layout->addWidget(StatusBar1);

  connect(btnFirst, &QPushButton::clicked, this, [this] { btnFirstClick(); });
  connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(btnLast, &QPushButton::clicked, this, [this] { btnLastClick(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
  connect(btnSetup, &QPushButton::clicked, this, [this] { btnSetupClick(); });
  connect(btnPDF, &QPushButton::clicked, this, [this] { btnPDFClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FPreview, &TReportPreview::PageChanged, this, [this](int n, int c) { PageChange(n, c); });

  // This default setup opens Qt's page setup dialog and reports success only when the user accepts
  // it.
  OnPrinterSetup = [](QPrinter& printer, QWidget* owner) {
    QPageSetupDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
  };
  LoadLanguageRes();
  // With no report yet, (0, 0) disables all four navigation buttons and clears the status text.
  PageChange(0, 0);
}

TReportWindow::~TReportWindow() {
  // The preview must not keep the report it shows once the report is gone.
  FPreview->SetReport(nullptr);
}

void TReportWindow::LoadLanguageRes() {
  SetTexts(GetLanguageText(rsReportCaption), GetLanguageText(rsReportPrint), GetLanguageText(rsReportSetup),
           GetLanguageText(rsReportPDF), GetLanguageText(rsBtnCancel), GetLanguageText(rsReportPdfTitle));
}

void TReportWindow::SetTexts(const QString& caption, const QString& print, const QString& setup, const QString& pdf,
                             const QString& cancel, const QString& pdfDialogTitle) {
  setWindowTitle(caption);
  btnPrint->setText(print);
  btnSetup->setText(setup);
  btnPDF->setText(pdf);
  btnCancel->setText(cancel);
  FPdfDialogTitle = pdfDialogTitle;
}

bool TReportWindow::Execute(const QRect& bounds) {
  // The bounds are used only when valid, and they also become the minimum size. The texts are
  // loaded again before each modal run, and the result is always false.
  if (bounds.isValid()) {
    setGeometry(bounds);
    setMinimumSize(bounds.size());
  }
  LoadLanguageRes();
  exec();
  return false;
}

void TReportWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FBuilt keeps a later show from building the report again.
  if (!FBuilt) BuildReport();
}

void TReportWindow::BuildReport() {
  FBuilt = true;
  // The preview lets go of the report before FReport is replaced, so it never points at the report
  // being destroyed.
  FPreview->SetReport(nullptr);
  // Without a builder, FReport stays null and the preview shows nothing.
  FReport = FBuilder ? FBuilder(*FPrinter) : nullptr;
  FPreview->SetReport(FReport.get());
}

QString TReportWindow::StatusText() const { return StatusBar1->currentMessage(); }

void TReportWindow::PageChange(int pageNo, int pageCount) {
  // Example: page 2 of 7 shows "2/7". On page 1 of 3, first and previous are disabled while next
  // and last stay enabled; on page 1 of 1, all four are disabled.
  StatusBar1->showMessage(pageCount > 0 ? QStringLiteral("%1/%2").arg(pageNo).arg(pageCount) : QString());
  btnFirst->setEnabled(pageCount > 0 && pageNo != 1);
  btnPrev->setEnabled(pageNo > 1);
  btnNext->setEnabled(pageNo < pageCount);
  btnLast->setEnabled(pageCount > 0 && pageNo != pageCount);
}

void TReportWindow::btnPrintClick() {
  // The report is built here if it does not exist yet. A printing error keeps the dialog open;
  // otherwise it closes with accept.
  if (!FReport) BuildReport();
  if (FReport) {
    const QString error = PrintReport(*FReport, *FPrinter);
    if (!error.isEmpty()) {
      KeldaDlg.ShowErrMsg(error);
      return;
    }
  }
  accept();
}

void TReportWindow::btnSetupClick() {
  // The report is rebuilt only when the setup was accepted, because FBuilder lays it out for the
  // printer.
  if (OnPrinterSetup && OnPrinterSetup(*FPrinter, this)) BuildReport();
}

void TReportWindow::btnPDFClick() {
  QString folder = FPdfFolder;
  // Adds a trailing slash so the save dialog gets the folder as a directory path.
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  QString fileName;
  if (KeldaDlg.SaveFile(FPdfDialogTitle, folder, QStringLiteral(".pdf"), QStringLiteral("PDF-File (*.pdf)|*.pdf"), {},
                        false, fileName)) {
    if (!FReport) BuildReport();
    if (FReport) {
      const QString error = WritePdfFile(*FReport, fileName, FPdfDocumentTitle);
      if (!error.isEmpty()) {
        // The window stays open, so the report can go to another file.
        KeldaDlg.ShowErrMsg(QDir::toNativeSeparators(fileName) + QStringLiteral(": ") + error);
        return;
      }
    }
  }
  // Reached after a written file, and also when the file dialog was cancelled.
  reject();
}

}  // namespace tz8::report
