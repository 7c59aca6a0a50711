#include "CalcThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "CalcExpress.h"
#include "CalcTexts.h"
#include "DataBlocks.h"
#include "DataFile.h"
#include "Exceptions.h"
#include "Files.h"
#include "KeldaRegSettings.h"
#include "ProgramNames.h"
#include "Win1252.h"
#include "WinTools.h"
#include "WindowMessage.h"
#include "WorkerThread.h"

namespace tz8::calc {

TCalcErrors CalcErrors;

namespace {

constexpr qint64 cPROGRESS_INTERVAL_MS = 500;

[[noreturn]] void RaiseCalcError(int kind, const QString& text = QString()) {
  CalcErrors.nType = kind;
  CalcErrors.nChannel = -1;
  throw EKelda(cERR_CALC, text);
}

[[noreturn]] void RaiseCurveError(int kind, int curve) {
  CalcErrors.nType = kind;
  CalcErrors.nChannel = curve;
  throw EKelda(cERR_CALC);
}

void CountMathError() { ++CalcErrors.Math; }

// The input must be read once more, all of it before the calculation (see CalcFile).
struct TReadAgain {};

}  // namespace

// A counter of one phase: after each step it posts the count when more than 500 ms have passed since the last post
// or the start of the phase. Points are many and cheap, so the clock is read only every `every` steps.
class TCalcThread::TProgress {
 public:
  TProgress(TCalcThread& thread, int kind, int every) : FThread(thread), FKind(kind), FEvery(every), FCountdown(every) {
    FTimer.start();
  }
  void Step() {
    ++FCount;
    if (--FCountdown > 0) return;
    FCountdown = FEvery;
    if (FTimer.elapsed() > cPROGRESS_INTERVAL_MS) {
      FThread.Post(FKind, static_cast<qintptr>(FCount));
      FTimer.restart();
    }
  }
  int64_t Count() const { return FCount; }

