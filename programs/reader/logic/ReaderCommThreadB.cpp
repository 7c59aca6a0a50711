/*
 * Runs the reader's two logger commands on the command thread: CmdExecute dispatches READ INFO and
 * READ DATA and passes any other number to the set-up thread. READ INFO adds a new logger entry,
 * identifies the logger, may stop its recording, reads serial number and clock, builds the memory
 * model, finds the newest page and scans the records. READ DATA checks the serial, raises the
 * speed, reads the channel settings and decodes the selected pages. ReadPage is the page reader
 * for both the scan and the decoder, answering from RamPage, which ReadNewestPage fills and
 * CmdReadInfo clears, so READ DATA sees the page READ INFO saved.
 */
#include "ReaderCommThreadB.h"

#include "KeldaProtocol.h"
#include "Memory.h"
#include "Page.h"
#include "ProtocolClock.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>

namespace tz8::reader {

// Built-in German text; cTexts holds its English, German and French forms.
TResString rsAskStopRecord{"Die Datenaufzeichnung ist aktiv !\r\nSoll sie jetzt beendet werden ?"};

namespace {

// Each entry names the string it sets, then its English, German and French text; ReaderTexts
// copies this entry into the window block.
const TLanguageRes cTexts[] = {
    {&rsAskStopRecord, "Record is active!\r\nTerminate record?",
     "Die Datenaufzeichnung ist aktiv !\r\nSoll sie jetzt beendet werden ?",
     "L’enregistrement des données est actif !\r\nVoulez-vous vraiment annuler l’enregistrement de données en "
     "cours ?"},
};

// A clock difference of this many seconds or more counts as no valid clock.
constexpr double cMAX_CLOCK_DIFF = 100000;
// Pause after the stop command before the serial number and clock are read.
constexpr int cSTOP_RECORD_WAIT_MS = 1000;
// A RAM fill holds at least a page header and at most a page; any other fill is not used.
constexpr uint16_t cMIN_RAM_FILL = 8;

// The page the logger still fills in its RAM, saved by READ INFO for both commands: the status byte and the page's
// bytes, followed by four 0xFF bytes that end the page's data for the decoder.
struct TRamPageCache {
  // Set only when the second status check confirms the page; cleared at the start of each READ
  // INFO.
  bool bCached = false;
  // The page number the saved bytes stand for: the one after the page the logger reported as
  // current.
  uint16_t wPageNo = 0;
  std::array<uint8_t, cCOMBUFFER_SIZE> acBytes{};
  // Valid bytes in acBytes: the fill plus five (status byte, page bytes, four 0xFF).
  uint16_t wCount = 0;
};
// Lives outside the thread objects, so a READ DATA thread reads what the previous READ INFO thread
// saved.
TRamPageCache RamPage;

}  // namespace

std::span<const TLanguageRes> ReaderCommThreadTexts() { return cTexts; }

// FModuls is set before the base Start so the command finds the list when it runs.
void TReaderCommThread::Start(int iCmd, TModuls* Moduls) {
  FModuls = Moduls;
  TSetupCommThread_KeldaT9::Start(iCmd);
}

// The context is held as a QPointer, so a destroyed context makes AskStopRecord skip the question.
void TReaderCommThread::SetAskStopRecord(QObject* context, TAskStopRecordProc ask) {
  FAskContext = context;
  FAsk = std::move(ask);
}

void TReaderCommThread::CmdExecute() {
  switch (FiCmd) {
    case cCMD_READER_INFO:
      CmdReadInfo();
      break;
    case cCMD_READER_DATA:
      CmdReadData();
      break;
    default:
      TSetupCommThread_KeldaT9::CmdExecute();
      break;
  }
}

void TReaderCommThread::AddModulReport(const QString& text) {
  // Prefixes the number of loggers in the list, e.g. "M2: Add modul" while the second logger is
  // read.
  AddReport(QStringLiteral("M%1: %2").arg(FModuls ? FModuls->Count() : 0).arg(text));
}

void TReaderCommThread::AskStopRecord() {
  // Reset first: without a callback, with a vanished context or after a No, the recording keeps
  // running.
  FStopRecord = false;
  QObject* context = FAskContext.data();
  if (!FAsk || context == nullptr) return;
  const QString question = GetLanguageText(rsAskStopRecord);
  bool answer = false;
  // A blocking queued call into the calling thread itself would block forever, so the callback
  // runs directly there.
  if (context->thread() == QThread::currentThread())
    answer = FAsk(question);
  else  // the window answers in its own thread while this thread waits
    QMetaObject::invokeMethod(
        context, [&] { answer = FAsk(question); }, Qt::BlockingQueuedConnection);
  FStopRecord = answer;
}

uint32_t TReaderCommThread::ReadSerialNumber() {
  // The top bit is masked off, so the serial is at most 0x7FFFFFFF.
  return GetField(Ask(TKeldaRequest(cRQ_SERIAL)), cRPL_SERIAL) & 0x7FFFFFFF;
}

void TReaderCommThread::ReadClockDifference(TKelda& kelda) {
  // Defaults first: a failed clock reply leaves "no valid clock" with the maximum difference.
  kelda.VALID_DIFFTIME = false;
  kelda.DIFFTIME = int32_t(cMAX_CLOCK_DIFF);
  const double now = Now();
  double logger = 0;
  if (!GetClock(Ask(TKeldaRequest(cRQ_CLOCK)), logger)) return;
  // Both clocks are in days; times 86400 gives seconds, e.g. a logger 0.01 day behind gives +864
  // s.
  const double x = (now - logger) * 86400.0;
  if (std::fabs(x) < cMAX_CLOCK_DIFF) {
    // trunc rounds toward zero: -12.7 s becomes -12.
    kelda.DIFFTIME = static_cast<int32_t>(std::trunc(x));
    kelda.VALID_DIFFTIME = true;
  }
}

std::span<const uint8_t> TReaderCommThread::ReadPage(uint16_t txPageNo, uint16_t length) {
  // Every reply is requested as length + 2 bytes, so length may be at most two bytes short of the
  // buffer.
  if (size_t(length) + 2 > FacBuffer.size()) throw EKelda(0, QStringLiteral("Page request longer than the buffer"));
  if (RamPage.bCached && txPageNo == RamPage.wPageNo) {
    // The saved RAM page; what it does not hold reads as erased memory, never as an older reply.
    std::copy_n(RamPage.acBytes.begin(), RamPage.wCount, FacBuffer.begin());
    // Fills from wCount up to at least length + 1: wCount 205 and length 512 set bytes 205..512 to
    // 0xFF; a wCount above length + 1 fills nothing.
    std::fill(FacBuffer.begin() + RamPage.wCount, FacBuffer.begin() + std::max<size_t>(RamPage.wCount, length + 1u),
              uint8_t(0xFF));
  } else {
    // Flash read with page number and length each sent low byte first; the reply is length + 2
    // bytes.
    TxRx(cRQ_MEMORY_READ.Func, uint16_t(length + 2), cRQ_MEMORY_READ.Sub, cMEMORY_FLASH, uint8_t(txPageNo & 0xFF),
         uint8_t(txPageNo >> 8), uint8_t(length & 0xFF), uint8_t(length >> 8));
  }
  // Exactly length bytes from GetPointer(), whichever branch filled the buffer.
  return {GetPointer(), length};
}

uint16_t TReaderCommThread::ReadNewestPage(TModul& modul) {
  const uint16_t pageSize = modul.Memory()->GetPageSize();
  const uint16_t endPage = modul.Memory()->GetEndPage();
  auto status = Ask(TKeldaRequest(cRQ_REC_STATUS));
  const bool recording = (GetField(status, cRPL_REC_CTRL) & cREC_CTRL_RECORDING) != 0;
  const uint16_t current = GetField(status, cRPL_REC_PAGE);
  // The status counts the fill in twos: a field of 100 means 200 bytes.
  const uint32_t fill = uint32_t(GetField(status, cRPL_RAM_FILL)) * 2;
  // Without a recording the reported page is final and the RAM is not read.
  if (!recording) return current;

  // Only a fill from a page header up to a whole page can be a page: any other leaves the RAM page unread.
  if (fill >= cMIN_RAM_FILL && fill <= pageSize) {
    // RAM read of fill bytes from address 0; the reply is fill + 2 bytes.
    TxRx(cRQ_MEMORY_READ.Func, uint16_t(fill + 2), cRQ_MEMORY_READ.Sub, cMEMORY_RAM, 0, 0, uint8_t(fill & 0xFF),
         uint8_t(fill >> 8));
    // Keeps the status byte and the fill bytes: fill 200 copies 201 bytes, 0xFF goes to 201..204
    // and wCount becomes 205.
    std::copy_n(FacBuffer.begin(), fill + 1, RamPage.acBytes.begin());
    std::fill_n(RamPage.acBytes.begin() + fill + 1, 4, uint8_t(0xFF));
    RamPage.wCount = uint16_t(fill + 5);

    // Asked again: the RAM copy counts only if the logger neither stopped nor moved to another
    // page during the read.
    status = Ask(TKeldaRequest(cRQ_REC_STATUS));
    if ((GetField(status, cRPL_REC_CTRL) & cREC_CTRL_RECORDING) != 0 && GetField(status, cRPL_REC_PAGE) == current) {
      // Wraps past the end page: current 1023 with end page 1023 gives 0.
      const uint16_t newest = current + 1u > endPage ? 0 : uint16_t(current + 1);
      AddModulReport(QStringLiteral("Record active, RAM saved"));
      RamPage.bCached = true;
      RamPage.wPageNo = newest;
      return newest;
    }
    AddModulReport(QStringLiteral("Record inactive or page changed, no RAM used"));
    // Otherwise the page the logger reports now.
    return GetField(status, cRPL_REC_PAGE);
  }
  AddModulReport(QStringLiteral("Record inactive or page changed, no RAM used"));
  return current;
}

void TReaderCommThread::CmdReadInfo() {
  AddReport(QString());
  AddReport(QStringLiteral("**** READ INFO ****"));
  AddReport(QString());
  Progress(0);
  // Nothing has been sent yet, so a missing list ends the command before the logger is touched.
  if (FModuls == nullptr) throw EKelda(0, QStringLiteral("No list of loggers"));

  // The logger's entry exists before anything is asked of it.
  auto newModul = std::make_unique<TModul>();
  TKelda& kelda = *KeldaList.Add();
  newModul->SetKelda(&kelda);
  // If a later step throws, the wizard removes this entry again because Count then exceeds
  // LastValidCount.
  TModul& modul = FModuls->Add(std::move(newModul));

  const TIdent id = GetIdent(Ask(TKeldaRequest(cRQ_IDENT)));
  kelda.ID_CLASS = id.Class;
  kelda.ID_VER = id.Ver;
  kelda.ID_VER_PC = id.VerPC;
  AddModulReport(QStringLiteral("ID= %1.%2 %3").arg(kelda.ID_CLASS).arg(kelda.ID_VER).arg(kelda.ID_VER_PC));
  // An unsupported class or PC version ends the command with the entry already in the list.
  if (!IsSupportedDevice(kelda.ID_CLASS, kelda.ID_VER_PC)) throw EKelda(cERR_UNKNOWN_VERSION);

  const uint8_t recCtrl = GetField(Ask(TKeldaRequest(cRQ_REC_STATUS)), cRPL_REC_CTRL);
  // Both a waiting and a running recording raise the question.
  if (recCtrl & (cREC_CTRL_WAITING | cREC_CTRL_RECORDING)) {
    AskStopRecord();
    if (FStopRecord) {
      Ask(TKeldaRequest(cRQ_STOP));
      TProtocolClock::Sleep(cSTOP_RECORD_WAIT_MS);
    }
  }

  kelda.SN = ReadSerialNumber();
  ReadClockDifference(kelda);

  // The memory model is chosen by class and version; its end page sets the ring size.
  modul.SetMemory(GetMemoryClass(kelda.ID_CLASS, kelda.ID_VER, 1)(cMEMORY_END_PAGE));
  // READ INFO's progress runs over every page of the ring: end page 1023 gives 1024 pages.
  FnProgressPages = int64_t(modul.Memory()->GetEndPage()) + 1;
  FnProgress = 0;

  try {
    AddReport(QStringLiteral("MODUL: %1").arg(FModuls->Count()));
    // Cleared before the newest page is found, so no earlier logger's RAM page answers this
    // logger's reads.
    RamPage.bCached = false;
    const uint16_t newest = ReadNewestPage(modul);
    modul.SetLastPageNo(newest);
    AddModulReport(QStringLiteral("Actual page= %1").arg(newest));
    TScanContext context{*this, [this](const QString& line) { AddReport(line); },
                         [this](int percent) { Progress(percent); }, FnProgress, FnProgressPages};
    // The scan reads its pages through ReadPage of this thread.
    ScanRecords(modul, context);
    AddModulReport(QStringLiteral("Add modul"));
  } catch (...) {
    // Marks the failed logger in the report, then rethrows the error unchanged.
    AddModulReport(QStringLiteral("Modul error"));
    throw;
  }
  Progress(100);
}

void TReaderCommThread::CmdReadData() {
  AddReport(QString());
  AddReport(QStringLiteral("**** READ DATA ****"));
  AddReport(QString());
  Progress(0);
  // Without a logger from READ INFO there is nothing to read; the command ends without an error.
  if (FModuls == nullptr || FModuls->Count() == 0) return;
  // READ DATA works only on the last logger, the one the latest READ INFO added.
  TModul& modul = *FModuls->GetItem(FModuls->Count() - 1);
  TKelda& kelda = *modul.Kelda();

  const uint32_t serial = ReadSerialNumber();
  PostMessage(cMSG_SERIAL, serial);
  // Another logger on the line ends the command; its serial has already been posted for the audit
  // log.
  if (serial != kelda.SN) throw EKelda(cERR_OTHER_SERIAL);

  const uint8_t speed = GetField(Ask(TKeldaRequest(cRQ_SPEED_INDEX)), cRPL_SPEED_INDEX);
  PostMessage(cMSG_SERIAL, serial);
  // The speed index comes from the logger; the base-speed switch keeps the line at 9600 baud.
  if (!bBaseSpeed) SetSpeed(speed);

  // The global current logger is set before the channel settings are read.
  CurrentKelda = &kelda;
  ReadChannels();

  FnProgressPages = 0;
  for (int i = 0; i < modul.Count(); ++i)
    if (modul.GetItem(i)->Selected()) FnProgressPages += std::max(0, modul.GetPageCount(i));
  FnProgress = 0;

  ReadRecordPages(modul);

  // The logger returns to 9600 baud: sent once, without reply and without retry.
  _TxRx(cRQ_SPEED.Func, false, 0, cRQ_SPEED.Sub, 0, 0, 0, 0, 0);
  Progress(100);
}

void TReaderCommThread::ReadRecordPages(TModul& modul) {
  // -1 makes the first page always post.
  int lastProgress = -1;
  reader::ReadRecordPages(modul, *this, [&](bool firstOfRecord) {
    ++FnProgress;
    const int progress = PercentOf(FnProgress, FnProgressPages);
    // Posts on each new percent and on each record's first page, not on every page.
    if (firstOfRecord || progress != lastProgress) {
      Progress(progress);
      lastProgress = progress;
    }
  });
}

}  // namespace tz8::reader
