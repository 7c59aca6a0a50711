#pragma once
// TReaderCommThread: the memory reader's device command thread. The window starts one thread object per command:
//   command 1, READ INFO: identifies the logger, settles a running recording with the user, reads the serial
//     number, the clock and the memory pointers, saves the page the logger still fills in RAM and scans the ring
//     for recordings (a new TModul at the end of the window's TModuls);
//   command 2, READ DATA: checks that the same logger is still connected, raises the line speed to the logger's
//     own speed index, reads the channel settings and reads and decodes the pages of every selected recording of
//     the last TModul, then sends the logger back to 9600 baud.
// Any other command number goes to the set-up command thread. Progress arrives as cMSG_PROGRESS (percent) and the
// serial number read by READ DATA as cMSG_SERIAL; report lines go to the window's report callback.
//
// The RAM page saved by READ INFO is kept between the two thread objects (module state) and stands in for the
// newest page in the page reads of both commands; a new READ INFO clears it.
#include "Language.h"
#include "Modul.h"
#include "RecordScan.h"
#include "SetupCommThreadKeldaT9.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <span>

namespace tz8::reader {

constexpr int cCMD_READER_INFO = 1;
constexpr int cCMD_READER_DATA = 2;

// "Record is active!\r\nTerminate record?" (the question of READ INFO when the logger is recording).
extern TResString rsAskStopRecord;
// The texts of this module for the program's language table.
std::span<const TLanguageRes> ReaderCommThreadTexts();

// Asks the user whether to stop a running recording; true for Yes. Runs in the window's thread.
using TAskStopRecordProc = std::function<bool(const QString& question)>;

class TReaderCommThread : public TSetupCommThread_KeldaT9, public TPageReader {
  Q_OBJECT
 public:
  using TSetupCommThread_KeldaT9::TSetupCommThread_KeldaT9;

  // Stores the window's list of loggers (not owned), then runs the command.
  void Start(int iCmd, TModuls* Moduls);
  using TSetupCommThread_KeldaT9::Start;

  // The question about a running recording: ask is called in context's thread while this thread waits. Without
  // one, a running recording is left running.
  void SetAskStopRecord(QObject* context, TAskStopRecordProc ask);

  // READ DATA stays at 9600 baud (the window's base-speed switch); set before Start.
  bool bBaseSpeed = false;

  // One page or page header: the saved RAM page when pageNo is its number, else a page request. Exactly length
  // bytes; valid until the next request.
  std::span<const uint8_t> ReadPage(uint16_t txPageNo, uint16_t length) override;

  int64_t ProgressPages() const { return FnProgressPages; }

 protected:
  void CmdExecute() override;

 private:
  void CmdReadInfo();
  void CmdReadData();
  void ReadRecordPages(TModul& modul);
  void AskStopRecord();
  void AddModulReport(const QString& text);
  void Progress(int percent) { PostMessage(cMSG_PROGRESS, percent); }
  uint32_t ReadSerialNumber();
  // The logger's clock against the computer's: DIFFTIME and VALID_DIFFTIME of the model.
  void ReadClockDifference(TKelda& kelda);
  // READ INFO: the newest page, using the RAM page while a recording runs and the page stays the same.
  uint16_t ReadNewestPage(TModul& modul);

  TModuls* FModuls = nullptr;
  int64_t FnProgressPages = 0;  // pages the current command visits (the divisor of its progress)
  int64_t FnProgress = 0;       // pages visited so far
  bool FStopRecord = false;     // the user's answer to the stop-recording question

  QPointer<QObject> FAskContext;
  TAskStopRecordProc FAsk;
};

}  // namespace tz8::reader
