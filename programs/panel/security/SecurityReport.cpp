/*
 * Builds the user list and audit-trail reports as pages for the report engine, in inches.
 * TBandReport holds the layout both reports share: it measures every row once, splits the rows
 * into pages, and on each Page call draws the frame, the heading band and that page's rows.
 * Subclasses supply only the row count, the cell texts and an optional wrapping column.
 * SecurityReportTexts provides the frame texts and column titles. ExecuteSecurityReport gives the
 * report window a builder that creates a fresh report for the printer's page size on each request.
 */
#include "SecurityReport.h"

#include <QPrinter>
#include <algorithm>

#include "KeldaRegSettings.h"
#include "ReportWindow.h"
#include "SecurityTexts.h"
#include "SecurityUsersWindow.h"

namespace tz8::panel {

using namespace tz8::report;

namespace {

// Heights and offsets are in inches. The heading band is 0.2 high with its rule 0.15 below the
// band's top, and a data row is at least 0.15 high.
constexpr double cHEADING_BAND = 0.2;
constexpr double cROW_BAND = 0.15;
constexpr double cHEADING_LINE_TOP = 0.15;
// The optional bottom rule sits 11.5 in from the top, or 0.15 above the page's bottom on shorter
// pages.
constexpr double cBOTTOM_LINE_TOP = 11.5;

struct TColumn {
  double Left, Width;
};
// Left offsets are measured from cContentLeft. Each table has exactly five columns, matching the
// five cells that Page draws per row.
constexpr TColumn cAUDIT_COLUMNS[] = {{0.0, 1.1}, {1.2, 1.1}, {2.4, 0.5}, {3.0, 0.5}, {3.6, 3.8}};
constexpr TColumn cUSER_COLUMNS[] = {{0.0, 2.0}, {2.1, 0.8}, {3.0, 0.7}, {3.8, 1.5}, {5.4, 2.0}};
// Index of the message column, the only column that wraps (audit report only).
constexpr int cMSG_COLUMN = 4;

TReportFont SmallFont() {
  TReportFont f;
  f.Size = 7;
  return f;
}

// A report of rows in bands: heading band on every page, rows of given heights, pages cut where the next row no
// longer fits the content region.
class TBandReport : public TReport {
 public:
  // columns must point to at least five entries. pageNumber turns on the frame's page/count, and a
  // bottomLine of 0 draws no rule.
  TBandReport(const TSecurityReportTexts& texts, QSizeF page, const TColumn* columns, bool pageNumber,
              double bottomLine)
      : FTexts(texts), FPage(page), FColumns(columns), FPageNumber(pageNumber), FBottomLine(bottomLine) {}

  // Pagination runs once, on the first call to PageCount or Page. The rows are fixed after
  // construction, so the cached result stays valid.
  int PageCount() override {
    Paginate();
    return int(FPageStarts.size());
  }

  // The frame's own bottom line is switched off (length 0), and the rule is drawn here with
  // FBottomLine instead.
  TReportPage Page(int index) override {
    Paginate();
    TReportPage page(FPage);
    TReportFrame frame;
    frame.Company = FTexts.Company;
    frame.Title = FTexts.Title;
    frame.Date = FTexts.Date;
    frame.PageNumber = FPageNumber;
    frame.BottomLineLength = 0;
    DrawPageFrame(page, frame, index + 1, int(FPageStarts.size()));
    if (FBottomLine > 0) {
      const double top = std::min(cBOTTOM_LINE_TOP, FPage.height() - 0.15);
      page.AddLine(cContentLeft, top, cContentLeft + FBottomLine, top, 1);
    }
    const TReportFont font = SmallFont();
    double y = cContentTop;
    for (int c = 0; c < 5; ++c)
      page.AddText(cContentLeft + FColumns[c].Left, y, FColumns[c].Width, FTexts.Columns.value(c), font);
    page.AddLine(cContentLeft, y + cHEADING_LINE_TOP, cContentLeft + cContentWidth, y + cHEADING_LINE_TOP, 1);
    y += cHEADING_BAND;
    // An index out of range still yields a page with frame and headings, but no rows.
    if (index < 0 || index >= int(FPageStarts.size())) return page;
    const int first = FPageStarts[index];
    // The last page runs to RowCount.
    const int end = index + 1 < int(FPageStarts.size()) ? FPageStarts[index + 1] : RowCount();
    for (int row = first; row < end; ++row) {
      const QStringList cells = Cells(row);
      for (int c = 0; c < 5; ++c) {
        TReportText text;
        text.Left = cContentLeft + FColumns[c].Left;
        text.Top = y;
        text.Width = FColumns[c].Width;
        text.Text = cells.value(c);
        text.Font = font;
        // With WrapColumn at -1, no cell wraps and every row stays at the 0.15 band.
        text.Wrap = c == WrapColumn();
        page.AddText(text);
      }
      y += FHeights[row];
    }
    return page;
  }

 protected:
  virtual int RowCount() const = 0;
  virtual QStringList Cells(int row) const = 0;
  virtual int WrapColumn() const { return -1; }

 private:
  // The usable bottom is the engine's content bottom or 0.3 above the page's edge, whichever is
  // higher.
  double ContentBottom() const { return std::min(cContentTop + cContentHeight, FPage.height() - 0.3); }

