// The validated edition's reports: the user list and the audit trail written as PDF and read back with pdftotext
// (titles, column titles, rows, page numbers, order, wrapping messages), page 1 of each rasterised into
// build/screenshots/panel_security_report_*.png, the report window reached from the audit-trail window, and no
// password or hash in any report.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "DialogScript.h"
#include "GuiTestSupport.h"
#include "KeldaRegSettings.h"
#include "PanelTexts.h"
#include "PasswordHash.h"
#include "PdfTools.h"
#include "ReportWindow.h"
#include "SecurityLogbookWindow.h"
#include "SecurityReport.h"

using namespace tz8;
using namespace tz8::panel;

namespace {

class SecurityReport : public ::testing::Test {
 protected:
  // SetUpTestSuite runs once before the first test of the suite, so the application object exists
  // before any report or window is built.
  static void SetUpTestSuite() { test::EnsureApplication(); }
  // Each test starts from default settings in language 0 and its own temporary folder, which is
  // removed with the fixture. The company name is set here so that every test can find it in the
  // report frame.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    SetDefaultSettings();
    ApplyLanguage(0);
    RegGeneral.sRegValReportFirma = "Quentrix AG";
  }
  // Every PDF goes into the fixture's temporary folder, so the tests leave no files behind.
  QString Pdf(const char* name) const { return Dir.filePath(name); }
  QTemporaryDir Dir;
};

// Both password fields hold real hashes of known passwords, so the tests can show that neither the
// hash text nor the clear password reaches a report.
TUserRecord UserRecord(const QString& name, uint16_t state, uint16_t privilege, TDateTime till, uint16_t days) {
  TUserRecord u;
  u.USER = name;
  u.PW = HashPassword("Geheim1", 1000);
  u.PW2 = HashPassword("Geheim0", 1000);
  u.STATE = state;
  u.PRIVILEGE = privilege;
  u.VALID_TILL = till;
  u.VALID_DAYS = days;
  return u;
}

