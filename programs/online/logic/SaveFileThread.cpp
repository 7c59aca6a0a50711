/*
 * Copies a recording out of the live chart into a snapshot, writes the snapshot as a
 * block-structured data file plus a display-settings file, and runs that writing on a QThread that
 * reports through posted window messages. TakeSaveSnapshot runs in the window's thread.
 * TSaveFileThread::Start takes ownership of the snapshot, and Execute passes it to
 * WriteOnlineFile, whose progress callback both posts percentages and answers whether to cancel.
 */
#include "SaveFileThread.h"

#include "DataFile.h"
#include "Exceptions.h"
#include "Files.h"
#include "KeldaT9.h"
#include "ProgramNames.h"
#include "SelfPath.h"
#include "Settings.h"
#include "Win1252.h"
#include "WinTools.h"
#include "WorkerThread.h"

namespace tz8::online {

std::unique_ptr<TSaveSnapshot> TakeSaveSnapshot(TSettings& settings, const TKelda& kelda, const QString& sFileName) {
  auto snapshot = std::make_unique<TSaveSnapshot>();
  snapshot->sFileName = sFileName;
  snapshot->sCreatorName = GetSuiteExeName(TSuiteProgram::Online);
  snapshot->dwCreatorVersion = GetFileVersionMajorMinor(SelfExecutablePath());
  snapshot->sDeviceName = kelda.NAME;
  snapshot->StartTime = settings.StartTime;
  const chart::TChart* chart = settings.Chart();
  const TChannelList* channels = settings.Channels();
  // Curve_Count is the larger of the channel and series counts, so a curve may have only a
  // description or only points.
  for (int i = 0; i < settings.Curve_Count(); ++i) {
    TSaveChannel out;
    if (const TChannel* c = channels ? channels->GetItem(i) : nullptr) {
      out.sModulName = c->sModulName;
      out.sChannelName = c->sChannelName;
      out.sUnitName = c->sUnitName;
      out.SN = c->SN;
      out.ModulClass = c->ModulClass;
      out.ModulVersion = c->ModulVersion;
    }
    // The points are copied here, so later polls or a cleared chart do not change the snapshot.
    if (chart && i < chart->SeriesCount()) {
      const chart::TChartSeries& s = *chart->Series(i);
      out.Points.reserve(size_t(s.Count()));
      for (int p = 0; p < s.Count(); ++p)
        if (!s.IsNull(p)) out.Points.push_back({s.XValue(p), float(s.YValue(p))});
    }
    snapshot->Channels.push_back(std::move(out));
  }
  // Refreshes the settings' own curve and axis lists from the chart before copying them, as
  // FileSave does. This changes the settings object itself.
  settings.TakeChartState();
  settings.CopyTo(snapshot->Display);
  return snapshot;
}

std::unique_ptr<TSaveSnapshot> CopySaveSnapshot(const TSaveSnapshot& snapshot, const QString& sFileName) {
  auto copy = std::make_unique<TSaveSnapshot>();
  copy->sFileName = sFileName;
  copy->sCreatorName = snapshot.sCreatorName;
  copy->dwCreatorVersion = snapshot.dwCreatorVersion;
  copy->sDeviceName = snapshot.sDeviceName;
  copy->StartTime = snapshot.StartTime;
  // The vector copy duplicates every channel's points, so the two snapshots share nothing.
  copy->Channels = snapshot.Channels;
  CopyMseSettings(snapshot.Display, copy->Display);
  return copy;
}

void WriteOnlineFile(const TSaveSnapshot& snapshot, const std::function<bool(int percent)>& OnProgress) {
  // The blocks follow in a fixed order: creator, device, start time, per-curve descriptions, then
  // the records.
  auto df = TDataFile::CreateSave(snapshot.sFileName);

  df->NewBlock(cBLOCK_CREATOR);
  df->WriteString(ToWin1252(snapshot.sCreatorName));
  // The version is written as two words with the high word first, so 0x00020005 writes 2 and then
  // 5.
  df->WriteWord(uint16_t(snapshot.dwCreatorVersion >> 16));
  df->WriteWord(uint16_t(snapshot.dwCreatorVersion & 0xFFFF));
  df->WriteBlock();

  df->NewBlock(cBLOCK_DEVICE);
  df->WriteString(ToWin1252(snapshot.sDeviceName));
  df->WriteBlock();

  df->NewBlock(cBLOCK_STARTTIME);
  // Stored relative to cDATE_2000 rather than as the absolute date-time.
  df->WriteDouble(snapshot.StartTime - cDATE_2000);
  df->WriteBlock();

  // Each block made this way lists one item per channel in snapshot order, so item i of every
  // block belongs to the same curve.
  auto perCurve = [&](uint16_t type, const auto& writeItem) {
    df->NewBlock(type);
    for (const TSaveChannel& c : snapshot.Channels) writeItem(c);
    df->WriteBlock();
  };
  perCurve(cBLOCK_MODUL, [&](const TSaveChannel& c) { df->WriteString(ToWin1252(c.sModulName)); });
  perCurve(cBLOCK_SN, [&](const TSaveChannel& c) { df->WriteLongint(c.SN); });
  perCurve(cBLOCK_ID, [&](const TSaveChannel& c) {
    df->WriteWord(c.ModulClass);
    df->WriteWord(c.ModulVersion);
  });
  perCurve(cBLOCK_CHANNEL, [&](const TSaveChannel& c) { df->WriteString(ToWin1252(c.sChannelName)); });
  perCurve(cBLOCK_UNIT, [&](const TSaveChannel& c) { df->WriteString(ToWin1252(c.sUnitName)); });

  // Builds one sample source per channel in channel order. total counts every point for the
  // percentage.
  std::vector<TChannelSamples<double>> samples;
  int64_t total = 0;
  for (const TSaveChannel& c : snapshot.Channels) {
    samples.emplace_back(c.Points);
    total += int64_t(c.Points.size());
  }
  int lastProgress = -1;
  TRecordMergeEvents<double> events;
  // The x values are seconds, and dividing by 86400 turns them into days for the rows.
  events.RecordTime = [](double t) { return t / 24 / 60 / 60; };
  events.OnRecord = [&](int64_t written) {
    // For example, 250 of 1000 points written gives 25. With no points at all the progress is 100.
    const int progress = total > 0 ? int(written * 100 / total) : 100;
    // An unchanged percentage goes out as -1, so the cancel question is still asked for every row
    // while Execute posts nothing new.
    if (progress == lastProgress) return !OnProgress || OnProgress(-1);
    lastProgress = progress;
    return !OnProgress || OnProgress(progress);
  };
  WriteRecords<double>(*df, std::span<const TChannelSamples<double>>(samples), events);
  df->Close();
}

// ---- TSaveFileThread ------------------------------------------------------------------------------------------

TSaveFileThread::TSaveFileThread(QObject* hWindow) : FPoster(new TMessagePoster(hWindow, this)) {
  // The thread deletes itself once it has ended, so its pointer is not to be used after cMSG_DONE.
  SetFreeOnTerminate(true);
}

TSaveFileThread::~TSaveFileThread() {
  // Only reached while running when an owner deletes a thread it should have let finish: end it cleanly.
  requestInterruption();
  wait();
}

void TSaveFileThread::SetFreeOnTerminate(bool bFree) { SetThreadFreeOnTerminate(*this, bFree); }

void TSaveFileThread::Start(std::unique_ptr<TSaveSnapshot> snapshot) {
  FSnapshot = std::move(snapshot);
  // The snapshot is moved in before start(), so run() finds it already set.
  start();
}

void TSaveFileThread::run() {
  RunThreadBody([this] { Execute(); });
}

void TSaveFileThread::Execute() {
  // The start message is posted before anything that can fail.
  Post(cMSG_START, 0);
  const auto caught = RunCatching([this] {
    // Without a snapshot nothing is written, but the start and done messages still go out.
    if (!FSnapshot) return;
    WriteOnlineFile(*FSnapshot, [this](int percent) {
      if (percent >= 0) Post(cMSG_PROGRESS, percent);
      return !Terminated();
    });
    // Also after a cancel: the display settings belong beside the shorter file.
    if (!FSnapshot->Display.SaveFile(ReplaceFileExt(FSnapshot->sFileName, QStringLiteral(".mse"))))
      throw std::runtime_error("the display settings could not be written");
  });
  // An exception from either write lands here. Its text goes to the last-exception text and its
  // code into the error message.
  if (caught) {
    SetLastExceptionText(caught->sMessage);
    Post(cMSG_ERROR, caught->iCode);
  }
  // Posted in every case, after any error message.
  Post(cMSG_DONE, 0);
}

}  // namespace tz8::online
