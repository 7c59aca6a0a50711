/*
 * Builds and keeps the monthly audit trail. Entries are encoded as a TDataPacket of five fields
 * and wrapped in a TSecurityFile. TAuditTrail::Open must run first: it picks the month file from
 * the given time, loads it, or sets a damaged one aside. Each Add after that appends an entry and
 * rewrites the whole file. The free functions split link messages, name month files, list earlier
 * months and filter entries for display.
 */
#include "AuditTrail.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "SetAside.h"

namespace tz8::panel {

namespace {

const QString fTIMEMARK = QStringLiteral("TIMEMARK"), fUSER = QStringLiteral("USER"),
              fPROGRAM = QStringLiteral("PROGRAM"), fMSG = QStringLiteral("MSG"), fSN = QStringLiteral("SN");

// TDateTime counts days, so one millisecond is 1/cMSECS_PER_DAY of a day.
constexpr double cONE_MSEC = 1.0 / cMSECS_PER_DAY;

// Doubles embedded quotes, so a'b becomes 'a''b'.
QString Quoted(const QString& text) {
  QString t = text;
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QList<TFieldDef> AuditFields() {
  return {{QStringLiteral("Timemark"), TFieldType::DateTime, 0},
          {QStringLiteral("User"), TFieldType::Text, cAUDIT_USER_WIDTH},
          {QStringLiteral("Program"), TFieldType::Text, cAUDIT_PROGRAM_WIDTH},
          {QStringLiteral("Msg"), TFieldType::Text, cAUDIT_MSG_WIDTH},
          {QStringLiteral("SN"), TFieldType::Text, cAUDIT_SN_WIDTH}};
}

QByteArray EncodeAuditEntries(const QList<TAuditEntry>& entries) {
  TDataPacket packet(AuditFields());
  for (const TAuditEntry& e : entries) {
    const int row = packet.Append();
    packet.SetDateTime(row, fTIMEMARK, e.TIMEMARK);
    packet.SetText(row, fUSER, e.USER);
    packet.SetText(row, fPROGRAM, e.PROGRAM);
    packet.SetText(row, fMSG, e.MSG);
    packet.SetText(row, fSN, e.SN);
  }
  return packet.Encode();
}

// The entries are replaced only after the whole packet decodes, so a failure leaves them
// unchanged.
bool DecodeAuditEntries(const QByteArray& bytes, QList<TAuditEntry>& entries) {
  TDataPacket packet(AuditFields());
  if (!packet.Decode(bytes)) return false;
  QList<TAuditEntry> read;
  for (int row = 0; row < packet.RecordCount(); ++row)
    read << TAuditEntry{packet.DateTime(row, fTIMEMARK), packet.Text(row, fUSER), packet.Text(row, fPROGRAM),
                        packet.Text(row, fMSG), packet.Text(row, fSN)};
  entries = std::move(read);
  return true;
}

// "VIEW;123;started" gives program VIEW, sn 123 and message started. "a;;" gives program a with an
// empty sn and an empty message. "A;1" has no second ";" and is kept whole as the message.
void SplitAuditText(const QString& text, QString& program, QString& sn, QString& message) {
  const qsizetype p1 = text.indexOf(QLatin1Char(';'));
  if (p1 > 0 && text.size() - p1 - 1 >= 1) {
    const QString rest = text.mid(p1 + 1);
    const qsizetype p2 = rest.indexOf(QLatin1Char(';'));
    if (p2 >= 0) {
      program = text.left(p1);
      sn = rest.left(p2);
      message = rest.mid(p2 + 1);
      return;
    }
  }
  program.clear();
  sn.clear();
  message = text;
}

QString AuditFileName(TDateTime date) {
  TDateTimeParts parts;
  TryDecodeDateTime(date, parts);
  // The year is padded to four digits and the month to two, so March 2026 gives KELDA-2026-03.mat.
  return QStringLiteral("KELDA-%1-%2.mat")
      .arg(parts.Year, 4, 10, QLatin1Char('0'))
      .arg(parts.Month, 2, 10, QLatin1Char('0'));
}

QStringList ListHistoryFiles(const QString& dir, const QString& activeFile) {
  QStringList names;
  const QFileInfoList list =
      QDir(dir).entryInfoList({QStringLiteral("*.mat")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QFileInfo& info : list) {
    const QString name = info.fileName();
    // The name filter does not check case, so "x.MAT" passes the filter but is dropped here.
    if (name == activeFile || !name.endsWith(QLatin1String(".mat"), Qt::CaseSensitive)) continue;
    names << name;
  }
  names.sort();
  return names;
}

QString TAuditFilter::Expression() const {
  QStringList parts;
  if (bUser) parts << QStringLiteral("USER = ") + Quoted(sUser);
  if (bProgram) parts << QStringLiteral("PROGRAM = ") + Quoted(sProgram);
  if (bSN) parts << QStringLiteral("SN = ") + Quoted(sSN);
  return parts.join(QStringLiteral(" AND "));
}

// A filter that is switched off passes every entry, and every filter that is on must match,
// ignoring case.
bool TAuditFilter::Matches(const TAuditEntry& entry) const {
  return (!bUser || SameText(entry.USER, sUser)) && (!bProgram || SameText(entry.PROGRAM, sProgram)) &&
         (!bSN || SameText(entry.SN, sSN));
}

QList<TAuditEntry> FilterAuditEntries(const QList<TAuditEntry>& entries, const TAuditFilter& filter, bool ascending) {
  QList<TAuditEntry> shown;
  for (const TAuditEntry& e : entries)
    if (filter.Matches(e)) shown << e;
  // A stable sort keeps entries with equal timemarks in their input order.
  std::stable_sort(shown.begin(), shown.end(), [ascending](const TAuditEntry& a, const TAuditEntry& b) {
    return ascending ? a.TIMEMARK < b.TIMEMARK : a.TIMEMARK > b.TIMEMARK;
  });
  return shown;
}

bool TAuditTrail::LoadFile(const QString& fileName, QList<TAuditEntry>& entries) {
  TSecurityFile file;
  return file.Load(fileName) == cSF_OK && DecodeAuditEntries(file.Data(), entries);
}

bool TAuditTrail::Open(const QString& auditDir, TDateTime now) {
  // The state is cleared first, so a failed Open leaves the trail closed and empty.
  FOpen = false;
  FEntries.clear();
  FSetAside.clear();
  FSaveBlocked = false;
  if (auditDir.isEmpty() || !QFileInfo(auditDir).isDir()) return false;
  FAuditDir = auditDir;
  FsFilename = QDir(auditDir).filePath(AuditFileName(now));
  FOpen = true;
  // With no file yet, the month starts empty, and the first Add creates the file.
  if (!QFileInfo::exists(FsFilename)) return true;
  if (LoadFile(FsFilename, FEntries)) return true;
  // Damaged or unreadable: keep it under a new name, then start the month again with a note of it.
  FEntries.clear();
  FSetAside = SetAsideFile(FsFilename);
  // An empty name means the file could not be set aside. Saves are then blocked so the damaged
  // file is not overwritten, and the note entry stays in memory only.
  if (FSetAside.isEmpty()) {
    FSaveBlocked = true;
    Add(now, QString(), QLatin1String(cAUDIT_PANEL_PROGRAM), QString(),
        QStringLiteral("damaged audit trail %1 cannot be set aside; entries are not saved")
            .arg(QFileInfo(FsFilename).fileName()));
  } else {
    Add(now, QString(), QLatin1String(cAUDIT_PANEL_PROGRAM), QString(),
        QStringLiteral("damaged audit trail set aside as %1").arg(QFileInfo(FSetAside).fileName()));
  }
  return true;
}

TResSF TAuditTrail::Save() {
  // Refuses without writing, which makes Add report the failure to OnSaveFailed.
  if (FSaveBlocked) return cSF_ERR_SAVE;
  TSecurityFile file;
  file.Data() = EncodeAuditEntries(FEntries);
  return file.Save(FsFilename);
}

TResSF TAuditTrail::Add(TDateTime timemark, const QString& sUser, const QString& sProgram, const QString& sSN,
                        const QString& sMsg) {
  if (!FOpen) return cSF_ERR_SAVE;
  // Two entries with the same timemark T are stored as T and T + 1 ms.
  if (timemark <= FLastTime) timemark += cONE_MSEC;
  FLastTime = timemark;
  // Texts are cut to their field widths, so a 600-character message keeps 500. The message and
  // serial number go in TAuditEntry's field order, not in parameter order.
  FEntries << TAuditEntry{timemark, sUser.left(cAUDIT_USER_WIDTH), sProgram.left(cAUDIT_PROGRAM_WIDTH),
                          sMsg.left(cAUDIT_MSG_WIDTH), sSN.left(cAUDIT_SN_WIDTH)};
  // The entry stays in FEntries even when the save fails.
  const TResSF result = Save();
  if (result != cSF_OK && OnSaveFailed) OnSaveFailed(result, FsFilename);
  return result;
}

}  // namespace tz8::panel