 private:
  TCalcThread& FThread;
  int FKind;
  int FEvery;
  int FCountdown;
  int64_t FCount = 0;
  QElapsedTimer FTimer;
};

QString GetCalcName(int i) {
  if (i >= 0 && i < 26) return QString(QChar(u'A' + i));
  return QStringLiteral("A") + QString::number(i - 26);
}

TCalcThread* TCalcThread::Create(QObject* window, int mode, std::shared_ptr<TCalcChannels> inChannels,
                                 std::shared_ptr<TCalcChannels> outChannels) {
  auto* thread = new TCalcThread(window, mode, std::move(inChannels), std::move(outChannels));
  SetThreadFreeOnTerminate(*thread, true);
  thread->start();
  return thread;
}

TCalcThread::TCalcThread(QObject* window, int mode, std::shared_ptr<TCalcChannels> inChannels,
                         std::shared_ptr<TCalcChannels> outChannels)
    : FMode(mode),
      FInChannels(std::move(inChannels)),
      FOutChannels(std::move(outChannels)),
      FPoster(std::make_unique<TMessagePoster>(window)) {
  sOwnName = GetSuiteExeName(TSuiteProgram::Calc);
  if (QCoreApplication::instance() != nullptr) {
    const uint32_t version = GetFileVersionMajorMinor(QCoreApplication::applicationFilePath());
    wOwnMajor = static_cast<uint16_t>(version >> 16);
    wOwnMinor = static_cast<uint16_t>(version & 0xFFFF);
  }
  bInternalMode = InternalMode();
}

TCalcThread::~TCalcThread() {
  if (isRunning()) {
    FTerminated = true;
    wait();
  }
}

void TCalcThread::run() {
  RunThreadBody([this] { Execute(); });
}

void TCalcThread::Post(int wParam, qintptr lParam) { FPoster->PostMessage(WM_FILETHREAD, wParam, lParam); }

void TCalcThread::CheckTerminated() const {
  if (FTerminated) throw EKelda(cERR_CANCEL);
}

int TCalcThread::Execute() {
  const auto caught = RunCatching([this] {
    if (FMode == 0)
      ReadChannels();
    else
      CalcFile();
  });
  if (!caught) {
    FSucceeded = true;
    FErrorCode = 0;
    Post(cMSG_DONE, FMode);
    return 0;
  }
  FSucceeded = false;
  FErrorCode = caught->iCode;
  SetLastExceptionText(caught->sMessage);
  Post(cMSG_ERROR, caught->iCode);
  return caught->iCode;
}

int TCalcThread::FindInputChannel(const QString& name) const {
  const QString upper = name.toUpper();
  for (int i = 0; i < FInChannels->Count(); ++i)
    if (FInChannels->GetItem(i).sCalcName == upper) return i;
  return -1;
}

// ---- job 0: the channel list ------------------------------------------------------------------------------------

namespace {

// Only a plain file can be a data file: a named pipe or a device is refused before it is opened.
void CheckPlainFile(const QString& file) {
  const QFileInfo info(file);
  if (info.exists() && !info.isDir() && !info.isFile()) RaiseCalcError(ceNoDataFile, FormatText(rsNoDataFile, file));
}

}  // namespace

void TCalcThread::ReadChannels() {
  const QString& file = FInChannels->sFilename;
  CheckPlainFile(file);
  std::unique_ptr<TDataFile> df = TDataFile::CreateLoad(file);
  if (!df->IsLoadOk(bInternalMode)) RaiseCalcError(ceNoDataFile, FormatText(rsNoDataFile, file));
  TChannelCountCheck channelCount;
  while (true) {
    CheckTerminated();
    if (!df->ReadBlock()) break;
    // Records before any module block cannot be taken apart: the input is damaged.
    if (!channelCount.Block(df->BlockType())) RaiseCalcError(ceDamaged, FormatText(rsInputDamaged, file));
    switch (df->BlockType()) {
      case cBLOCK_MODUL:
        while (HasChannelItem(*df)) {
          TCalcChannel& c = FInChannels->Add();
          c.sModul = FromWin1252(df->ReadString());
          c.sCalcName = GetCalcName(FInChannels->Count() - 1);
        }
        break;
      case cBLOCK_CHANNEL:
      case cBLOCK_UNIT:
        for (int n = 0; HasChannelItem(*df); ++n) {
          const QString text = FromWin1252(df->ReadString());
          if (n >= FInChannels->Count()) continue;
          if (df->BlockType() == cBLOCK_CHANNEL)
            FInChannels->GetItem(n).sSensor = text;
          else
            FInChannels->GetItem(n).sUnit = text;
        }
        break;
      default:
        break;
    }
  }
  if (df->IsDamaged()) RaiseCalcError(ceDamaged, FormatText(rsInputDamaged, file));
  df->Close();
}

// ---- job 1: calculate and write ---------------------------------------------------------------------------------

void TCalcThread::CalcFile() {
  CalcErrors = TCalcErrors();
  const QString& inFile = FInChannels->sFilename;
  const QString& outFile = FOutChannels->sFilename;
  // Nothing is written while the output names the input, however it is spelled.
  if (IsSameFile(inFile, outFile)) RaiseCalcError(ceOutput, GetLanguageText(rsSameFiles));

  CheckPlainFile(inFile);
  std::unique_ptr<TDataFile> df = TDataFile::CreateLoad(inFile);
  if (!df->IsLoadOk(bInternalMode)) RaiseCalcError(ceNoDataFile, FormatText(rsNoDataFile, inFile));
  std::unique_ptr<TDataFile> out;
  try {
    out = TDataFile::CreateSave(outFile);
  } catch (const EDataFileError& e) {
    RaiseCalcError(ceOutput, e.Message());
  }

  // Every curve's formula must be accepted and name input channels only.
  TCalcExpress express;
  int toggleCurves = 0;
  for (int i = 0; i < FInChannels->Count(); ++i) {
    FInChannels->GetItem(i).bUsed = false;
    FInChannels->GetItem(i).Clear();
  }
  for (int i = 0; i < FOutChannels->Count(); ++i) {
    try {
      express.SetFormula(FOutChannels->GetItem(i).sFormel);
    } catch (const ECalcSyntax&) {
      RaiseCurveError(ceFormula, i);
    }
    for (int v = 0; v < express.Variables().Count(); ++v) {
      const int index = FindInputChannel(QString::fromStdString(express.Variables().GetItem(v).sName));
      if (index < 0) RaiseCurveError(ceVariable, i);
      FInChannels->GetItem(index).bUsed = true;
    }
    if (express.UsesToggleSign()) ++toggleCurves;
  }

  // The input is read as the calculation needs it, so only the samples the walks still need are held. That gives
  // the same result as reading all samples first as long as every sample of a channel lies after its first one
  // and no start time or device block follows the records; when the input turns out otherwise, the output is
  // dropped and the input read once more, all of it before the calculation. When two or more curves use togglesign,
  // the later ones need the state the earlier ones leave, which only a calculation over all samples gives: then the
  // input is read whole at once.
  try {
    CalcOutput(*df, *out, toggleCurves < 2);
  } catch (const TReadAgain&) {
    out.reset();  // the unfinished output is removed
    df = TDataFile::CreateLoad(inFile);
    if (!df->IsLoadOk(bInternalMode)) RaiseCalcError(ceNoDataFile, FormatText(rsNoDataFile, inFile));
    try {
      out = TDataFile::CreateSave(outFile);
    } catch (const EDataFileError& e) {
      RaiseCalcError(ceOutput, e.Message());
    }
    CalcOutput(*df, *out, false);
  }
  try {
    out->Close();
  } catch (const EDataFileError& e) {
    RaiseCalcError(ceOutput, e.Message());
  }
}

void TCalcThread::CalcOutput(TDataFile& df, TDataFile& out, bool streaming) {
  CalcErrors.Math = 0;
  FInput = &df;
  FStreaming = streaming;
  FInputEnded = false;
  FHeaderWritten = false;
  FDropping = false;
  FChannelCount = TChannelCountCheck();
  FStartTime = 0;
  FReadProgress = std::make_unique<TProgress>(*this, cMSG_BLOCKS_READ, 1);
  FUsed.clear();
  FViewers.clear();
  for (int i = 0; i < FInChannels->Count(); ++i) {
    TCalcChannel& c = FInChannels->GetItem(i);
    c.Clear();
    if (c.bUsed) FUsed.push_back({static_cast<size_t>(i), &c});
  }
  FViewers.resize(FUsed.size());
  FRecord.assign(static_cast<size_t>(FInChannels->Count()), 0.0f);
  if (!streaming)
    while (ReadNextBlock()) {
    }
  WriteOutput(out);
  // Blocks after the last record still count (and may show damage).
  while (ReadNextBlock()) {
  }
  df.Close();
  FInput = nullptr;
}

bool TCalcThread::ReadNextBlock() {
  if (FInputEnded) return false;
  TDataFile& df = *FInput;
  CheckTerminated();
  if (!df.ReadBlock()) {
    FInputEnded = true;
    if (df.IsDamaged()) RaiseCalcError(ceDamaged, FormatText(rsInputDamaged, FInChannels->sFilename));
    return false;
  }
  // Records before any module block cannot be taken apart: the input is damaged.
  if (!FChannelCount.Block(df.BlockType())) {
    FInputEnded = true;
    RaiseCalcError(ceDamaged, FormatText(rsInputDamaged, FInChannels->sFilename));
  }
  switch (df.BlockType()) {
    case cBLOCK_STARTTIME:
      if (FStreaming && FHeaderWritten) throw TReadAgain();
      FStartTime = df.ReadDouble();
      break;
    case cBLOCK_DATA:
      while (HasChannelItem(df)) {
        const double t = ReadRecord(df, FRecord);
        // A record at no time (NaN or infinite) cannot be placed between the others; it is left out, as the
        // record merge of the data-file layer does. Kept, it would stop every walk from moving on.
        if (!std::isfinite(t)) continue;
        for (TUsed& u : FUsed) {
          const float v = FRecord[u.index];
          if (IsNoValue(v)) continue;  // no-values and gaps are not kept
          // The walks start at each channel's first sample when every later sample lies after it; otherwise
          // where a search over all samples lands.
          if (FStreaming) {
            const bool first = u.channel->Count() == 0;
            if (!first && !(t > u.first)) throw TReadAgain();
            if (first) u.first = t;
          }
          u.channel->Add(t, v);
        }
      }
      if (FStreaming) DropReadSamples();
      break;
    case cBLOCK_DEVICE:
      if (FStreaming && FHeaderWritten) throw TReadAgain();
      FOutChannels->sKeldaName = FromWin1252(df.ReadString());
      if (HasChannelItem(df)) FOutChannels->sKeldaSN = FromWin1252(df.ReadString());
      if (HasChannelItem(df)) FOutChannels->sKeldaRev = FromWin1252(df.ReadString());
      break;
    default:
      break;
  }
  FReadProgress->Step();
  return true;
}

// The calculation walk of one curve, point by point: its own cursors over the samples of the inputs its formula
// names (see TCalcChannels), so the curves are calculated side by side while the records are written and no curve
// keeps its points. A point whose evaluation fails is dropped and counted.
class TCalcThread::TCurveWalk {
 public:
  // False when the walk cannot start.
  bool Start(TCalcThread& thread, const QString& formula) {
    FExpress.SetFormula(formula);
    TCalcChannels& inputs = *thread.FInChannels;
    std::vector<TCalcChannel*> cursors(static_cast<size_t>(inputs.Count()), nullptr);
    std::vector<int> named;
    for (int v = 0; v < FExpress.Variables().Count(); ++v)
      named.push_back(thread.FindInputChannel(QString::fromStdString(FExpress.Variables().GetItem(v).sName)));
    // The cursors in the order of the input channels, as the walk over the input set itself has them.
    for (size_t u = 0; u < thread.FUsed.size(); ++u) {
      const int i = static_cast<int>(thread.FUsed[u].index);
      if (std::find(named.begin(), named.end(), i) == named.end()) continue;
      TCalcChannel& cursor = FCursors.Add();
      cursor.ViewSamplesOf(inputs.GetItem(i));
      cursor.bUsed = true;
      cursors[static_cast<size_t>(i)] = &cursor;
      thread.FViewers[u].push_back({this, &cursor});
    }
    for (int v = 0; v < FExpress.Variables().Count(); ++v)
      FBindings.push_back(
          {&FExpress.Variables().GetItem(v), cursors[static_cast<size_t>(named[static_cast<size_t>(v)])]});
    if (thread.FStreaming) FCursors.FetchMore = [&thread] { return thread.ReadNextBlock(); };
    FGoing = FCursors.InitPointers();
    return FGoing;
  }

