#pragma once
// The audit-log client of the programs (see AuditLogClient.h for the link): the viewer, the set-up program and
// the memory reader open it after creating their main window ("Viewer", "Setup", "Reader"), report events, and
// close it when their message loop ends. In the normal edition every call does nothing and no socket is created.
// In the validated edition a link that cannot be opened is reported to the user, since the audit trail would
// miss every event of the session.
#include "AuditLogClient.h"
#include "Language.h"

class QWidget;

namespace tz8 {

// "Die Verbindung zum Audit-Trail kann nicht geöffnet werden !"
extern TResString rsAuditLinkFailed;

void OpenAuditLog(QWidget* owner, const QString& programName);
void LogAuditText(const QString& text);
void LogAuditEntry(int number, const QString& text);
void CloseAuditLog();

// The program's client (built with IsValidatedBuild).
TAuditLogClient& AuditLog();
// OpenAuditLog on a given client: opens it and reports a link that cannot be opened.
void OpenAuditLog(TAuditLogClient& client, QWidget* owner, const QString& programName);

}  // namespace tz8
