#pragma once
// The audit trail of the validated edition: one file per calendar month ("KELDA-yyyy-mm.mat" in the audit folder)
// with a time-stamped entry for every login, logout, failed login, backup run and every event that the viewer,
// the set-up program and the memory reader report over the audit-log link. Every entry is saved at once. The
// rules live here without a window; SecurityLogbookWindow shows them.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "DataPacket.h"
#include "KeldaDateTime.h"
#include "SecurityFile.h"

namespace tz8::panel {

struct TAuditEntry {
  TDateTime TIMEMARK = 0;
  QString USER, PROGRAM, MSG, SN;
};

// Field widths of the audit packet; longer texts are cut.
inline constexpr int cAUDIT_USER_WIDTH = 20, cAUDIT_PROGRAM_WIDTH = 20, cAUDIT_MSG_WIDTH = 500, cAUDIT_SN_WIDTH = 20;
// The program name of the panel's own entries.
inline constexpr char cAUDIT_PANEL_PROGRAM[] = "KELDA";

QList<TFieldDef> AuditFields();
QByteArray EncodeAuditEntries(const QList<TAuditEntry>& entries);
bool DecodeAuditEntries(const QByteArray& bytes, QList<TAuditEntry>& entries);

// Splits a message of the audit-log link ("program;serial number;message"). A text without ";", starting with
// ";", with only one character after the first ";" or without a second ";" is taken whole as the message.
void SplitAuditText(const QString& text, QString& program, QString& sn, QString& message);

// The month file's name ("KELDA-2026-03.mat") of a date.
QString AuditFileName(TDateTime date);

// The earlier months' files of a folder: every "*.mat" entry that is not a folder, whose name differs from
// activeFile and whose extension is exactly ".mat", sorted by name.
QStringList ListHistoryFiles(const QString& dir, const QString& activeFile);

// The three filters of the trail window; each compares without case.
struct TAuditFilter {
  bool bUser = false, bProgram = false, bSN = false;
  QString sUser, sProgram, sSN;

  // The filter expression of the switched-on filters ("USER = 'a''b' AND SN = '12'"), empty when none is on.
  QString Expression() const;
  bool Matches(const TAuditEntry& entry) const;
};

// The entries that pass the filter, newest first (descending) or oldest first (ascending).
QList<TAuditEntry> FilterAuditEntries(const QList<TAuditEntry>& entries, const TAuditFilter& filter, bool ascending);

class TAuditTrail {
 public:
  // Opens the month of now in auditDir. False when the folder does not exist. A file that cannot be read or
  // fails its checksum is set aside (SetAside.h) and the new trail starts with an entry that names it.
  bool Open(const QString& auditDir, TDateTime now);
  bool IsOpen() const { return FOpen; }

  // Appends an entry and saves the month's file. A time not later than the previous entry's gains 1 ms. A failed
  // save is returned and passed to OnSaveFailed.
  TResSF Add(TDateTime timemark, const QString& sUser, const QString& sProgram, const QString& sSN,
             const QString& sMsg);

  const QList<TAuditEntry>& Entries() const { return FEntries; }
  const QString& FileName() const { return FsFilename; }
  const QString& AuditDir() const { return FAuditDir; }
  // The name a damaged file was given when Open set it aside; empty otherwise.
  const QString& SetAsideName() const { return FSetAside; }

  // Loads an earlier month's file; false (entries unchanged) when it cannot be loaded.
  static bool LoadFile(const QString& fileName, QList<TAuditEntry>& entries);

  std::function<void(TResSF result, const QString& fileName)> OnSaveFailed;

 private:
  TResSF Save();

  bool FOpen = false;
  bool FSaveBlocked = false;  // the damaged file could not be set aside: it must not be written over
  QString FAuditDir, FsFilename, FSetAside;
  TDateTime FLastTime = 0;
  QList<TAuditEntry> FEntries;
};

}  // namespace tz8::panel