  // Calculates up to the next point that is kept; false when the walk has ended without one.
  bool NextPoint(TProgress& progress) {
    while (FGoing) {
      const double t = FCursors.GetTime();
      const bool kept = Evaluate(t);
      if (!kept) CountMathError();
      progress.Step();
      FGoing = FCursors.Next(t, false);
      if (kept) return true;
    }
    return false;
  }

  // Calculates every point to the end of the walk and keeps none (nothing is counted): only the state of
  // togglesign moves on, as it does in the walk that keeps the points.
  void RunToEnd() {
    while (FGoing) {
      const double t = FCursors.GetTime();
      Evaluate(t);
      FGoing = FCursors.Next(t, false);
    }
  }

  bool UsesToggleSign() const { return FExpress.UsesToggleSign(); }
  bool ToggleSign() const { return FExpress.ToggleSign(); }
  void SetToggleSign(bool value) { FExpress.SetToggleSign(value); }

  // Whether the walk goes on (it reads its cursors' samples again).
  bool Going() const { return FGoing; }

  // The current point (after NextPoint answered true).
  double Time = 0;
  float Value = 0;

 private:
  struct TBinding {
    TVariable* variable;
    const TCalcChannel* channel;
  };
  // The point at t: true with Time and Value set, false when its evaluation fails.
  bool Evaluate(double t) {
    for (const TBinding& b : FBindings) b.variable->Value = b.channel->Calculate(t);
    try {
      const double v = FExpress.Calc();
      // A value beyond the range of a Single cannot be stored: it counts as an evaluation error.
      if (std::fabs(v) > double(FLT_MAX)) throw ECalcMath();
      Time = t;
      Value = static_cast<float>(v);
      return true;
    } catch (...) {
      return false;
    }
  }