  // A row is 0.15 high, or taller if its wrapped text needs more. For example, with 1.0 in left
  // below the heading band, six 0.15 rows fill 0.9. The seventh would reach 1.05, so it opens page
  // 2.
  void Paginate() {
    if (FPaginated) return;
    FPaginated = true;
    const TReportFont font = SmallFont();
    const int wrap = WrapColumn();
    FHeights.clear();
    for (int row = 0; row < RowCount(); ++row) {
      double h = cROW_BAND;
      if (wrap >= 0) h = std::max(h, TextBlockHeight(Cells(row).value(wrap), font, FColumns[wrap].Width));
      FHeights << h;
    }
    // The list always starts with row 0, so a report with no rows still has one page showing the
    // headings.
    FPageStarts = {0};
    double y = cContentTop + cHEADING_BAND;
    for (int row = 0; row < RowCount(); ++row) {
      // A row that does not fit starts a new page, unless it is the page's first row (then it is cut).
      if (y + FHeights[row] > ContentBottom() && row != FPageStarts.last()) {
        FPageStarts << row;
        y = cContentTop + cHEADING_BAND;
      }
      y += FHeights[row];
    }
  }

  TSecurityReportTexts FTexts;
  QSizeF FPage;
  const TColumn* FColumns;
  bool FPageNumber;
  double FBottomLine;
  bool FPaginated = false;
  QList<double> FHeights;
  QList<int> FPageStarts;
};

class TUsersReport : public TBandReport {
 public:
  // The users are held by value. The report has no page number and a full content-width bottom
  // rule.
  TUsersReport(QList<TUserRecord> users, const TSecurityReportTexts& texts, QSizeF page)
      : TBandReport(texts, page, cUSER_COLUMNS, false, cContentWidth), FUsers(std::move(users)) {}

 protected:
  int RowCount() const override { return int(FUsers.size()); }
  QStringList Cells(int row) const override {
    const TUserRecord& u = FUsers[row];
    return {u.USER, UserStateText(u.STATE), UserPrivilegeText(u.PRIVILEGE), UserValidTillText(u.VALID_TILL),
            QString::number(u.VALID_DAYS)};
  }

 private:
  QList<TUserRecord> FUsers;
};

class TAuditReport : public TBandReport {
 public:
  // The audit report has a page number and no bottom rule; its message column wraps and grows the
  // row.
  TAuditReport(QList<TAuditEntry> entries, const TSecurityReportTexts& texts, QSizeF page)
      : TBandReport(texts, page, cAUDIT_COLUMNS, true, 0), FEntries(std::move(entries)) {}

 protected:
  int RowCount() const override { return int(FEntries.size()); }
  QStringList Cells(int row) const override {
    const TAuditEntry& e = FEntries[row];
    return {FormatDateTimeByKind(0, e.TIMEMARK), e.USER, e.PROGRAM, e.SN, e.MSG};
  }
  int WrapColumn() const override { return cMSG_COLUMN; }

 private:
  QList<TAuditEntry> FEntries;
};

}  // namespace

// Any reportNo other than cREPORT_AUDIT gives the users texts. Titles are fixed English, while the
// column titles follow the current language.
TSecurityReportTexts SecurityReportTexts(int reportNo, TDateTime now) {
  TSecurityReportTexts t;
  t.Company = RegGeneral.sRegValReportFirma;
  t.Date = FormatDateTimeByKind(0, now);
  if (reportNo == cREPORT_AUDIT) {
    t.Title = QStringLiteral("Audit trail");
    t.Columns = {GetLanguageText(rsColDate), GetLanguageText(rsColUser), GetLanguageText(rsColProgram),
                 QStringLiteral("SN"), GetLanguageText(rsColText)};
  } else {
    t.Title = QStringLiteral("User administration");
    t.Columns = {GetLanguageText(rsColUser), GetLanguageText(rsColState), GetLanguageText(rsColPrivilege),
                 GetLanguageText(rsColValidTill), GetLanguageText(rsColValidDays)};
  }
  return t;
}

std::unique_ptr<TReport> MakeUsersReport(const QList<TUserRecord>& users, const TSecurityReportTexts& texts,
                                         QSizeF pageInches) {
  // The users are copied into the report, so the caller's list may change afterwards.
  return std::make_unique<TUsersReport>(users, texts, pageInches);
}

std::unique_ptr<TReport> MakeAuditReport(const QList<TAuditEntry>& entries, const TSecurityReportTexts& texts,
                                         QSizeF pageInches) {
  return std::make_unique<TAuditReport>(entries, texts, pageInches);
}

bool ExecuteSecurityReport(QWidget* parent, const QRect& bounds, int reportNo, const QList<TUserRecord>& users,
                           const QList<TAuditEntry>& entries, const QPageLayout& pageLayout) {
  // The window lives on the stack for the modal run. The builder captures users and entries by
  // value, so it does not depend on the caller's lists.
  TReportWindow window(parent);
  window.Printer().setPageLayout(pageLayout);
  window.SetPdfFolder(RegGeneral.sRegFileDir);
  window.SetPdfDocumentTitle(reportNo == cREPORT_AUDIT ? QStringLiteral("Audit trail")
                                                       : QStringLiteral("User administration"));
  window.SetBuilder([reportNo, users, entries](const QPrinter& printer) -> std::unique_ptr<TReport> {
    // Each generation takes the date of that moment and the page size of the printer in force.
    const QSizeF page = printer.pageLayout().fullRect(QPageLayout::Inch).size();
    const TSecurityReportTexts texts = SecurityReportTexts(reportNo, DateTimeNow());
    if (reportNo == cREPORT_AUDIT) return MakeAuditReport(entries, texts, page);
    return MakeUsersReport(users, texts, page);
  });
  return window.Execute(bounds);
}

}  // namespace tz8::panel
