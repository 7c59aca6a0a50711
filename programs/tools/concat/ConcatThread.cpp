#include "ConcatThread.h"

#include <QCoreApplication>
#include <vector>

#include "ConcatTexts.h"
#include "DataBlocks.h"
#include "DataFile.h"
#include "Exceptions.h"
#include "KeldaRegSettings.h"
#include "ProgramNames.h"
#include "Win1252.h"
#include "WinTools.h"
#include "WindowMessage.h"
#include "WorkerThread.h"

namespace tz8::concat {

TConcatErrors ConcatErrors;

namespace {

// The texts of the error kinds, for the last exception text (the window words them itself).
QString ConcatErrorText(int kind, const QString& file) {
  switch (kind) {
    case ceCannotOpen:
      return FormatText(rsCannotOpen, file);
    case ceTooFewFiles:
      return GetLanguageText(rsTooFewFiles);
    case ceTimeOverlap:
      return FormatText(rsTimeOverlap, file);
    case ceNoData:
      return GetLanguageText(rsNoData);
    default:
      return FormatText(rsInputDamaged, file);
  }
}

// One channel of the input being read.
struct TFileChannel {
  QString sModul, sSensor, sUnit, sLogName;
  uint16_t lmAlarm = 0, lmRecord = 0;
  float lmValue1 = 0, lmValue2 = 0;
};

}  // namespace

TConcatThread* TConcatThread::Create(QObject* hWindow, const QStringList& Files, double TimeDelay) {
  auto* thread = new TConcatThread(hWindow, Files, TimeDelay);
  SetThreadFreeOnTerminate(*thread, true);
  thread->start();
  return thread;
}

TConcatThread::TConcatThread(QObject* hWindow, const QStringList& Files, double TimeDelay)
    : FFiles(Files), FTimeDelay(TimeDelay), FPoster(std::make_unique<TMessagePoster>(hWindow)) {
  sOwnName = GetSuiteExeName(TSuiteProgram::Concat);
  if (QCoreApplication::instance() != nullptr) {
    const uint32_t version = GetFileVersionMajorMinor(QCoreApplication::applicationFilePath());
    wOwnMajor = static_cast<uint16_t>(version >> 16);
    wOwnMinor = static_cast<uint16_t>(version & 0xFFFF);
  }
  bInternalMode = InternalMode();
}

TConcatThread::~TConcatThread() {
  if (isRunning()) {
    FTerminated = true;
    wait();
  }
}

void TConcatThread::run() {
  RunThreadBody([this] { Execute(); });
}

void TConcatThread::Post(int wParam, qintptr lParam) { FPoster->PostMessage(WM_FILETHREAD, wParam, lParam); }

void TConcatThread::CheckTerminated() const {
  if (FTerminated.load(std::memory_order_relaxed)) throw EKelda(cERR_CANCEL);
}

[[noreturn]] static void RaiseConcatError(int kind, int file, const QStringList& files) {
  ConcatErrors.nKind = kind;
  ConcatErrors.nFile = file;
  throw EKelda(cERR_CONCAT, ConcatErrorText(kind, file >= 0 && file < files.size() ? files[file] : QString()));
}

// A failed write of the output: the text names the file and the system's cause ("No space left on device").
[[noreturn]] static void RaiseWriteError(const EDataFileError& e, const QStringList& files) {
  ConcatErrors.nKind = ceWriteFailed;
  ConcatErrors.nFile = 0;
  const QString cause = e.Cause().isEmpty() ? e.Message() : e.Cause();
  throw EKelda(cERR_CONCAT, FormatText(rsWriteFailed, files[0]) + QStringLiteral(" (") + cause + u')');
}

int TConcatThread::Execute() {
  const auto caught = RunCatching([this] { Concat(); });
  // The channel sets go in any case.
  FChannels.reset();
  if (!caught) {
    FErrorCode = 0;
    Post(cMSG_DONE, 0);
    return 0;
  }
  FErrorCode = caught->iCode;
  SetLastExceptionText(caught->sMessage);
  Post(cMSG_ERROR, caught->iCode);
  return caught->iCode;
}

// What an input's records are placed by: the start time read before its first record block (0 without one) and the
// number of channels named before it. bRecords: the input has a record block.
struct TConcatThread::TInputHead {
  bool bRecords = false;
  double dStart = 0;
  size_t nChannels = 0;
};

// Reads an input up to its first record block. An input that cannot be read here is passed over without a word:
// reading its records reports it.
TConcatThread::TInputHead TConcatThread::ReadInputHead(int i) const {
  TInputHead head;
  try {
    std::unique_ptr<TDataFile> df = TDataFile::CreateLoad(FFiles[i]);
    if (!df->IsLoadOk(bInternalMode)) return TInputHead();
    while (df->ReadBlock()) {
      CheckTerminated();
      switch (df->BlockType()) {
        case cBLOCK_STARTTIME:
          head.dStart = df->ReadDouble();
          break;
        case cBLOCK_MODUL:
          while (HasChannelItem(*df)) {
            df->ReadString();
            ++head.nChannels;
          }
          break;
        case cBLOCK_DATA:
          head.bRecords = true;
          return head;
        default:
          break;
      }
    }
  } catch (const EDataFileError&) {
  }
  return TInputHead();
}

// The output's start time: the earliest start among the inputs whose channels take records, the input that finds the
// merged set empty taken with the time delay. Every record time is then an offset from it and never negative.
// Empty when no input offers a channel.
std::optional<double> TConcatThread::EarliestStart() const {
  std::optional<double> earliest;
  bool mergedEmpty = true;
  for (int i = 1; i < FFiles.size(); ++i) {
    CheckTerminated();
    const TInputHead head = ReadInputHead(i);
    if (!head.bRecords) continue;
    double start = head.dStart;
    if (mergedEmpty) start += FTimeDelay;
    if (head.nChannels == 0) continue;
    mergedEmpty = false;
    if (!earliest || start < *earliest) earliest = start;
  }
  return earliest;
}

void TConcatThread::Concat() {
  FChannels = std::make_unique<TDataChannels>();
  if (FFiles.size() < 2) RaiseConcatError(ceTooFewFiles, 0, FFiles);
  FEarliestStart = EarliestStart();
  FViewerExt = true;
  FProgress = 0;
  for (int i = 1; i < FFiles.size(); ++i)
    if (!ReadInputFile(i)) FViewerExt = false;
  FProgress = 0;
  WriteOutputFile();
}

bool TConcatThread::ReadInputFile(int i) {
  TDataChannels& merged = *FChannels;
  merged.NewFile();
  std::vector<TFileChannel> channels;
  std::unique_ptr<TDataFile> df;
  try {
    df = TDataFile::CreateLoad(FFiles[i]);
  } catch (const EDataFileError&) {
    RaiseConcatError(ceCannotOpen, i, FFiles);
  }
  if (!df->IsLoadOk(bInternalMode)) RaiseConcatError(ceCannotOpen, i, FFiles);

  double fileStart = 0, offset = 0;
  bool names = false, firstData = true;
  QString keldaName, keldaSN, keldaRev;
  std::vector<float> values;
  TChannelCountCheck channelCount;
  try {
    while (true) {
      CheckTerminated();
      if (!df->ReadBlock()) break;
      // Records before any module block cannot be taken apart: the input is damaged.
      if (!channelCount.Block(df->BlockType())) RaiseConcatError(ceDamaged, i, FFiles);
      switch (df->BlockType()) {
        case cBLOCK_STARTTIME:
          fileStart = df->ReadDouble();
          break;
        case cBLOCK_MODUL:
          while (HasChannelItem(*df)) {
            TFileChannel c;
            c.sModul = FromWin1252(df->ReadString());
            channels.push_back(c);
          }
          break;
        case cBLOCK_CHANNEL:
        case cBLOCK_UNIT:
        case cBLOCK_NAME: {
          const uint16_t type = df->BlockType();
          if (type == cBLOCK_NAME) names = true;
          for (size_t n = 0; HasChannelItem(*df); ++n) {
            const QString text = FromWin1252(df->ReadString());
            if (n >= channels.size()) continue;
            if (type == cBLOCK_CHANNEL)
              channels[n].sSensor = text;
            else if (type == cBLOCK_UNIT)
              channels[n].sUnit = text;
            else
              channels[n].sLogName = text;
          }
          break;
        }
        case cBLOCK_LIMITS:
          for (TFileChannel& c : channels) {
            if (!HasChannelItem(*df)) break;
            c.lmAlarm = df->ReadWord();
            c.lmRecord = df->ReadWord();
            c.lmValue1 = df->ReadSingle();
            c.lmValue2 = df->ReadSingle();
          }
          break;
        case cBLOCK_DEVICE:
          keldaName = FromWin1252(df->ReadString());
          if (HasChannelItem(*df)) keldaSN = FromWin1252(df->ReadString());
          if (HasChannelItem(*df)) keldaRev = FromWin1252(df->ReadString());
          break;
        case cBLOCK_DATA: {
          ++FProgress;
          Post(cMSG_BLOCK_READ, FProgress);
          if (firstData) {
            firstData = false;
            if (merged.Count() == 0) {
              merged.sKeldaName = keldaName;
              merged.sKeldaSN = keldaSN;
              merged.sKeldaRev = keldaRev;
              fileStart += FTimeDelay;
              merged.dStartTime = FEarliestStart.value_or(fileStart);
            }
            offset = fileStart - merged.dStartTime;
            for (size_t n = 0; n < channels.size(); ++n) {
              const TFileChannel& c = channels[n];
              merged.AddChannel(static_cast<int>(n), c.sModul, c.sSensor, c.sUnit, c.lmAlarm, c.lmRecord, c.lmValue1,
                                c.lmValue2, c.sLogName);
            }
          }
          // A module block after the first record block adds channels that were never offered: their values are
          // read past.
          values.resize(channels.size());
          while (HasChannelItem(*df)) {
            const double time = df->ReadDouble() + offset;
            df->ReadPayload(values.data(), static_cast<int>(channels.size() * sizeof(float)));
            if (!merged.AddRecord(time, values.data())) RaiseConcatError(ceTimeOverlap, i, FFiles);
          }
          break;
        }
        default:
          break;
      }
    }
  } catch (const EDataFileError&) {
    // An item or a record that runs past the end of its block.
    RaiseConcatError(ceDamaged, i, FFiles);
  }
  if (df->IsDamaged()) RaiseConcatError(ceDamaged, i, FFiles);
  df->Close();
  return names;
}

void TConcatThread::WriteOutputFile() {
  std::unique_ptr<TDataFile> out;
  try {
    out = TDataFile::CreateSave(FFiles[0]);
  } catch (const EDataFileError&) {
    RaiseConcatError(ceCannotOpen, 0, FFiles);
  }
  if (!FChannels->AnySample()) RaiseConcatError(ceNoData, 0, FFiles);
  try {
    WriteOutputBlocks(*out);
    // Only a complete file goes under the output name; until then an older file there stays as it was.
    out->Close();
  } catch (const EDataFileError& e) {
    RaiseWriteError(e, FFiles);
  }
}

void TConcatThread::WriteOutputBlocks(TDataFile& out) {
  TDataChannels& merged = *FChannels;
  const int count = merged.Count();
  out.NewBlock(cBLOCK_CREATOR);
  out.WriteString(ToWin1252(sOwnName));
  out.WriteWord(wOwnMajor);
  out.WriteWord(wOwnMinor);
  out.WriteBlock();

  out.NewBlock(cBLOCK_DEVICE);
  out.WriteString(ToWin1252(merged.sKeldaName));
  out.WriteString(ToWin1252(merged.sKeldaSN));
  out.WriteString(ToWin1252(merged.sKeldaRev));
  out.WriteBlock();

  out.NewBlock(cBLOCK_STARTTIME);
  out.WriteDouble(merged.dStartTime);
  out.WriteBlock();

  auto stringBlock = [&](uint16_t type, QString TDataChannel::*field) {
    out.NewBlock(type);
    for (int i = 0; i < count; ++i) out.WriteString(ToWin1252(merged.GetItem(i).*field));
    out.WriteBlock();
  };
  stringBlock(cBLOCK_MODUL, &TDataChannel::sModul);
  if (FViewerExt) stringBlock(cBLOCK_NAME, &TDataChannel::sLogName);
  stringBlock(cBLOCK_CHANNEL, &TDataChannel::sSensor);
  stringBlock(cBLOCK_UNIT, &TDataChannel::sUnit);

  out.NewBlock(cBLOCK_LIMITS);
  for (int i = 0; i < count; ++i) {
    const TDataChannel& c = merged.GetItem(i);
    out.WriteWord(c.lmAlarm);
    out.WriteWord(c.lmRecord);
    out.WriteSingle(c.lmValue1);
    out.WriteSingle(c.lmValue2);
  }
  out.WriteBlock();

  // The records: the inputs merged by time, each block closed once its payload exceeds 10000 bytes.
  merged.InitPointers();
  TRecordBlockWriter writer(out);
  std::vector<float> record(static_cast<size_t>(count));
  double time = 0;
  while (merged.NextRecord(time, record)) {
    if (writer.AddRecord(time, record)) {
      ++FProgress;
      Post(cMSG_BLOCK_WRITTEN, FProgress);
    }
    CheckTerminated();
  }
  const int before = writer.BlocksWritten();
  writer.Finish();
  if (writer.BlocksWritten() > before) {
    ++FProgress;
    Post(cMSG_BLOCK_WRITTEN, FProgress);
  }
}

}  // namespace tz8::concat
