#include "CutterThread.h"

#include <QCoreApplication>
#include <cmath>
#include <stdexcept>

#include "CutterTexts.h"
#include "DataBlocks.h"
#include "Files.h"
#include "KeldaRegSettings.h"
#include "MseSettings.h"
#include "ProgramNames.h"
#include "Win1252.h"
#include "WinTools.h"
#include "WorkerThread.h"

namespace tz8::cutter {

namespace {

constexpr double cSECONDS_PER_DAY = 24.0 * 60.0 * 60.0;

bool IsWriteError(const EDataFileError& e) {
  return e.Kind() == EDataFileError::TKind::Write || e.Kind() == EDataFileError::TKind::BlockTooLong;
}

}  // namespace

double TTimeWindow::Micro(double seconds) { return std::round(seconds * 1e6); }

TCutterSetup TCutterSetup::Current() {
  TCutterSetup s;
  s.bInternalMode = InternalMode();
  if (!RegGeneral.sRegTemplateExt.isEmpty()) s.sTemplateExt = RegGeneral.sRegTemplateExt;
  s.sTemplateFile = RegGeneral.sRegTemplateFile;
  s.sOwnName = GetSuiteExeName(TSuiteProgram::Cutter);
  const QString self = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  s.sOwnVersion = GetVersionString(self);
  s.OwnVersion = GetFileVersionMajorMinor(self);
  return s;
}

int GetXType(const QString& sInpFile, const TCutterSetup& setup) {
  QString settingsFile = ReplaceFileExt(sInpFile, setup.sTemplateExt);
  if (!IsExistingFile(settingsFile)) settingsFile = setup.sTemplateFile;
  if (settingsFile.isEmpty() || !IsExistingFile(settingsFile)) return 0;
  TMseSettings mse;
  mse.OpenFile(settingsFile);
  const int x = mse.Axes[0].nXType.Value;
  return x == 1 || x == 2 ? x : 0;
}

TCutterThread* TCutterThread::Create(std::shared_ptr<TAnswerLink> AnswerLink, const TCutJob& job,
                                     const TCutterSetup& setup) {
  auto* thread = new TCutterThread(std::move(AnswerLink), job, setup);
  SetThreadFreeOnTerminate(*thread, true);
  thread->start();
  return thread;
}

TCutterThread::TCutterThread(std::shared_ptr<TAnswerLink> AnswerLink, const TCutJob& job, const TCutterSetup& setup)
    : FAnswerLink(std::move(AnswerLink)), FJob(job), FSetup(setup), FInfo(std::make_shared<TFileInfo>()) {}

TCutterThread::~TCutterThread() {
  if (isRunning()) {
    FTerminated = true;
    wait();
  }
}

void TCutterThread::run() {
  RunThreadBody([this] { Execute(); });
}

void TCutterThread::Answer(uint32_t index, const QString& text) {
  if (FAnswerLink) FAnswerLink->Call(index, text);
}

uint32_t TCutterThread::Execute() {
  FResult = cRESULT_NONE;
  FValueCount = 0;
  if (FJob.Mode == cmOnlyRead)
    ReadFileInfo();
  else
    CutFile();
  Answer(FResult, QString());
  return FResult;
}

// Opens the input: null after answering 1002 when it cannot be opened, and null without a word when it is no data
// file (the result stays 1000).
std::unique_ptr<TDataFile> TCutterThread::OpenInput() {
  std::unique_ptr<TDataFile> df;
  try {
    df = TDataFile::CreateLoad(FJob.sInpFile);
  } catch (...) {
    Answer(0, FormatText(rsInputFailed, FJob.sInpFile));
    FResult = cRESULT_INPUT_FAILED;
    return nullptr;
  }
  if (!df->IsLoadOk(FSetup.bInternalMode)) return nullptr;
  return df;
}

// ---- read pass --------------------------------------------------------------------------------------------------

void TCutterThread::ReadFileInfo() {
  *FInfo = TFileInfo();
  std::unique_ptr<TDataFile> df = OpenInput();
  if (!df) return;
  TFileInfo& info = *FInfo;
  info.XType = GetXType(FJob.sInpFile, FSetup);

  bool aborted = false, failed = false, anyRecord = false;
  int channelCount = 0;  // the names of block 6: the values of each record
  TChannelCountCheck modulFirst;
  try {
    for (int nBlock = 1; df->ReadBlock(); ++nBlock) {
      if (FTerminated) {
        aborted = true;
        break;
      }
      Answer(0, FormatText(rsBlockRead, QString::number(nBlock)));
      // Records before any module block cannot be taken apart: the input is damaged.
      if (!modulFirst.Block(df->BlockType())) {
        failed = true;
        break;
      }
      switch (df->BlockType()) {
        case cBLOCK_STARTTIME:
          info.StartTime = cDATE_2000 + df->ReadDouble();
          break;
        case cBLOCK_MODUL:
          while (HasChannelItem(*df)) info.Rows.push_back(QStringList{FromWin1252(df->ReadString())});
          break;
        case cBLOCK_CHANNEL:
        case cBLOCK_UNIT: {
          size_t n = 0;
          for (; HasChannelItem(*df); ++n) {
            const QString text = FromWin1252(df->ReadString());
            if (n < info.Rows.size()) info.Rows[n] << text;
          }
          if (df->BlockType() == cBLOCK_CHANNEL) channelCount = static_cast<int>(n);
          break;
        }
        case cBLOCK_DATA: {
          FValues.resize(static_cast<size_t>(channelCount));
          while (HasChannelItem(*df)) {
            const double t = df->ReadDouble();
            if (!CheckFileTime(nBlock, t, false)) break;  // the rest of this block is not read
            const double seconds = t * cSECONDS_PER_DAY;
            if (!anyRecord) {
              info.FirstTime = info.LastTime = seconds;
              anyRecord = true;
            } else {
              if (seconds < info.FirstTime) info.FirstTime = seconds;
              if (seconds > info.LastTime) info.LastTime = seconds;
            }
            df->ReadPayload(FValues.data(), channelCount * 4);
            FValueCount += static_cast<uint64_t>(channelCount);
          }
          break;
        }
        default:
          break;
      }
    }
    // A damaged or cut-off input is a failure, never a shorter success.
    if (!aborted && !failed && df->IsDamaged()) failed = true;
  } catch (...) {
    failed = true;
  }
  df->Close();
  if (aborted) {
    Answer(0, GetLanguageText(rsAborted));
    FResult = cRESULT_ABORTED;
  } else if (failed) {
    Answer(0, GetLanguageText(rsFailed));
  } else {
    FResult = cRESULT_READ;
    Answer(0, FormatText(rsValuesRead, QString::number(FValueCount)));
  }
}

// ---- cut pass ---------------------------------------------------------------------------------------------------

void TCutterThread::CutFile() {
  // Nothing is written while the output (or the file the result is handed to) names the input, however spelled.
  if (IsSameFile(FJob.sInpFile, FJob.sOutFile) ||
      (!FJob.sHandOverFile.isEmpty() && IsSameFile(FJob.sInpFile, FJob.sHandOverFile))) {
    Answer(0, GetLanguageText(rsSameFiles));
    FResult = cRESULT_SAME_FILE;
    return;
  }
  std::unique_ptr<TDataFile> in = OpenInput();
  if (!in) return;
  std::unique_ptr<TDataFile> out;
  try {
    out = TDataFile::CreateSave(FJob.sOutFile);
  } catch (...) {
    in->Close();
    Answer(0, FormatText(rsOutputFailed, FJob.sOutFile));
    FResult = cRESULT_OUTPUT_FAILED;
    return;
  }

  FFlags = FJob.Selection.value_or(TChannelFlags());
  SelectionChanged();
  bool aborted = false, failed = false, writeFailed = false;
  TChannelCountCheck modulFirst;
  try {
    for (int nBlock = 1; in->ReadBlock(); ++nBlock) {
      if (FTerminated) {
        aborted = true;
        break;
      }
      Answer(0, FormatText(rsBlockRead, QString::number(nBlock)));
      // Records before any module block cannot be taken apart: the input is damaged and nothing is written.
      if (!modulFirst.Block(in->BlockType())) {
        failed = true;
        break;
      }
      CutBlock(*in, *out, nBlock);
    }
    if (!aborted && !failed && in->IsDamaged()) failed = true;
  } catch (const EDataFileError& e) {
    (IsWriteError(e) ? writeFailed : failed) = true;
  } catch (...) {
    failed = true;
  }
  in->Close();
  // Only a complete cut is put in place. A run that fails (a damaged input, a failed write) or is stopped discards
  // what it wrote: nothing appears under the output name, and an old file of that name stays as it was.
  if (!writeFailed && !failed && !aborted) {
    try {
      out->Close();
    } catch (...) {
      writeFailed = true;
    }
  }
  out.reset();
  if (writeFailed) {
    Answer(0, FormatText(rsOutputFailed, FJob.sOutFile));
    FResult = cRESULT_OUTPUT_FAILED;
  } else if (failed) {
    Answer(0, GetLanguageText(rsFailed));
    FResult = cRESULT_NONE;
  } else if (aborted) {
    Answer(0, GetLanguageText(rsAborted));
    FResult = cRESULT_ABORTED;
  } else {
    FResult = cRESULT_CUT;
    Answer(0, FormatText(rsValuesCut, QString::number(FValueCount)));
  }
}

void TCutterThread::SelectionChanged() {
  FSelected.clear();
  for (size_t i = 0; i < FFlags.size(); ++i)
    if (FFlags[i]) FSelected.push_back(static_cast<int>(i));
  FValues.resize(FFlags.size());
}

void TCutterThread::CutBlock(TDataFile& in, TDataFile& out, int nBlock) {
  const uint16_t type = in.BlockType();
  switch (type) {
    case cBLOCK_CREATOR: {
      const QByteArray name = ToWin1252(FSetup.sOwnName);
      out.NewBlock(cBLOCK_CREATOR2);
      out.WriteString(name);
      out.WriteString(ToWin1252(FSetup.sOwnVersion));
      out.WriteBlock();
      out.NewBlock(cBLOCK_CREATOR);
      out.WriteString(name);
      out.WriteWord(static_cast<uint16_t>(FSetup.OwnVersion >> 16));
      out.WriteWord(static_cast<uint16_t>(FSetup.OwnVersion & 0xFFFF));
      out.WriteBlock();
      return;
    }
    case cBLOCK_STARTTIME:
      out.CopyBlock(in);
      out.WriteBlock();
      return;
    case cBLOCK_MODUL:
      out.NewBlock(type);
      if (!FJob.Selection) {
        while (HasChannelItem(in)) {
          out.WriteString(in.ReadString());
          FFlags.push_back(1);
        }
        SelectionChanged();
      } else {
        for (uint8_t flag : FFlags) {
          const QByteArray s = in.ReadString();
          if (flag) out.WriteString(s);
        }
        // A channel list of another length than the file's channels (a wrong count on the command line) would
        // read every record row out of step and write values under the wrong channels: such a cut fails. A list
        // that is too long already fails on the missing module names.
        if (HasChannelItem(in)) throw std::runtime_error("the channel count does not match the input");
      }
      out.WriteBlock();
      return;
    case cBLOCK_SN:
      out.NewBlock(type);
      for (uint8_t flag : FFlags) {
        const int32_t sn = in.ReadLongint();
        if (flag) out.WriteLongint(sn);
      }
      out.WriteBlock();
      return;
    case cBLOCK_ID:
      out.NewBlock(type);
      for (uint8_t flag : FFlags) {
        const uint16_t cls = in.ReadWord();
        const uint16_t version = in.ReadWord();
        if (flag) {
          out.WriteWord(cls);
          out.WriteWord(version);
        }
      }
      out.WriteBlock();
      return;
    case cBLOCK_CHANNEL:
    case cBLOCK_UNIT:
    case cBLOCK_NAME:
      out.NewBlock(type);
      for (uint8_t flag : FFlags) {
        const QByteArray s = in.ReadString();
        if (flag) out.WriteString(s);
      }
      out.WriteBlock();
      return;
    case cBLOCK_LIMITS:
      out.NewBlock(type);
      for (uint8_t flag : FFlags) {
        if (!HasChannelItem(in)) break;
        const uint16_t alarm = in.ReadWord();
        const uint16_t record = in.ReadWord();
        const float limit1 = in.ReadSingle();
        const float limit2 = in.ReadSingle();
        if (flag) {
          out.WriteWord(alarm);
          out.WriteWord(record);
          out.WriteSingle(limit1);
          out.WriteSingle(limit2);
        }
      }
      out.WriteBlock();
      return;
    case cBLOCK_DATA:
      CutRecords(in, out, nBlock);
      return;
    default:
      return;  // every other block is dropped
  }
}

void TCutterThread::CutRecords(TDataFile& in, TDataFile& out, int nBlock) {
  const TTimeWindow window(FJob.FirstTime, FJob.LastTime);
  const int count = static_cast<int>(FFlags.size());
  const bool all = FSelected.size() == FFlags.size();
  float* values = FValues.data();
  out.NewBlock(cBLOCK_DATA);
  while (HasChannelItem(in)) {
    const double t = in.ReadDouble();
    if (!CheckFileTime(nBlock, t, false)) break;  // an implausible time ends this block, without a message
    in.ReadPayload(values, count * 4);
    if (!window.Contains(t * cSECONDS_PER_DAY)) continue;
    // A row is kept when at least one selected channel has a real value (no-values and gaps do not count).
    bool any = false;
    for (int i : FSelected) {
      if (!IsNoValue(values[i])) {
        any = true;
        break;
      }
    }
    if (!any) continue;
    out.WriteDouble(t);
    if (all) {
      out.AppendPayload(values, count * 4);
    } else {
      for (int i : FSelected) out.WriteSingle(values[i]);
    }
    FValueCount += FSelected.size();
  }
  out.WriteBlock();  // nothing is written for an empty block
}

}  // namespace tz8::cutter