TEST_F(SecurityReport, UsersAsPdf) {
  // The three rows cover each printed case. State 1 prints "aktiv" and 0 prints "inaktiv".
  // Privilege 1 prints "Administrator" and 0 prints "eingeschränkt". A zero valid-till prints
  // "--", while a real date prints as "2026-05-13 00:00:00".
  const QList<TUserRecord> users = {UserRecord("admin1", 1, 1, 0, 0),
                                    UserRecord("anna.m", 1, 0, EncodeDateTime(2026, 5, 13), 60),
                                    UserRecord("bernd1", 0, 0, EncodeDateTime(2026, 1, 2), 30)};
  // The print time given to the texts is the one expected later as "2026-03-14 15:09:26" in the
  // frame.
  auto report = MakeUsersReport(users, SecurityReportTexts(cREPORT_USERS, EncodeDateTime(2026, 3, 14, 15, 9, 26)));
  ASSERT_EQ(report->PageCount(), 1);
  // The test treats an empty string from WritePdfFile as success; any other text fails the test at
  // once.
  ASSERT_EQ(report::WritePdfFile(*report, Pdf("users.pdf")), "");
  const QString text = test::PdfText(Pdf("users.pdf"));
  for (const char* expected : {"Quentrix AG", "User administration", "2026-03-14 15:09:26", "Benutzer", "Status",
                               "Privileg", "Passwort gültig bis", "Gültigkeit in Tagen"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
  // Each " +" needs one or more spaces between cells, so a match proves the cells stand in column
  // order on one line of the extracted text.
  EXPECT_TRUE(text.contains(QRegularExpression("admin1 +aktiv +Administrator +-- +0"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("anna\\.m +aktiv +eingeschränkt +2026-05-13 00:00:00 +60")));
  EXPECT_TRUE(text.contains(QRegularExpression("bernd1 +inaktiv +eingeschränkt +2026-01-02 00:00:00 +30")));
  EXPECT_FALSE(text.contains("1/1"));  // the user list has no page number
  EXPECT_FALSE(text.contains("pbkdf2"));
  EXPECT_FALSE(text.contains("Geheim"));
  EXPECT_TRUE(test::PdfPageToPng(Pdf("users.pdf"), 1, test::ScreenshotFolder() + "/panel_security_report_users.png"));
}

TEST_F(SecurityReport, AuditTrailAsPdfOverSeveralPages) {
  QList<TAuditEntry> entries;
  const TDateTime start = EncodeDateTime(2026, 3, 1, 8);
  // The 150 entries lie one minute apart, because a TDateTime day divided by 1440 is one minute.
  // Entry 3 therefore falls at 08:03. The program alternates between two names, and the serial
  // number 10000 + i goes with message "event i".
  for (int i = 0; i < 150; ++i)
    entries << TAuditEntry{start + i / 1440.0, "anna.m", i % 2 ? "Setup" : "Viewer", QString("event %1").arg(i),
                           QString::number(10000 + i)};
  // Entry 3 gets a message far wider than the text column, so it must wrap; "END" marks its tail.
  entries[3].MSG = "a long message " + QString("that wraps over several lines of the column ").repeated(4) + "END";
  // The report is built under language 1 and the language is switched back before it is written.
  // The English headings expected below therefore show that the texts are fixed when the report is
  // made.
  ApplyLanguage(1);
  auto report = MakeAuditReport(entries, SecurityReportTexts(cREPORT_AUDIT, start));
  ApplyLanguage(0);
  const int pages = report->PageCount();
  // 150 rows plus one row several lines high need at least three pages.
  EXPECT_GE(pages, 3);
  ASSERT_EQ(report::WritePdfFile(*report, Pdf("audit.pdf")), "");
  // The page count of the report object must match the written PDF, so the layout and the file
  // agree.
  EXPECT_EQ(test::PdfPageCount(Pdf("audit.pdf")), pages);
  const QString page1 = test::PdfText(Pdf("audit.pdf"), 1);
  for (const QString& expected : {QString("Quentrix AG"), QString("Audit trail"), QString("1/%1").arg(pages),
                                  QString("Date"), QString("User"), QString("Program"), QString("SN"), QString("Text")})
    EXPECT_TRUE(page1.contains(expected)) << expected.toStdString() << "\n" << page1.toStdString();
  EXPECT_TRUE(page1.contains(QRegularExpression("2026-03-01 08:00:00 +anna\\.m +Viewer +10000 +event 0")))
      << page1.toStdString();
  EXPECT_TRUE(page1.contains("END"));  // the wrapped message is printed whole
  // Headings again on the last page, the rows in the order given, each row once.
  const QString last = test::PdfText(Pdf("audit.pdf"), pages);
  EXPECT_TRUE(last.contains(QString("%1/%1").arg(pages)));
  EXPECT_TRUE(last.contains(QRegularExpression("Date +User +Program +SN +Text")));
  EXPECT_TRUE(last.contains("event 149"));
  const QString all = test::PdfText(Pdf("audit.pdf"));
  // The trailing "\n" keeps "event 1" from matching "event 10" to "event 149". A count of exactly
  // 1 shows that no row is repeated or lost at a page break.
  for (int i : {0, 1, 50, 99, 148, 149}) EXPECT_EQ(all.count(QString("event %1\n").arg(i)), 1) << i;
  EXPECT_LT(all.indexOf("event 40\n"), all.indexOf("event 41\n"));
  EXPECT_TRUE(test::PdfPageToPng(Pdf("audit.pdf"), 1, test::ScreenshotFolder() + "/panel_security_report_audit.png"));
}

TEST_F(SecurityReport, EmptyTrailPrintsHeadingsOnly) {
  // An empty list still yields one page carrying the frame and the column headings.
  auto report = MakeAuditReport({}, SecurityReportTexts(cREPORT_AUDIT, EncodeDateTime(2026, 3, 1)));
  ASSERT_EQ(report->PageCount(), 1);
  ASSERT_EQ(report::WritePdfFile(*report, Pdf("empty.pdf")), "");
  const QString text = test::PdfText(Pdf("empty.pdf"));
  EXPECT_TRUE(text.contains(QRegularExpression("Datum +Benutzer +Programm +SN +Text")));
  EXPECT_TRUE(text.contains("1/1"));
  // The print time is the only date on the page, so a count of 1 shows that no row was printed.
  EXPECT_EQ(text.count("2026-03-01 00:00:00"), 1);  // the date of the frame, no row
}

TEST_F(SecurityReport, LandscapePrinterKeepsRowsOnThePaper) {
  QList<TAuditEntry> entries;
  // 60 entries, one day apart, with an empty message and the row text in the last field.
  for (int i = 0; i < 60; ++i) entries << TAuditEntry{46000.0 + i, "u", "KELDA", "", QString("row %1").arg(i)};
  auto portrait = MakeAuditReport(entries, SecurityReportTexts(cREPORT_AUDIT, 46000));
  auto landscape =
      MakeAuditReport(entries, SecurityReportTexts(cREPORT_AUDIT, 46000), QSizeF(report::cA4Height, report::cA4Width));
  EXPECT_GT(landscape->PageCount(), portrait->PageCount());
  for (int p = 0; p < landscape->PageCount(); ++p) {
    const report::TReportPage page = landscape->Page(p);
    // On landscape paper the page height is cA4Width. Every text must start more than 0.3 above
    // it, so no row runs off the paper.
    for (const report::TReportText& t : page.Texts()) EXPECT_LT(t.Top, report::cA4Width - 0.3) << p;
  }
}

TEST_F(SecurityReport, PreviewFromTheTrailWindowPrintsTheFilteredRowsOldestFirst) {
  TAuditTrail trail;
  // Open takes the folder and a date; the date chooses the month's file that the three entries go
  // to.
  ASSERT_TRUE(trail.Open(Dir.path(), EncodeDateTime(2026, 3, 14)));
  trail.Add(EncodeDateTime(2026, 3, 14, 8), "anna.m", "Viewer", "", "first");
  trail.Add(EncodeDateTime(2026, 3, 14, 9), "bernd1", "Setup", "7", "second");
  trail.Add(EncodeDateTime(2026, 3, 14, 10), "anna.m", "Reader", "9", "third");
  TfrmSecurityLogbook log(trail);
  log.ShowCurrent();
  // Replacing InputText answers the filter prompt without a dialog. The upper-case text matches
  // the two lower-case rows, which shows the user filter ignores case.
  log.InputText = [](const QString&, const QString&, QString& text) {
    text = "ANNA.M";
    return true;
  };
  log.FilterSelect(cFILTER_USER);
  ASSERT_EQ(log.Grid->rowCount(), 2);
  TDialogScript script;
  // The queued file answer lets the report window's PDF button write preview.pdf without showing a
  // file dialog; the scope keeps the script active until the test ends.
  script.Answers << TDialogAnswer::ChooseFiles({Pdf("preview.pdf")});
  TDialogAnswererScope scope(script);
  QString status;
  // The hook receives the rows as they are passed to the report and sends them to
  // ExecuteSecurityReport. An A4 portrait layout with zero margins is given, so the result does
  // not depend on any printer.
  log.OnPreview = [&](const QList<TAuditEntry>& ascending) {
    // The callback runs when a modal widget is shown and ignores every widget except the report
    // window. It reads the page status, takes a screenshot and saves the PDF.
    test::WhenModalShown([&](QWidget* w) {
      auto* window = dynamic_cast<report::TReportWindow*>(w);
      if (window == nullptr) return;
      status = window->StatusText();
      test::SaveScreenshot(window, "panel_security_report_window_de");
      window->btnPDFClick();
    });
    ExecuteSecurityReport(&log, QRect(0, 0, 700, 500), cREPORT_AUDIT, {}, ascending,
                          QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  };
  log.actPrintPreview->trigger();
  EXPECT_EQ(status, "1/1");
  const QString text = test::PdfText(Pdf("preview.pdf"));
  // "first" printed before "third" shows oldest first, and the missing "second" shows that only
  // the filtered rows were printed.
  EXPECT_LT(text.indexOf("first"), text.indexOf("third"));
  EXPECT_FALSE(text.contains("second"));
  // The window still shows newest first.
  EXPECT_EQ(log.Grid->item(0, 4)->text(), "third");
}

}  // namespace
