#include "FileThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include "DataBase.h"
#include "DataBlocks.h"
#include "DataFile.h"
#include "KeldaDateTime.h"
#include "KeldaRegSettings.h"
#include "LanguageText.h"
#include "Win1252.h"

namespace tz8::viewer {

namespace {

QString ReadText(TDataFile& df) { return FromWin1252(df.ReadString()); }

// Adds a point keeping x ascending; records normally ascend, so this is an append. A curve that has had a point at
// every record so far takes its x from the shared record times.
inline void AddPoint(chart::TSeriesData& points, int record, double x, double y, bool isNull) {
  if (points.SharesX() && points.Count() == record) {
    points.AppendY(static_cast<float>(y), isNull);
  } else if (points.Count() == 0 || x >= points.LastX()) {
    points.Append(x, y, isNull);
  } else {
    points.InsertSorted(x, y, isNull);
  }
}

// One sample of a curve at a record (its index in the shared record times, or -1) and x.
inline void AddSample(TFileCurve& curve, int record, double x, uint32_t bits) {
  switch (ClassifyRawSample(bits)) {
    case cSAMPLE_NOVALUE:
      break;
    case cSAMPLE_GAP:
      curve.bGap = true;
      curve.bHasGaps = true;
      AddPoint(*curve.Points, record, x, 0, true);
      break;
    default:
      AddPoint(*curve.Points, record, x, std::bit_cast<float>(bits), curve.bGap);
      curve.bGap = false;
      break;
  }
}

template <typename T>
T Item(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

[[noreturn]] void ThrowPastPayload() {
  throw EDataFileError(EDataFileError::TKind::Read, QStringLiteral("A record reaches past the end of its block"));
}

// A record block: records while at least two payload bytes remain, each a time and one sample per curve; an
// implausible time ends the block. The complete records are taken curve by curve (each curve's points are written
// in one run, which keeps the stores of a large file together); a record cut by the end of the payload is read
// sample by sample, as far as it goes, and then fails as a read past the payload.
void ReadRecords(TDataFile& df, int block, bool bInternalMode, TFileContent& c, std::vector<double>& times) {
  const int n = static_cast<int>(c.Curves.size());
  const uint8_t* data = df.BlockData();
  const int size = df.BlockSize();
  const int recordSize = 8 + 4 * n;
  int pos = df.BlockPos();
  times.clear();
  bool stopped = false;
  while (pos + 1 < size && size - pos >= recordSize) {
    const double t = Item<double>(data + pos);
    if (!CheckFileTime(block, t, bInternalMode)) {
      stopped = true;
      break;
    }
    times.push_back(t * 24 * 60 * 60);
    pos += recordSize;
  }
  // the record times go into the shared column while they ascend
  const int firstRecord = c.RecordTimes->Count();
  for (double x : times) {
    if (!c.bRecordTimesOpen) break;
    if (c.RecordTimes->Count() > 0 && x < c.RecordTimes->Last()) {
      c.bRecordTimesOpen = false;
      break;
    }
    c.RecordTimes->Append(x);
  }
  const int shared = c.RecordTimes->Count() - firstRecord;  // records of this block in the column
  const uint8_t* first = data + df.BlockPos() + 8;
  for (int i = 0; i < n; ++i) {
    TFileCurve& curve = c.Curves[i];
    const uint8_t* p = first + 4 * i;
    int r = 0;
    // A curve that has had a value at every record so far takes a run of values straight into its storage, up to
    // the first gap or missing value; the rest goes sample by sample.
    chart::TSeriesData& points = *curve.Points;
    if (!curve.bGap && points.SharesX() && points.Count() == firstRecord) {
      while (r < shared) {
        int room = 0;
        float* out = points.YSpace(room);
        room = std::min(room, shared - r);
        if (room <= 0) break;
        int k = 0;
        float lo = std::numeric_limits<float>::infinity();
        float hi = -lo;
        for (; k < room; ++k, p += recordSize) {
          const uint32_t bits = Item<uint32_t>(p);
          if (ClassifyRawSample(bits) != cSAMPLE_VALUE) break;
          const float v = std::bit_cast<float>(bits);
          out[k] = v;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
        points.CommitY(k, lo, hi);
        r += k;
        if (k < room) break;
      }
    }
    for (; r < static_cast<int>(times.size()); ++r, p += recordSize) {
      AddSample(curve, r < shared ? firstRecord + r : -1, times[r], Item<uint32_t>(p));
    }
  }
  if (stopped || pos + 1 >= size) return;
  // the last record is cut short
  if (size - pos < 8) ThrowPastPayload();
  const double t = Item<double>(data + pos);
  if (!CheckFileTime(block, t, bInternalMode)) return;
  pos += 8;
  const double x = t * 24 * 60 * 60;
  for (int i = 0; i < n; ++i, pos += 4) {
    if (size - pos < 4) ThrowPastPayload();
    AddSample(c.Curves[i], -1, x, Item<uint32_t>(data + pos));
  }
}

void ReadLimits(TDataFile& df, TFileContent& c) {
  for (size_t i = 0; HasChannelItem(df); ++i) {
    if (i >= c.Curves.size()) {
      // more entries than curves: the file's limits are dropped altogether
      for (TFileCurve& curve : c.Curves) curve.LAlarm = curve.LRecord = 0;
      c.LimitLines.clear();
      return;
    }
    // the whole entry first: an entry cut short by damage changes no curve
    const uint16_t alarm = df.ReadWord();
    const uint16_t record = df.ReadWord();
    const float value1 = df.ReadSingle();
    const float value2 = df.ReadSingle();
    TFileCurve& curve = c.Curves[i];
    curve.LAlarm = alarm;
    curve.LRecord = record;
    curve.LValue1 = value1;
    curve.LValue2 = value2;
    // which lines a mode draws is the settings curve's rule
    TMseSettingsCurve probe;
    probe.LAlarm.Value = curve.LAlarm;
    if (probe.IsAlarmLine1()) c.LimitLines.push_back({static_cast<int>(i), 1, curve.LValue1});
    if (probe.IsAlarmLine2()) c.LimitLines.push_back({static_cast<int>(i), 2, curve.LValue2});
  }
}

void ReadBlockContent(TDataFile& df, int block, bool bInternalMode, TFileContent& c, std::vector<double>& times) {
  switch (df.BlockType()) {
    case cBLOCK_CREATOR:
      c.sCreator = ReadText(df);
      break;
    case cBLOCK_STARTTIME:
      c.StartTime = df.ReadDouble();
      c.bStartTime = true;
      break;
    case cBLOCK_MODUL:
      while (HasChannelItem(df)) {
        // the name first: a name cut short by damage makes no curve
        QString name = ReadText(df);
        c.Curves.emplace_back();
        TFileCurve& curve = c.Curves.back();
        // a curve created before any record shares the record times
        if (c.RecordTimes->Count() == 0) curve.Points->ShareX(c.RecordTimes);
        curve.sModulName = std::move(name);
        if (c.Curves.size() == 1) c.sValSN = curve.sModulName;
      }
      break;
    case cBLOCK_CHANNEL:
      for (size_t i = 0; HasChannelItem(df) && i < c.Curves.size(); ++i) c.Curves[i].sChannelName = ReadText(df);
      break;
    case cBLOCK_UNIT:
      for (size_t i = 0; HasChannelItem(df) && i < c.Curves.size(); ++i) c.Curves[i].sUnit = ReadText(df);
      break;
    case cBLOCK_DATA:
      ReadRecords(df, block, bInternalMode, c, times);
      break;
    case cBLOCK_DEVICE:
      c.sDevice = ReadText(df);
      c.bDevice = true;
      break;
    case cBLOCK_LIMITS:
      ReadLimits(df, c);
      break;
    case cBLOCK_NAME: {
      c.bLoggerNames = true;
      size_t read = 0;
      for (size_t i = 0; HasChannelItem(df) && i < c.Curves.size(); ++i, ++read) {
        c.Curves[i].sLoggername = ReadText(df);
      }
      c.sValNAME = read > 0 ? c.Curves[0].sLoggername : QString();
      break;
    }
    case cBLOCK_VALIDATED:
      if (c.sCreator == QLatin1String("keldaq5_reader.exe")) c.ValidateSW = true;
      break;
    default:
      break;
  }
}

}  // namespace

int ReadFileContent(const QString& sFileName, bool bInternalMode, TFileContent& content, const TFileReadLink& link) {
  auto answer = [&](int index, const QString& text) {
    if (link.Answer) link.Answer(index, text);
  };
  auto stopRequested = [&] { return link.StopRequested && link.StopRequested(); };
  try {
    DefectMessageArmed = true;
    std::unique_ptr<TDataFile> df;
    try {
      df = TDataFile::CreateLoad(sFileName);
    } catch (const std::exception&) {
      df.reset();
    }
    if (!df || !df->IsLoadOk(bInternalMode)) {
      answer(cANSWER_NOT_OPENED, sFileName);
      return cFILE_RESULT_NOT_OPENED;
    }
    bool damaged = false;
    int block = 0;
    std::vector<double> times;  // x of the records of one block
    QElapsedTimer sinceProgress;
    TChannelCountCheck channelCount;
    try {
      while (df->ReadBlock()) {
        if (stopRequested()) {
          answer(cANSWER_STOPPED, QString());
          return cFILE_RESULT_STOPPED;
        }
        ++block;
        if (!sinceProgress.isValid() || sinceProgress.elapsed() >= cPROGRESS_INTERVAL_MS) {
          answer(cANSWER_BLOCK, QString::number(block));
          sinceProgress.start();
        }
        // records before any module block cannot be taken apart: the file is damaged there
        if (!channelCount.Block(df->BlockType())) {
          damaged = true;
          break;
        }
        ReadBlockContent(*df, block, bInternalMode, content, times);
      }
      damaged = damaged || df->IsDamaged();
    } catch (const std::exception& e) {
      if (stopRequested()) {
        answer(cANSWER_STOPPED, QString());
        return cFILE_RESULT_STOPPED;
      }
      if (!dynamic_cast<const EDataFileError*>(&e)) {
        answer(cANSWER_ERROR, QString());
        return cFILE_RESULT_ERROR;
      }
      // a block whose content does not fit its length: what was read before it stays, the rest is lost
      damaged = true;
    }
    // a damaged file shows what could be read and says once that it is damaged
    answer(damaged ? cANSWER_DAMAGED : cANSWER_DONE, damaged ? sFileName : QString());
    return cFILE_RESULT_READ;
  } catch (...) {
    // an answer itself failed: the load ends as failed
    return cFILE_RESULT_ERROR;
  }
}

void ApplyFileContent(TDataBase& DataBase, TFileContent&& content) {
  using namespace tz8::chart;
  TChart& chart = *DataBase.Chart();
  TMseSettings& settings = DataBase.Settings();
  for (TFileCurve& curve : content.Curves) {
    auto* series = chart.AddSeries<TFastLineSeries>();
    series->SetTag(chart.SeriesCount() - 1);
    series->SetActive(false);
    series->SetValueFormat(QString());
    if (curve.bHasGaps) {
      series->SetTreatNulls(TTreatNulls::tnDontPaint);
      series->SetIgnoreNulls(false);
    }
    series->AdoptData(std::move(curve.Points));
    auto settingsCurve = std::make_unique<TMseSettingsCurve>();
    settingsCurve->sModulName.Value = curve.sModulName;
    settingsCurve->sModulName.Valid = true;
    settingsCurve->sChannelName.Value = curve.sChannelName;
    settingsCurve->sChannelName.Valid = true;
    settingsCurve->sUnit.Value = curve.sUnit;
    settingsCurve->sLoggername.Value = curve.sLoggername;
    settingsCurve->LAlarm.Value = curve.LAlarm;
    settingsCurve->LRecord.Value = curve.LRecord;
    settingsCurve->LValue1.Value = curve.LValue1;
    settingsCurve->LValue2.Value = curve.LValue2;
    settings.CurveList.Add(std::move(settingsCurve));
  }
  const int first = settings.CurveList.Count() - static_cast<int>(content.Curves.size());
  for (const TFileLimitLine& line : content.LimitLines) {
    auto* tool = chart.AddTool<TColorLineTool>();
    tool->SetValue(line.Value);
    tool->SetAllowDrag(false);
    tool->SetCustomStyle(true);
    tool->SetPen(TChartPen{clBlack, 2, line.Line == 1 ? TPenStyle::psDashDotDot : TPenStyle::psDash, true});
    TMseSettingsCurve& c = *settings.CurveList.Items(first + line.Curve);
    (line.Line == 1 ? c.LTool1 : c.LTool2) = chart.ToolCount();
  }
  if (content.bStartTime) {
    DataBase.SetStartTime(content.StartTime);
    TChartText subFoot = chart.SubFoot();
    subFoot.Text =
        QStringList{GetLanguageText(rsStartTime) + u' ' + FormatDateTimeByKind(0, cDATE_2000 + content.StartTime)};
    chart.SetSubFoot(subFoot);
  }
  if (content.bDevice) {
    TChartText subTitle = chart.SubTitle();
    subTitle.Text = QStringList{GetLanguageText(rsKelda) + u' ' + content.sDevice};
    chart.SetSubTitle(subTitle);
  }
  if (content.bLoggerNames) DataBase.ViewExt = TViewExt::tvxDIFF_NAME;
  DataBase.sValNAME = content.sValNAME;
  DataBase.sValSN = content.sValSN;
  DataBase.ValidateSW = content.ValidateSW;
}

// ---------------------------------------------------------------------------------------------------------------
// The thread and its link to the GUI.

struct TFileThread::TLink {
  std::mutex Mutex;
  std::condition_variable Cond;
  TFileThread* Handle = nullptr;  // written in the GUI thread under the mutex; null once detached
  std::atomic<bool> Stop{false};
  uint64_t Posted = 0;
  uint64_t Handled = 0;
  bool WorkerEnded = false;
};

namespace {

thread_local std::shared_ptr<TFileThread::TLink> tCurrentLink;

// Runs fn in the GUI thread and waits until it has run, or until the handle detaches. False when detached.
bool RunInGui(const std::shared_ptr<TFileThread::TLink>& link, std::function<void(TFileThread&)> fn) {
  QCoreApplication* app = QCoreApplication::instance();
  std::unique_lock lock(link->Mutex);
  if (!link->Handle || !app) return false;
  const uint64_t ticket = ++link->Posted;
  QMetaObject::invokeMethod(
      app,
      [link, fn = std::move(fn), ticket] {
        TFileThread* handle = nullptr;
        {
          std::lock_guard guard(link->Mutex);
          handle = link->Handle;
        }
        // Only this (GUI) thread clears Handle, so it stays valid for the call; the call may free the handle.
        if (handle) fn(*handle);
        {
          std::lock_guard guard(link->Mutex);
          link->Handled = std::max(link->Handled, ticket);
        }
        link->Cond.notify_all();
      },
      Qt::QueuedConnection);
  link->Cond.wait(lock, [&] { return link->Handled >= ticket || !link->Handle; });
  return link->Handle != nullptr;
}

void RunWorker(std::shared_ptr<TFileThread::TLink> link, QString sFileName, bool bInternalMode) {
  tCurrentLink = link;
  try {
    auto content = std::make_shared<TFileContent>();
    TFileReadLink readLink;
    readLink.StopRequested = [&link] { return link->Stop.load(); };
    readLink.Answer = [&link](int index, const QString& text) {
      RunInGui(link, [index, text](TFileThread& handle) { handle.Deliver(index, text, nullptr); });
    };
    const int result = ReadFileContent(sFileName, bInternalMode, *content, readLink);
    RunInGui(link, [result, content](TFileThread& handle) { handle.Deliver(result, QString(), content); });
  } catch (...) {
    // nothing leaves the thread; a failed hand-over leaves the window without its final answer only when the
    // window has gone already
  }
  tCurrentLink.reset();
  {
    std::lock_guard guard(link->Mutex);
    link->WorkerEnded = true;
  }
  link->Cond.notify_all();
}

}  // namespace

TFileThread::TFileThread(TDataBase* DataBase, TAnswerProc AnswerProc, bool bInternalMode, QObject* parent)
    : QObject(parent), FLink(std::make_shared<TLink>()), FDataBase(DataBase), FAnswerProc(std::move(AnswerProc)) {
  FDataBase->ValidateSW = false;
  FDataBase->sValNAME.clear();
  FDataBase->sValSN.clear();
  FDataBase->ViewExt = TViewExt::tvxNONE;
  FLink->Handle = this;
  std::thread(RunWorker, FLink, FDataBase->sFilename(), bInternalMode).detach();
}

TFileThread::TFileThread(TDataBase* DataBase, TAnswerProc AnswerProc, QObject* parent)
    : TFileThread(DataBase, std::move(AnswerProc), InternalMode(), parent) {}

TFileThread::~TFileThread() {
  {
    std::lock_guard guard(FLink->Mutex);
    FLink->Handle = nullptr;
    FLink->Stop = true;
  }
  FLink->Cond.notify_all();
  std::unique_lock lock(FLink->Mutex);
  FLink->Cond.wait_for(lock, std::chrono::milliseconds(cDETACH_WAIT_MS), [this] { return FLink->WorkerEnded; });
}

void TFileThread::Terminate() { FLink->Stop = true; }

void TFileThread::Deliver(int Index, const QString& sText, std::shared_ptr<TFileContent> content) {
  if (content) {
    ApplyFileContent(*FDataBase, std::move(*content));
    FFinished = true;
  }
  // The callback may free this handle: nothing of it is used afterwards.
  const TAnswerProc proc = FAnswerProc;
  if (proc) proc(Index, sText);
}

std::function<void(const QString&)> TFileThread::DefectMessageHook(std::function<void(const QString&)> show) {
  return [show = std::move(show)](const QString& sMessage) {
    if (tCurrentLink) {
      RunInGui(tCurrentLink, [show, sMessage](TFileThread&) {
        if (show) show(sMessage);
      });
    } else if (show) {
      show(sMessage);
    }
  };
}

}  // namespace tz8::viewer
