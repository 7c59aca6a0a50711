#pragma once
// The user list and audit-trail reports of the validated edition, on the suite's report engine: A4 portrait
// layouts in inches with the shared page frame (company line, title, date; the audit trail also "page/count"),
// a heading band at the top of every page and one data band per row; the audit trail's message grows downwards
// with its text. Shown in the report window with preview, printer and PDF.
#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QSizeF>
#include <QStringList>
#include <memory>

#include "AuditTrail.h"
#include "ReportRender.h"
#include "UserStore.h"

class QWidget;

namespace tz8::panel {

// Report numbers.
inline constexpr int cREPORT_USERS = 0, cREPORT_AUDIT = 1;

// The page frame's texts of a report (HFIRMA, HDATE, HTITLE) and its column titles.
struct TSecurityReportTexts {
  QString Company, Date, Title;
  QStringList Columns;
};
// The texts as the panel sets them: the settings' company line, now, the fixed English title, the grid's titles.
TSecurityReportTexts SecurityReportTexts(int reportNo, TDateTime now);

// The users report ("User administration").
std::unique_ptr<report::TReport> MakeUsersReport(const QList<TUserRecord>& users, const TSecurityReportTexts& texts,
                                                 QSizeF pageInches = QSizeF(report::cA4Width, report::cA4Height));
// The audit-trail report ("Audit trail") of the entries in the order given (the caller passes them oldest first).
std::unique_ptr<report::TReport> MakeAuditReport(const QList<TAuditEntry>& entries, const TSecurityReportTexts& texts,
                                                 QSizeF pageInches = QSizeF(report::cA4Width, report::cA4Height));

// The report window (TfrmReport.Execute): the window takes the bounds as size and minimum size and shows the
// report modally; pageLayout is the layout of the printer set up in the calling window. The result is always
// false.
bool ExecuteSecurityReport(QWidget* parent, const QRect& bounds, int reportNo, const QList<TUserRecord>& users,
                           const QList<TAuditEntry>& entries, const QPageLayout& pageLayout);

}  // namespace tz8::panel
