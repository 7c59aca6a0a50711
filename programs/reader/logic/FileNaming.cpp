/*
 * Builds the save's data files from the loggers' selected recordings and names them. BuildFiles
 * fills the files; NameFilesAuto or NameFilesByDialog then names each one through MakeFileName,
 * passing along the names already given in this save, because none of these files exists on disk
 * yet. PrepareDataFolder and TestCreateFile check beforehand that a folder or a chosen name can be
 * written.
 */
#include "FileNaming.h"

#include <QFile>
#include <QTemporaryFile>
#include <optional>

#include "DataBlocks.h"
#include "Exceptions.h"
#include "Files.h"
#include "KeldaDateTime.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "ReaderTexts.h"

namespace tz8::reader {

// Visits record indexes 0 .. n-1, where n is the most records any logger has, and at each index
// visits every logger. Outside the several-loggers mode, each index opens one file for the
// selected records at that index in all loggers. For example, two loggers whose records 0 are both
// selected give one file holding both loggers' channels.
void BuildFiles(TModuls& moduls, TFiles& files, bool multipleLoggers, const std::function<void()>& processMessages) {
  const int before = files.Count();
  int n = 0;
  for (int m = 0; m < moduls.Count(); ++m) n = std::max(n, moduls.GetItem(m)->Count());
  TFile* file = multipleLoggers ? &files.Add() : nullptr;
  for (int i = 0; i < n; ++i) {
    bool first = true;
    for (int m = 0; m < moduls.Count(); ++m) {
      TModul& modul = *moduls.GetItem(m);
      TRecord* record = modul.GetItem(i);
      if (record == nullptr || !record->Selected()) continue;
      if (first && !multipleLoggers) file = &files.Add();
      first = false;
      // This must run before the channels are taken out of the record, so that each channel still
      // gets its logger and its index.
      modul.PrepareDataChannels(i);
      for (int ch = 0; ch < record->Count(); ++ch)
        if (auto channel = record->GetDataChannel(ch)) file->Add(std::move(channel));
      if (processMessages) processMessages();
    }
  }
  moduls.Clear();
  if (files.Count() == before) throw EKelda(cERR_NO_RECORDS);
}

// The time comes from the latest first sample among the non-empty channels, or 0 when every
// channel is empty. The serial is the first channel's SN (0 without a device model), with one "x"
// prepended when any later channel differs: SNs 1234, 1234, 5678 give "x1234".
QString MakeFileNameBase(const TFile& file, const QString& folder, const QString& middle) {
  std::optional<int64_t> latest;
  for (int i = 0; i < file.Count(); ++i) {
    const TDataChannel& channel = *file.GetItem(i);
    if (channel.Count() == 0) continue;
    const int64_t t = channel.GetItem(0).Time();
    if (!latest || t > *latest) latest = t;
  }
  QString serial;
  if (file.Count() > 0) {
    const TKelda* first = file.GetItem(0)->Kelda();
    const uint32_t sn = first ? first->SN : 0;
    serial = QString::number(sn);
    for (int i = 1; i < file.Count(); ++i) {
      const TKelda* kelda = file.GetItem(i)->Kelda();
      if ((kelda ? kelda->SN : 0) != sn) {
        serial.prepend(QLatin1Char('x'));
        break;
      }
    }
  }
  const QString time = FormatDateTime(u"yymmdd_hhnnss", cDATE_2000 + DeviceTimeToDays(latest.value_or(0)));
  return folder + RegGeneral.sKelda + serial + middle + QLatin1Char('_') + time + RegGeneral.sRegFileExt;
}

// The proposal is replaced while it is in taken, trying base_1, base_2, ... and accepting each one
// only if no such file exists. With a proposal of base.ext and taken holding base.ext and
// base_1.ext, the loop ends at base_2.ext.
QString MakeFileName(const TFile& file, const QString& folder, const QString& middle, const QSet<QString>& taken) {
  const QString ext = RegGeneral.sRegFileExt;
  const QString full = MakeFileNameBase(file, folder, middle);
  const QString base = full.left(full.size() - ext.size());
  QString name = GetUniqueFileName(base, ext);
  for (int n = 1; taken.contains(name); ++n) {
    const QString candidate = base + QLatin1Char('_') + QString::number(n) + ext;
    if (!IsExistingFile(candidate)) name = candidate;
  }
  return name;
}

bool IsUsableDataFolder(const QString& folder) {
  if (folder.isEmpty() || !ForceFolders(folder)) return false;
  // A folder that exists may still refuse new files, so a real file is created inside it;
  // QTemporaryFile removes it again on destruction.
  QTemporaryFile probe(AddPathDelimiter(folder) + QStringLiteral(".tz8-write-test-XXXXXX"));
  return probe.open();  // removed again when probe goes
}

bool PrepareDataFolder(QString& dataDir, TNamingDialogs& dialogs) {
  QString folder = dataDir.isEmpty() ? QString() : GetFileFolder(dataDir);
  if (folder.isEmpty()) {
    // No data folder could be made at start: name the one that was meant.
    const QString documents = GetDocumentsFolder();
    if (!documents.isEmpty()) folder = AddPathDelimiter(AddPathDelimiter(documents) + DefaultDataSubFolder());
  }
  // Repeats until a folder passes the probe or the dialog is cancelled. An empty folder, for
  // example with no Documents folder, fails the probe and goes straight to the message.
  for (;;) {
    if (IsUsableDataFolder(folder)) {
      dataDir = AddPathDelimiter(folder);
      return true;
    }
    dialogs.ShowErrMsg(GetLanguageText(rsDataFolderUnusable).replace(QLatin1String("%s"), folder));
    QString chosen;
    if (!dialogs.SelectDataFolder(folder, chosen) || chosen.isEmpty()) return false;
    folder = AddPathDelimiter(chosen);
  }
}

void NameFilesAuto(TFiles& files, const QString& dataDir, const std::function<void()>& processMessages) {
  const QString folder = GetFileFolder(dataDir);
  QSet<QString> taken;
  for (int i = 0; i < files.Count(); ++i) {
    TFile& file = *files.GetItem(i);
    file.SetName(MakeFileName(file, folder, QString(), taken));
    file.sFreeNameBase = MakeFileNameBase(file, folder, QString());
    taken.insert(file.sName());
    if (processMessages) processMessages();
  }
}

QString FormatRecordStart(const TRecord& record) { return FormatDateTimeByKind(0, cDATE_2000 + record.GetStartDays()); }

bool TestCreateFile(const QString& fileName) {
  QFile file(fileName);
  // ReadWrite neither truncates nor creates, so an existing file stays unchanged. NewOnly fails if
  // a file of that name has appeared in the meantime.
  if (file.exists()) return file.open(QIODevice::ReadWrite);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  file.close();
  file.remove();
  return true;
}

void NameFilesByDialog(TFiles& files, TNamingDialogs& dialogs, QString& dataDir) {
  bool keepNamed = false;
  QSet<QString> taken;
  for (int i = 0; i < files.Count(); ++i) {
    TFile& file = *files.GetItem(i);
    // Once a cancel has kept the named files, every later file is skipped without asking.
    if (keepNamed) {
      file.bInvalid = true;
      continue;
    }
    QString chosen;
    if (!dialogs.SaveKeldaFile(MakeFileName(file, GetFileFolder(dataDir), QString(), taken), chosen)) {
      if (i == 0 || !dialogs.AskSaveNamedFiles()) throw EKelda(cERR_READER_CANCEL);
      keepNamed = true;
      file.bInvalid = true;
      continue;
    }
    if (TestCreateFile(chosen)) {
      file.SetName(chosen);
      file.sFreeNameBase.clear();
      taken.insert(chosen);
    } else {
      file.bInvalid = true;
      dialogs.ShowErrMsg(GetLanguageText(rsCannotCreateFile).replace(QLatin1String("%s"), chosen));
    }
    // The next proposal follows this choice's folder, even when the file could not be created.
    dataDir = GetFileFolder(chosen);
  }
  for (int i = 0; i < files.Count(); ++i)
    if (files.GetItem(i)->bInvalid) files.GetItem(i)->Clear();
}

}  // namespace tz8::reader
