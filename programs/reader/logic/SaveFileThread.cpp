/*
 * Writes each valid file of a TFiles list to disk on a worker thread: a header of creator,
 * optional validated, start time and per-channel blocks, then the channels' samples merged into
 * records. It reports to the window through posted messages (start, progress, one per saved file,
 * done, or error with the exception's code) and report lines through callbacks. Start must be
 * given the list, which the thread reads and clears file by file; the thread is set to free itself
 * when it ends.
 */
#include "SaveFileThread.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "DataBlocks.h"
#include "DataFile.h"
#include "Exceptions.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "KeldaValidateSW.h"
#include "ProgramNames.h"
#include "ReaderTexts.h"
#include "SelfPath.h"
#include "Win1252.h"
#include "WinTools.h"
#include "WorkerThread.h"

namespace tz8::reader {

TSaveFileThread::TSaveFileThread(QObject* hWindow, TAddReport AddReport, TAddReport AddSaveInfo)
    : sCreatorName(GetSuiteExeName(TSuiteProgram::Reader)),
      dwCreatorVersion(GetFileVersionMajorMinor(SelfExecutablePath())),
      bValidated(IsValidatedBuild),
      FPoster(new TMessagePoster(hWindow, this)),
      FAddReport(std::move(AddReport)),
      FAddSaveInfo(std::move(AddSaveInfo)) {
  SetFreeOnTerminate(true);
}

TSaveFileThread::~TSaveFileThread() {
  // Only reached while running when an owner deletes a thread it should have let finish: end it cleanly.
  requestInterruption();
  wait();
}

void TSaveFileThread::SetFreeOnTerminate(bool bFree) { SetThreadFreeOnTerminate(*this, bFree); }

void TSaveFileThread::Start(TFiles* Files) {
  FFiles = Files;
  start();
}

void TSaveFileThread::run() {
  RunThreadBody([this] { Execute(); });
}

void TSaveFileThread::Report(const QString& text) {
  if (FAddReport) FAddReport(text);
}

void TSaveFileThread::Execute() {
  const auto caught = RunCatching([this] {
    Report(QStringLiteral("**** SAVE DATA ****"));
    Report(QString());
    Post(cMSG_START, 0);
    // The total over all files is the divisor of progress, which runs on across files rather than
    // restarting per file.
    FValues = FFiles ? FFiles->GetAllCount() : 0;
    FCurrentValues = 0;
    Report(QStringLiteral("values to save : ") + QString::number(FValues));
    for (int i = 0; FFiles && i < FFiles->Count(); ++i) {
      TFile& file = *FFiles->GetItem(i);
      // Files marked invalid are skipped and get no saved message.
      if (file.bInvalid) continue;
      WriteFile(file);
      if (FAddSaveInfo) FAddSaveInfo(file.sName());
      Post(cMSG_FILESAVED, i);
      file.Clear();
    }
    Post(cMSG_DONE, 0);
  });
  // Only on failure: the exception's text is kept and its code goes to the window with cMSG_ERROR.
  if (!caught) return;
  SetLastExceptionText(caught->sMessage);
  // The report callback is the window's code: even its failure must not leave the thread.
  RunCatching([&] {
    Report(QStringLiteral("Exception #") + QString::number(caught->iCode) + QStringLiteral(" : ") + caught->sMessage);
  });
  Post(cMSG_ERROR, caught->iCode);
}

namespace {

// A channel without a device description writes the fields of a default TKelda.
const TKelda& KeldaOf(const TDataChannel& channel) {
  static const TKelda none;
  return channel.Kelda() ? *channel.Kelda() : none;
}

}  // namespace

void TSaveFileThread::WriteHeaderBlocks(TDataFile& df, const TFile& file, int64_t startTime) {
  df.NewBlock(cBLOCK_CREATOR);
  df.WriteString(ToWin1252(sCreatorName));
  // The version goes out as two words, the high 16 bits first.
  df.WriteWord(uint16_t(dwCreatorVersion >> 16));
  df.WriteWord(uint16_t(dwCreatorVersion & 0xFFFF));
  df.WriteBlock();
  if (bValidated) {
    df.NewBlock(cBLOCK_VALIDATED);
    for (int i = 0; i < 4; ++i) df.WriteLongint(0);
    df.WriteString(QByteArray());
    df.WriteBlock();
  }
  df.NewBlock(cBLOCK_STARTTIME);
  df.WriteDouble(DeviceTimeToDays(startTime));
  df.WriteBlock();

  // One block per kind, one item per channel.
  auto perChannel = [&](uint16_t type, const auto& writeItem) {
    // Every per-channel block lists the file's channels in the same order, so item i of each block
    // belongs to channel i.
    df.NewBlock(type);
    for (int i = 0; i < file.Count(); ++i) writeItem(*file.GetItem(i), KeldaOf(*file.GetItem(i)));
    df.WriteBlock();
  };
  perChannel(cBLOCK_MODUL, [&](const TDataChannel&, const TKelda& k) {
    df.WriteString(ToWin1252(RegGeneral.sKelda + QString::number(k.SN)));
  });
  perChannel(cBLOCK_NAME, [&](const TDataChannel&, const TKelda& k) { df.WriteString(ToWin1252(k.NAME)); });
  perChannel(cBLOCK_ID, [&](const TDataChannel&, const TKelda& k) {
    df.WriteWord(k.ID_CLASS);
    df.WriteWord(k.ID_VER);
  });
  perChannel(cBLOCK_CLOCKDIFF, [&](const TDataChannel&, const TKelda& k) { df.WriteDouble(k.DIFFTIME); });
  perChannel(cBLOCK_CHANNEL, [&](const TDataChannel& c, const TKelda& k) {
    df.WriteString(ToWin1252(k.GetChName(uint8_t(c.Channel()))));
  });
  perChannel(cBLOCK_UNIT, [&](const TDataChannel& c, const TKelda& k) {
    df.WriteString(ToWin1252(k.GetChUnit(uint8_t(c.Channel()))));
  });
  perChannel(cBLOCK_LIMITS, [&](const TDataChannel& c, const TKelda&) {
    const TKeldaLimit& limit = c.Limit();
    // Limits are written only when read and at least one of AL or RL is set; otherwise all four
    // fields are zero.
    const bool set = limit.READ != 0 && (limit.AL != 0 || limit.RL != 0);
    df.WriteWord(set ? limit.AL : 0);
    df.WriteWord(set ? limit.RL : 0);
    df.WriteSingle(set ? limit.VALUE1 : 0.0f);
    df.WriteSingle(set ? limit.VALUE2 : 0.0f);
  });
}

void TSaveFileThread::WriteFile(TFile& file) {
  // The start time: the earliest first sample among the channels.
  std::optional<int64_t> earliest;
  // Samples are copied into time-value pairs per channel for the record merge.
  std::vector<std::vector<TTimedValue<int64_t>>> samples(size_t(file.Count()));
  for (int i = 0; i < file.Count(); ++i) {
    const TDataChannel& channel = *file.GetItem(i);
    if (channel.Count() > 0 && (!earliest || channel.GetItem(0).Time() < *earliest))
      earliest = channel.GetItem(0).Time();
    auto& out = samples[size_t(i)];
    out.reserve(size_t(channel.Count()));
    for (const TData& d : channel.Items()) out.push_back({d.Time(), d.Value()});
  }
  // A file whose channels are all empty gets start time 0.
  const int64_t S = earliest.value_or(0);

  // A name the program picked moves on to the next free one when another program took it meanwhile; a name the
  // user chose replaces the file there.
  std::unique_ptr<TDataFile> df;
  try {
    df = file.sFreeNameBase.isEmpty() ? TDataFile::CreateSave(file.sName())
                                      : TDataFile::CreateSave(file.sFreeNameBase, TSaveName::NextFree);
  } catch (const EDataFileError&) {
    // The suite's own text, in the chosen language, rather than the system's.
    throw std::runtime_error(
        GetLanguageText(rsCannotCreateFile).replace(QLatin1String("%s"), file.sName()).toStdString());
  }
  WriteHeaderBlocks(*df, file, S);

  const int64_t before = FCurrentValues;
  int lastProgress = -1;
  TRecordMergeEvents<int64_t> events;
  // Each record's time is stored in days after the file's start time S.
  events.RecordTime = [S](int64_t t) { return DeviceTimeToDays(t - S); };
  events.OnRecord = [&](int64_t written) {
    FCurrentValues = before + written;
    // Returning false stops the merge, which then reports Stopped.
    if (Terminated()) return false;
    // Progress counts values of earlier files too: with 2000 values in all, 1000 saved before and
    // 500 written here, it posts 75; with no values it posts 100.
    const int progress = FValues > 0 ? int(FCurrentValues * 100 / FValues) : 100;
    if (progress != lastProgress) {
      Post(cMSG_PROGRESS, progress);
      lastProgress = progress;
    }
    return true;
  };
  const TRecordMergeResult result = WriteRecords<int64_t>(*df, samples, events);
  // Also after a cancel: the rows written so far make a valid, shorter file.
  df->Close();
  // The name is read back because a next-free name may differ from the one planned.
  file.SetName(df->FileName());
  // The cancel is raised only after the file is closed and its name stored, so the caller sees
  // error code cERR_CANCEL.
  if (result.Stopped) throw EKelda(cERR_CANCEL);
}

}  // namespace tz8::reader