  TCalcExpress FExpress;
  TCalcChannels FCursors;
  std::vector<TBinding> FBindings;
  bool FGoing = false;
};

void TCalcThread::DropReadSamples() {
  if (!FDropping) return;
  for (size_t u = 0; u < FUsed.size(); ++u) {
    // A walk reads its cursor's sample and the one before it, and then only later ones.
    size_t keep = static_cast<size_t>(FUsed[u].channel->Count());
    for (const TViewer& v : FViewers[u])
      if (v.walk->Going()) keep = std::min(keep, static_cast<size_t>(std::max(v.cursor->ReadPtr - 1, 0)));
    FUsed[u].channel->DropBefore(keep);
  }
}

void TCalcThread::WriteOutput(TDataFile& out) {
  TCalcChannels& curves = *FOutChannels;
  const int count = curves.Count();
  // Every walk starts before anything is written. A walk that cannot start fails the run once the input has been
  // read to its end (a damaged input is reported as such).
  FDropping = false;
  std::vector<std::unique_ptr<TCurveWalk>> walks;
  // togglesign alternates over the whole calculation as if one expression calculated the curves one after the
  // other: a curve's first togglesign goes on from the state the curves before it left. A curve that uses it and is
  // followed by another that does is calculated once beforehand for that state (the input has been read whole then,
  // see CalcFile).
  int togglesLeft = 0;
  std::vector<std::unique_ptr<TCurveWalk>> toggleRuns;
  bool toggle = false;
  for (int i = 0; i < count; ++i) {
    walks.push_back(std::make_unique<TCurveWalk>());
    if (!walks.back()->Start(*this, curves.GetItem(i).sFormel)) {
      while (ReadNextBlock()) {
      }
      RaiseCalcError(ceWalk);
    }
    if (walks.back()->UsesToggleSign()) ++togglesLeft;
  }
  for (int i = 0; i < count && togglesLeft > 0; ++i) {
    TCurveWalk& walk = *walks[static_cast<size_t>(i)];
    if (!walk.UsesToggleSign()) continue;
    walk.SetToggleSign(toggle);
    if (--togglesLeft == 0) break;
    toggleRuns.push_back(std::make_unique<TCurveWalk>());
    TCurveWalk& run = *toggleRuns.back();
    run.Start(*this, curves.GetItem(i).sFormel);
    run.SetToggleSign(toggle);
    run.RunToEnd();
    toggle = run.ToggleSign();
  }
  FDropping = true;
  // The writer walk: one record at each time at which any curve has a point, holding every curve's point at that
  // time or the no-value marker; it goes on while any curve still has points. `has` tells which curves have a
  // current point.
  TProgress points(*this, cMSG_POINTS, 1024);
  std::vector<char> has(static_cast<size_t>(count));
  bool any = false;
  double t0 = 0;
  for (int i = 0; i < count; ++i) {
    has[static_cast<size_t>(i)] = walks[static_cast<size_t>(i)]->NextPoint(points);
    if (has[static_cast<size_t>(i)] && (!any || walks[static_cast<size_t>(i)]->Time < t0)) {
      t0 = walks[static_cast<size_t>(i)]->Time;
      any = true;
    }
  }

  FHeaderWritten = true;
  out.NewBlock(cBLOCK_CREATOR);
  out.WriteString(ToWin1252(sOwnName));
  out.WriteWord(wOwnMajor);
  out.WriteWord(wOwnMinor);
  out.WriteBlock();

  out.NewBlock(cBLOCK_DEVICE);
  out.WriteString(ToWin1252(curves.sKeldaName));
  out.WriteString(ToWin1252(curves.sKeldaSN));
  out.WriteString(ToWin1252(curves.sKeldaRev));
  out.WriteBlock();

  // The output starts at its first calculated point; without any point it keeps the input's start time and holds
  // no records.
  out.NewBlock(cBLOCK_STARTTIME);
  out.WriteDouble(FStartTime + t0);
  out.WriteBlock();

  auto stringBlock = [&](uint16_t type, QString TCalcChannel::*field) {
    out.NewBlock(type);
    for (int i = 0; i < count; ++i) out.WriteString(ToWin1252(curves.GetItem(i).*field));
    out.WriteBlock();
  };
  stringBlock(cBLOCK_MODUL, &TCalcChannel::sModul);
  stringBlock(cBLOCK_CHANNEL, &TCalcChannel::sSensor);
  stringBlock(cBLOCK_UNIT, &TCalcChannel::sUnit);

  if (!any) return;
  TProgress progress(*this, cMSG_BLOCKS_WRITTEN, 1);
  TRecordBlockWriter writer(out);
  while (any) {
    double t = 0;
    bool first = true;
    for (int i = 0; i < count; ++i)
      if (has[static_cast<size_t>(i)] && (first || walks[static_cast<size_t>(i)]->Time < t)) {
        t = walks[static_cast<size_t>(i)]->Time;
        first = false;
      }
    writer.BeginRecord(t - t0);
    for (int i = 0; i < count; ++i) {
      const TCurveWalk& w = *walks[static_cast<size_t>(i)];
      writer.AddValue(has[static_cast<size_t>(i)] && w.Time == t ? w.Value : NoValueSingle());
    }
    if (writer.EndRecord()) progress.Step();
    any = false;
    for (int i = 0; i < count; ++i) {
      char& h = has[static_cast<size_t>(i)];
      if (h && walks[static_cast<size_t>(i)]->Time == t) h = walks[static_cast<size_t>(i)]->NextPoint(points);
      any = any || h;
    }
    CheckTerminated();
  }
  const int before = writer.BlocksWritten();
  writer.Finish();
  if (writer.BlocksWritten() > before) progress.Step();
}

}  // namespace tz8::calc
