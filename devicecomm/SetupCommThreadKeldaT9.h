#pragma once
// TSetupCommThread_KeldaT9: turns the command numbers of the device windows into request sequences on the shared
// device model CurrentKelda. Every command starts with two wake-ups, the identification (a device this build does
// not serve ends the command with code 30) and the serial number; then the command's guards and sequence run.
//
// Commands (guard 42: the connected logger must be the one read into the model; guard 7: no recording may wait or
// run):
//   1 read information          2 write the recording set-up and start it (7)      3 stop the recording
//   4 read the configuration (42, 7)             5 write the configuration (42, 7)
//   6 read the display block (42, 7)             7 write the display block (42 unless bFreeze, 7)
//  10 format the memory (42, 7)                 11 the guards alone (42, 7)
//  12 read the internal block (42)              13 write the internal block (42, 7)
//  14 live values (42)                          15 measure the tasks of TaskMask (42)
//  16 switch the logger off (7)                 17 rewrite the general block (7)
//  20 read the factory channel descriptions (7) 21 write them (7)
// Any other number ends with code 4.
#include <functional>
#include <span>

#include "CommThreadCrc8.h"
#include "KeldaProtocol.h"
#include "KeldaT9.h"

namespace tz8 {

// Command numbers.
constexpr int cCMD_READ_INFO = 1;
constexpr int cCMD_START_RECORD = 2;
constexpr int cCMD_STOP_RECORD = 3;
constexpr int cCMD_READ_CONFIG = 4;
constexpr int cCMD_WRITE_CONFIG = 5;
constexpr int cCMD_READ_DISPLAY = 6;
constexpr int cCMD_WRITE_DISPLAY = 7;
constexpr int cCMD_FORMAT = 10;
constexpr int cCMD_CHECK = 11;
constexpr int cCMD_READ_INTERNAL = 12;
constexpr int cCMD_WRITE_INTERNAL = 13;
constexpr int cCMD_LIVE_VALUES = 14;
constexpr int cCMD_MEASURE = 15;
constexpr int cCMD_SWITCH_OFF = 16;
constexpr int cCMD_REWRITE_GENERAL = 17;
constexpr int cCMD_READ_FACTORY = 20;
constexpr int cCMD_WRITE_FACTORY = 21;

// Erase requests of a format (pages 1023 down to 0).
constexpr int cFORMAT_UNITS = 1024;

class TSetupCommThread_KeldaT9 : public TCommThread {
  Q_OBJECT
 public:
  using TCommThread::TCommThread;

  uint16_t TaskMask = 0;  // command 15: the tasks to measure (bit i = task i)
  bool bFreeze = false;   // command 7: write the display set-up without the serial-number guard

  // The computer's current date-time (days since 1899-12-30); tests give a fixed clock. Set before Start.
  void SetNowFunction(std::function<double()> now) { FNow = std::move(now); }

  // Reads the channel mask, tasks, descriptions in force and limits of every enabled channel.
  void ReadChannels();

 protected:
  void CmdExecute() override;
  // Wake-ups, identification (code 30 for a device this build does not serve) and serial number into FSN.
  void Prologue();
  // The command's guards and sequence.
  void Dispatch(int iCmd);

  // One request with an 8-byte reply (retried until it succeeds); the reply bytes stay valid until the next one.
  std::span<const uint8_t> Ask(const TKeldaRequest& rq);
  // A request without reply.
  void Send(const TKeldaRequest& rq);
  TKelda& Kelda() const;
  double Now() const;

  bool IsSameDevice() const;
  bool IsRecordActive();
  void CheckSameDevice();    // guard 42
  void CheckNotRecording();  // guard 7

  // Reading (identification, status, clock, channels, recording set-up, live values).
  void ReadInfo(bool readClock);
  void ReadStatus();
  void ReadClock();
  void ReadDeviceSetup();
  void ReadLiveValues();
  void MeasureTasks();
  void ReadLiveRaw();

  // Recording.
  void WriteRecordSetup();
  void StartIfStartTimePassed();
  void StopRecording();
  void RestartDevice();

  // Configuration blocks.
  void ReadGeneralBlock(bool keepPowerDown);
  void WriteGeneralBlock();
  void ReadDisplayBlock();
  void WriteDisplayBlock();
  void ReadBaseInfo();
  void WriteBaseInfo();
  void ReadCalibration();
  void WriteCalibration();
  void ReadDispInfo();
  void WriteDispInfo();
  void WriteConfiguration();

  // Service data.
  void ReadDeviceInfo(bool allChannels);
  void WriteDeviceInfo();
  void ReadInternalBlock();
  void WriteInternalBlock();
  void WriteInternal();
  void ReadFactoryChannels();
  void WriteFactoryChannels();
  void FormatMemory();

  uint32_t FSN = 0;        // serial number of the connected logger
  uint32_t FLASTTIME = 0;  // tick count (ms) of the last live-value reading of this object

 private:
  void ReadTextsOfChannels(TRequestCode name, TRequestCode unit, TRequestCode gain, TRequestCode ofs,
                           TKeldaChannelInfo TKeldaChannel::*info, bool allChannels);
  void WriteInfoBlock(uint8_t block, uint8_t firstSub, TKeldaChannelInfo TKeldaChannel::*info);
  void WriteTextWords(TRequestCode code, int firstWord, const QByteArray& bytes);
  void ReadChannelMaskAndTasks();
  QByteArray ReadTextParts(int firstPart, int count);
  void EnterServiceMode();
  void LeaveServiceMode();

  std::function<double()> FNow;
};

}  // namespace tz8
