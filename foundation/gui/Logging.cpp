/*
 * Keeps one audit-log client per program, built on first use with IsValidatedBuild, and routes the
 * free functions to it. Opening a client that fails is reported through KeldaDlg.ShowErrMsg with
 * rsAuditLinkFailed in the current language.
 */
#include "Logging.h"

#include <QWidget>

#include "KeldaDlg.h"
#include "KeldaValidateSW.h"

namespace tz8 {

TResString rsAuditLinkFailed{"Die Verbindung zum Audit-Trail kann nicht geöffnet werden !"};

TAuditLogClient& AuditLog() {
  // As a function-local static, the client is built on the first call, so every function below
  // shares it.
  static TAuditLogClient client(IsValidatedBuild);
  return client;
}

void OpenAuditLog(TAuditLogClient& client, QWidget* owner, const QString& programName) {
  if (!client.Open(owner, programName)) KeldaDlg.ShowErrMsg(GetLanguageText(rsAuditLinkFailed));
}

void OpenAuditLog(QWidget* owner, const QString& programName) { OpenAuditLog(AuditLog(), owner, programName); }

void LogAuditText(const QString& text) { AuditLog().LogText(text); }

void LogAuditEntry(int number, const QString& text) { AuditLog().LogEntry(number, text); }

void CloseAuditLog() { AuditLog().Close(); }

}  // namespace tz8
