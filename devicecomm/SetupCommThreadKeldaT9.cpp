/*
 * Runs the set-up commands against one logger over the request/reply protocol and keeps
 * CurrentKelda in step with it. CmdExecute always runs Prologue first, which wakes the logger,
 * reads its identity, rejects unsupported class and version pairs and stores the connected serial
 * in FSN; Dispatch then runs the chosen command's sequence of reads and writes. Every exchange
 * except the restart goes through Ask, which returns a view of the first eight bytes of FacBuffer
 * rather than a copy. Configuration writes are framed by guarded begin and end block requests,
 * service data also needs service mode, and most writing commands end with RestartDevice, which
 * marks the model bNEW so the next ReadInfo rereads everything.
 */
#include "SetupCommThreadKeldaT9.h"

#include <chrono>
#include <cmath>

#include "KeldaDateTime.h"
#include "ProtocolClock.h"

namespace tz8 {

namespace {
// Pause after a measure request before the raw values are read; it runs on the protocol clock, so
// tests can shrink it.
constexpr int cWAIT_MEASURE_MS = 1000;
constexpr int cWAIT_RESTART_MS = 1000;
constexpr int cWAIT_STOP_MS = 500;
// Pause after the restart in StartIfStartTimePassed before REC_CTRL is read back.
constexpr int cWAIT_START_MS = 200;
constexpr int cWAIT_FORMAT_MS = 10;
// Formatting polls each unit up to cFORMAT_POLLS times with this pause after each negative poll,
// so one unit gets about 20 × 100 ms = 2 s of waiting before cERR_FORMAT.
constexpr int cWAIT_FORMAT_POLL_MS = 100;
constexpr int cFORMAT_POLLS = 20;
// Live values read within this many milliseconds of the previous reading count as fresh, and
// ReadLiveValues then skips its measure-and-wait step.
constexpr uint32_t cLIVE_FRESH_MS = 2000;
// Task mask of the measure request that ReadLiveValues sends.
constexpr uint16_t cLIVE_TASKS = 0x00FF;
// A clock difference of ten days or more is not believed.
constexpr double cMAX_DIFFTIME_S = 864000;
// Timers asked for their task masks, in the order that decides a task's timer (timer 5 is not asked).
constexpr uint8_t cMaskTimers[] = {0, 1, 2, 3, 4, 6, 7};

// Milliseconds since the system started, as a 32-bit tick count.
uint32_t TickCount() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  // The cast keeps the low 32 bits, so the count wraps after 2^32 ms, about 49.7 days.
  return static_cast<uint32_t>(ms.count());
}

QByteArray ReplyText(std::span<const uint8_t> reply, TTextField f) { return GetField(reply, f); }

// No copy is made: the view is valid only while b lives unchanged. Callers pass temporaries, which
// live to the end of the full expression, so the view lasts through the Ask it feeds.
std::span<const uint8_t> AsSpan(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size())};
}

// A name or unit padded with six blanks, three characters from position first (0 or 3).
QByteArray Half(const QString& text, int first) { return TextToBytes(text, cCHANNEL_TEXT_LEN).mid(first, 3); }

// The raw value of a limit. A limit beyond what the channel can measure is held at the end of the raw range: kept
// to its low 16 bits it would turn into a limit on the other side of the range.
int16_t LimitRaw(float value, float gain, float ofs) {
  // Computed in double so the range test sees the true quotient: value 500, ofs 0, gain 0.01 gives
  // 50000, above 32767, so the raw limit becomes INT16_MAX instead of the low 16 bits of 50000,
  // which are -15536.
  const double q = (static_cast<double>(value) - ofs) / static_cast<double>(gain);
  // A zero gain or a NaN value gives no finite quotient; such cases skip the clamp and go to
  // CalcInvValue.
  if (std::isfinite(q)) {
    // Uses the current rounding mode, so within range the result agrees with CalcInvValue's
    // rounding to nearest, halves to even.
    const double r = std::nearbyint(q);
    if (r > INT16_MAX) return INT16_MAX;
    if (r < INT16_MIN) return INT16_MIN;
  }
  return TKelda::CalcInvValue(value, gain, ofs);
}
}  // namespace

// ---- plumbing -------------------------------------------------------------------------------------------------

std::span<const uint8_t> TSetupCommThread_KeldaT9::Ask(const TKeldaRequest& rq) {
  const auto& b = rq.B;
  // The request's seven bytes go out through TxRx8; the reply is read in place from FacBuffer.
  TxRx8(b[0], b[1], b[2], b[3], b[4], b[5], b[6]);
  return {FacBuffer.data(), 8};
}

void TSetupCommThread_KeldaT9::Send(const TKeldaRequest& rq) {
  const auto& b = rq.B;
  // Sent through TxRx with 0 in its second position; RestartDevice sends this way rather than
  // through Ask.
  TxRx(b[0], 0, b[1], b[2], b[3], b[4], b[5], b[6]);
}

TKelda& TSetupCommThread_KeldaT9::Kelda() const {
  // Every step works on CurrentKelda; Prologue fetches it before the first wake-up, so a missing
  // model fails before any request goes out.
  if (!CurrentKelda) throw EKelda(0, QStringLiteral("No device model"));
  return *CurrentKelda;
}

// FNow, when set, replaces DateTimeNow; the clock write, the start-time test and DIFFTIME all use
// this value.
double TSetupCommThread_KeldaT9::Now() const { return FNow ? FNow() : DateTimeNow(); }

// FSN is the serial Prologue read from the connected logger, so this tells whether the model
// describes that logger.
bool TSetupCommThread_KeldaT9::IsSameDevice() const { return Kelda().SN == FSN; }

bool TSetupCommThread_KeldaT9::IsRecordActive() {
  const auto r = Ask(TKeldaRequest(cRQ_REC_STATUS));
  // Either bit counts: a logger waiting for its start is treated like one that records.
  return (GetField(r, cRPL_REC_CTRL) & (cREC_CTRL_WAITING | cREC_CTRL_RECORDING)) != 0;
}

void TSetupCommThread_KeldaT9::CheckSameDevice() {
  if (!IsSameDevice()) throw EKelda(cERR_OTHER_SERIAL);
}

void TSetupCommThread_KeldaT9::CheckNotRecording() {
  if (IsRecordActive()) throw EKelda(cERR_RECORD_ACTIVE);
}

// ---- prologue and dispatch ------------------------------------------------------------------------------------

void TSetupCommThread_KeldaT9::CmdExecute() {
  Prologue();
  // Dispatch's serial checks compare against the FSN that Prologue has just stored, so the order
  // matters.
  Dispatch(FiCmd);
}

void TSetupCommThread_KeldaT9::Prologue() {
  TKelda& k = Kelda();
  WakeUp();
  WakeUp();
  const TIdent id = GetIdent(Ask(TKeldaRequest(cRQ_IDENT)));
  k.ID_CLASS = id.Class;
  k.ID_VER = id.Ver;
  k.ID_VER_PC = id.VerPC;
  // The identity is stored before the test, so the model shows what was found even when the
  // command ends with cERR_UNKNOWN_VERSION.
  if (!IsSupportedDevice(k.ID_CLASS, k.ID_VER_PC)) throw EKelda(cERR_UNKNOWN_VERSION);
  // In this file the model's SN is set from FSN by ReadDeviceSetup and ReadFactoryChannels.
  FSN = GetField(Ask(TKeldaRequest(cRQ_SERIAL)), cRPL_SERIAL);
}

void TSetupCommThread_KeldaT9::Dispatch(int iCmd) {
  TKelda& k = Kelda();
  switch (iCmd) {
    case cCMD_READ_INFO:
      // bNEW stays set after ReadDeviceSetup copies FSN into SN, so ReadLiveValues still measures
      // and waits before its first reading from this logger.
      if (k.SN != FSN) k.bNEW = true;
      ReadInfo(false);
      break;
    case cCMD_START_RECORD:
      // No serial check: the model's set-up may be copied to another logger, and WriteRecordSetup
      // then converts the limits with that logger's own scaling; ReadInfo(true) afterwards also
      // reads the clock back.
      CheckNotRecording();
      WriteRecordSetup();
      StartIfStartTimePassed();
      ReadInfo(true);
      break;
    case cCMD_STOP_RECORD:
      // Stops without any check, then rereads status and live values.
      StopRecording();
      ReadInfo(false);
      break;
    case cCMD_READ_CONFIG:
      // The channel mask is not read here; the per-channel reads rely on bEnabled from an earlier
      // reading, and CheckSameDevice ties that reading to this logger.
      CheckSameDevice();
      CheckNotRecording();
      ReadDeviceInfo(false);
      ReadGeneralBlock(false);
      ReadBaseInfo();
      ReadCalibration();
      ReadDispInfo();
      break;
    case cCMD_WRITE_CONFIG:
      CheckSameDevice();
      CheckNotRecording();
      WriteConfiguration();
      break;
    case cCMD_READ_DISPLAY:
      CheckSameDevice();
      CheckNotRecording();
      ReadDisplayBlock();
      break;
    case cCMD_WRITE_DISPLAY:
      // With bFreeze set, the display block may be written to a logger whose serial differs from
      // the model's.
      if (!bFreeze) CheckSameDevice();
      CheckNotRecording();
      WriteDisplayBlock();
      // RestartDevice also marks the model bNEW.
      RestartDevice();
      break;
    case cCMD_FORMAT:
      CheckSameDevice();
      CheckNotRecording();
      FormatMemory();
      break;
    case cCMD_CHECK:
      CheckSameDevice();
      CheckNotRecording();
      break;
    case cCMD_READ_INTERNAL:
      CheckSameDevice();
      ReadInternalBlock();
      break;
    case cCMD_WRITE_INTERNAL:
      CheckSameDevice();
      CheckNotRecording();
      WriteInternal();
      break;
    case cCMD_LIVE_VALUES:
      CheckSameDevice();
      ReadLiveValues();
      break;
    case cCMD_MEASURE:
      CheckSameDevice();
      // The tasks measured are those in the TaskMask member.
      MeasureTasks();
      break;
    case cCMD_SWITCH_OFF:
      CheckNotRecording();
      // The reply is not used.
      Ask(TKeldaRequest(cRQ_SWITCH_OFF));
      break;
    case cCMD_REWRITE_GENERAL:
      CheckNotRecording();
      // The set-up and general block are reread first, so what is written back carries the
      // logger's own name, calibration texts and ADC pre-time; ReadGeneralBlock(true) keeps only
      // the model's power-down choice over the logger's.
      ReadDeviceSetup();
      ReadGeneralBlock(true);
      WriteGeneralBlock();
      RestartDevice();
      break;
    case cCMD_READ_FACTORY:
      CheckNotRecording();
      ReadGeneralBlock(false);
      // Factory descriptions are read for every channel, enabled or not.
      ReadFactoryChannels();
      break;
    case cCMD_WRITE_FACTORY:
      CheckNotRecording();
      // The model's factory descriptions of all channels are written, then the logger restarts.
      WriteFactoryChannels();
      break;
    default:
      // Any other command goes to the base class.
      TCommThread::CmdExecute();  // unknown command
  }
}

// ---- reading --------------------------------------------------------------------------------------------------

void TSetupCommThread_KeldaT9::ReadInfo(bool readClock) {
  TKelda& k = Kelda();
  ReadStatus();
  // Full reread when the model is stale or belongs to another logger; otherwise only the clock,
  // and only when asked.
  if (k.bNEW || !IsSameDevice()) {
    // The recording set-up first: the clock step reads the start and stop times only for the modes that have
    // them, and those modes belong to this logger, not to the one read before.
    ReadChannels();
    // Also copies FSN into the model's SN, so from here on IsSameDevice holds.
    ReadDeviceSetup();
    ReadClock();
  } else if (readClock) {
    ReadClock();
  }
  // Live values are read on every path.
  ReadLiveValues();
}

void TSetupCommThread_KeldaT9::ReadStatus() {
  TKelda& k = Kelda();
  k.STATE = GetField(Ask(TKeldaRequest(cRQ_STATE)), cRPL_STATE);
  auto r = Ask(TKeldaRequest(cRQ_REC_STATUS));
  k.REC_CTRL = GetField(r, cRPL_REC_CTRL);
  k.REC_PAGE = GetField(r, cRPL_REC_PAGE);
  r = Ask(TKeldaRequest(cRQ_PAGE_RANGE));
  k.START_PAGE = GetField(r, cRPL_START_PAGE);
  k.STOP_PAGE = GetField(r, cRPL_STOP_PAGE);
}

void TSetupCommThread_KeldaT9::ReadClock() {
  TKelda& k = Kelda();
  const double T = Now();
  // Cleared first: a failed or unbelievable clock reading leaves DIFFTIME at its old value but
  // marked invalid.
  k.VALID_DIFFTIME = false;
  double D = T;
  if (GetClock(Ask(TKeldaRequest(cRQ_CLOCK)), D)) {
    // Days to seconds: PC 10:00:05 and logger 10:00:00 give 5 s, positive when the logger is
    // behind the PC.
    const double x = (T - D) * 86400.0;
    if (std::fabs(x) < cMAX_DIFFTIME_S) {
      // trunc cuts toward zero: 5.9 s gives 5 and -5.9 s gives -5.
      k.DIFFTIME = static_cast<int32_t>(std::trunc(x));
      k.VALID_DIFFTIME = true;
    }
  } else {
    // Set back to the PC time, so after a failed clock request the start and stop times below
    // become now.
    D = T;
  }
  // Stored times are asked for only from an active logger in the matching mode; otherwise the time
  // shown is the logger's clock or the PC time, e.g. a button start gives REC_STARTTIME = D.
  const bool active = (k.STATE & cSTATE_INACTIVE) == 0;
  double v = 0;
  if (k.REC_STARTMODE == cSTART_AT_TIME && active && GetMinuteTime(Ask(TKeldaRequest(cRQ_START_TIME)), v))
    k.REC_STARTTIME = v;
  else
    k.REC_STARTTIME = D;
  if (k.REC_STOPMODE == cSTOP_AT_TIME && active && GetMinuteTime(Ask(TKeldaRequest(cRQ_STOP_TIME)), v))
    k.REC_STOPTIME = v;
  else
    k.REC_STOPTIME = D;
}

void TSetupCommThread_KeldaT9::ReadChannelMaskAndTasks() {
  TKelda& k = Kelda();
  k.CHANNEL_MASK = GetField(Ask(TKeldaRequest(cRQ_CHANNEL_MASK)), cRPL_CHANNEL_MASK);
  for (int ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    auto& c = k.CHANNELS[ch];
    // Bit ch of the mask: mask 0x0005 enables channels 0 and 2 only. A disabled channel keeps its
    // old task and option.
    c.bEnabled = (k.CHANNEL_MASK >> ch) & 1;
    if (!c.bEnabled) continue;
    const auto r = Ask(TKeldaRequest(cRQ_CHANNEL_TASK).Set(cFLD_CHANNEL, static_cast<uint8_t>(ch)));
    c.nTask = GetField(r, cRPL_TASK);
    c.DeviceInfo.nOption = GetField(r, cRPL_DEVICE_OPTION);
  }
}

void TSetupCommThread_KeldaT9::ReadChannels() {
  TKelda& k = Kelda();
  ReadChannelMaskAndTasks();
  auto r = Ask(TKeldaRequest(cRQ_LIMIT_MASK));
  // A channel has limits when either of the two mask fields has its bit.
  k.LIMIT_MASK = GetField(r, cRPL_LIMIT_MASK_A) | GetField(r, cRPL_LIMIT_MASK_B);
  for (uint8_t ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    auto& c = k.CHANNELS[ch];
    if (!c.bEnabled) continue;
    // The in-force description fills Info, which every value conversion uses, so it must be read
    // before the limits below.
    c.Info.sName = BytesToTrimmedText(ReplyText(Ask(TKeldaRequest(cRQ_INFO_NAME).Set(cFLD_CHANNEL, ch)), cRPL_TEXT6));
    c.Info.sUnit = BytesToTrimmedText(ReplyText(Ask(TKeldaRequest(cRQ_INFO_UNIT).Set(cFLD_CHANNEL, ch)), cRPL_TEXT6));
    r = Ask(TKeldaRequest(cRQ_INFO_GAIN).Set(cFLD_CHANNEL, ch));
    c.Info.nDispFmt = GetField(r, cRPL_INFO_BYTE);
    c.Info.dGain = GetField(r, cRPL_VALUE);
    r = Ask(TKeldaRequest(cRQ_INFO_OFS).Set(cFLD_CHANNEL, ch));
    c.Info.nOption = GetField(r, cRPL_INFO_BYTE);
    c.Info.dOfs = GetField(r, cRPL_VALUE);
    c.bLimit = (k.LIMIT_MASK >> ch) & 1;
    if (c.bLimit) {
      r = Ask(TKeldaRequest(cRQ_LIMITS).Set(cFLD_CHANNEL, ch));
      UnpackLimitModes(GetField(r, cRPL_LIMIT_MODES), c.lmRec, c.lmAlarm);
      // Limits arrive raw and are converted with the Info gain and offset read just above.
      c.lmValue1 = k.CalcChValue(ch, GetField(r, cRPL_LIMIT1));
      c.lmValue2 = k.CalcChValue(ch, GetField(r, cRPL_LIMIT2));
    }
  }
}

// Joins the text fields of count consecutive parts: (4, 2) reads parts 4 and 5.
QByteArray TSetupCommThread_KeldaT9::ReadTextParts(int firstPart, int count) {
  QByteArray bytes;
  for (int p = firstPart; p < firstPart + count; ++p)
    bytes += ReplyText(Ask(TKeldaRequest(cRQ_TEXT_PART).Set(cFLD_PART, static_cast<uint8_t>(p))), cRPL_TEXT_PART);
  return bytes;
}

void TSetupCommThread_KeldaT9::ReadDeviceSetup() {
  TKelda& k = Kelda();
  // Adopts the connected logger's serial.
  k.SN = FSN;
  k.NAME = BytesToTrimmedText(ReadTextParts(0, 2));
  auto r = Ask(TKeldaRequest(cRQ_CONFIG));
  k.ACCU = GetField(r, cRPL_ACCU);
  k.FM_INT_CFG = TKelda::Word2Cfg(GetField(r, cRPL_CONFIG_WORD));
  // Without cINT_USER_NAME the log name is not read and LOG_NAME keeps its earlier text.
  if (k.FM_INT_CFG.Contains(cINT_USER_NAME)) k.LOG_NAME = BytesToTrimmedText(ReadTextParts(4, 2));

  std::array<uint16_t, cKELDA_TIMERS> masks{};
  for (uint8_t t : cMaskTimers)
    masks[t] = GetField(Ask(TKeldaRequest(cRQ_TIMER_MASK).Set(cFLD_TIMER, t)), cFLD_TIMER_TASKS);
  // A task goes to the first timer in cMaskTimers whose mask has its bit: task 3 set in timers 1
  // and 6 gets TASK[3] = 2. A task in no mask gets 0 (off); masks[5] stays 0.
  for (int i = 0; i < cKELDA_TASKS; ++i) {
    k.TASK[i] = 0;
    for (uint8_t t : cMaskTimers)
      if ((masks[t] >> i) & 1) {
        k.TASK[i] = static_cast<uint8_t>(t + 1);
        break;
      }
  }
  // All timer periods are read, timer 5 included.
  for (uint8_t t = 0; t < cKELDA_TIMERS; ++t)
    k.TMR[t] = GetField(Ask(TKeldaRequest(cRQ_TIMER_PERIOD).Set(cFLD_TIMER, t)), cFLD_PERIOD);

  r = Ask(TKeldaRequest(cRQ_REC_MODES));
  k.REC_STARTMODE = GetField(r, cFLD_START_MODE);
  k.REC_STOPMODE = GetField(r, cFLD_STOP_MODE);
  k.REC_OPT = GetField(r, cFLD_REC_OPT);

  r = Ask(TKeldaRequest(cRQ_ADC));
  k.ADC_MODE = GetField(r, cRPL_ADC_MODE);
  // Speed, fast rate and pre-time are read only in ADC mode 1; otherwise the model keeps its
  // earlier values.
  if (k.ADC_MODE == 1) {
    k.ADC_SPEED = GetField(r, cRPL_ADC_FAST) != 0 ? cADC_FAST : cADC_SLOW;
    k.ADC_FASTRATE = GetField(r, cRPL_ADC_FASTRATE);
    k.ADC_PRETIME = GetField(r, cRPL_ADC_PRETIME);
  }
  r = Ask(TKeldaRequest(cRQ_ACC));
  k.ACC_MODE = GetField(r, cRPL_ACC_MODE);
  if (k.ACC_MODE == 1) {
    const uint8_t speed = GetField(r, cRPL_ACC_SPEED);
    // 1 is fast, 2 peak, any other value slow.
    k.ACC_SPEED = speed == 1 ? cACC_FAST : (speed == 2 ? cACC_PEAK : cACC_SLOW);
  }
  // Derived from the class, not read: only class 0x660E gets mode 1, which WriteRecordSetup needs
  // before it sends the humidity speed.
  k.Quentrix_MODE = k.ID_CLASS == 0x660E ? 1 : 0;
}

void TSetupCommThread_KeldaT9::ReadLiveRaw() {
  TKelda& k = Kelda();
  // Five requests of three channels cover channels 0..14; request i asks for 3i, 3i+1 and 3i+2,
  // e.g. i = 4 gives 12, 13 and 14. Every channel is read, enabled or not.
  for (uint8_t i = 0; i < 5; ++i) {
    TKeldaRequest rq(cRQ_LIVE_VALUES);
    for (uint8_t j = 0; j < 3; ++j) rq.Set(cFLD_LIVE_CHANNELS[j], static_cast<uint8_t>(3 * i + j));
    const auto r = Ask(rq);
    for (int j = 0; j < 3; ++j) k.CHANNELS[3 * i + j].iValue = GetField(r, cRPL_LIVE_VALUES[j]);
  }
}

void TSetupCommThread_KeldaT9::ReadLiveValues() {
  const uint32_t now = TickCount();
  // Measure and wait first for a new or other logger or when the last reading is more than
  // cLIVE_FRESH_MS old; readings 1.5 s apart skip the wait and use the values measured after the
  // previous read.
  const bool first = Kelda().bNEW || !IsSameDevice() || now > FLASTTIME + cLIVE_FRESH_MS;
  FLASTTIME = now;
  const auto measure = TKeldaRequest(cRQ_MEASURE).Set(cFLD_MEASURE_MASK, cLIVE_TASKS);
  if (first) {
    Ask(measure);
    TProtocolClock::Sleep(cWAIT_MEASURE_MS);
  }
  ReadLiveRaw();
  if (!first) Ask(measure);  // so that the next reading finds fresh values
}

void TSetupCommThread_KeldaT9::MeasureTasks() {
  // Unlike ReadLiveValues, this always measures and waits first.
  Ask(TKeldaRequest(cRQ_MEASURE).Set(cFLD_MEASURE_MASK, TaskMask));
  TProtocolClock::Sleep(cWAIT_MEASURE_MS);
  ReadLiveRaw();
}

// ---- recording --------------------------------------------------------------------------------------------------

void TSetupCommThread_KeldaT9::WriteRecordSetup() {
  TKelda& k = Kelda();
  // Start and stop times are sent only for the time modes.
  if (k.REC_STARTMODE == cSTART_AT_TIME) {
    TKeldaRequest rq(cRQ_SET_START_TIME);
    PutMinuteTime(rq.Bytes(), k.REC_STARTTIME);
    Ask(rq);
  }
  if (k.REC_STOPMODE == cSTOP_AT_TIME) {
    TKeldaRequest rq(cRQ_SET_STOP_TIME);
    PutMinuteTime(rq.Bytes(), k.REC_STOPTIME);
    Ask(rq);
  }
  // The logger's clock is set to the PC time (or FNow) with every record set-up.
  TKeldaRequest clock(cRQ_SET_CLOCK);
  PutPackedClock(clock.Bytes(), Now());
  Ask(clock);
  Ask(TKeldaRequest(cRQ_SET_REC_MODES)
          .Set(cFLD_START_MODE, k.REC_STARTMODE)
          .Set(cFLD_STOP_MODE, k.REC_STOPMODE)
          .Set(cFLD_REC_OPT, k.REC_OPT));
  if (k.ADC_MODE == 1) {
    // A slow ADC is sent as rate 0.
    const uint16_t rate = k.ADC_SPEED == cADC_FAST ? k.ADC_FASTRATE : 0;
    Ask(TKeldaRequest(cRQ_SET_ADC).Set(cFLD_ADC_SELECT, uint8_t{0}).Set(cFLD_ADC_VALUE, rate));
  }
  if (k.ACC_MODE == 1) {
    const uint8_t speed = k.ACC_SPEED == cACC_FAST ? 1 : (k.ACC_SPEED == cACC_PEAK ? 2 : 0);
    Ask(TKeldaRequest(cRQ_SET_ACC).Set(cFLD_ACC_SPEED, speed));
  }
  if (k.Quentrix_MODE == 1)
    Ask(TKeldaRequest(cRQ_SET_HUMIDITY).Set(cFLD_HUMIDITY_FAST, uint8_t{k.Quentrix_SPEED == cQuentrix_FAST}));
  // The inverse of ReadDeviceSetup's mapping: timer t collects the tasks whose TASK is t + 1, so
  // TASK[0] = TASK[2] = 2 gives timer 1 the mask 0x0005. Every timer is written, timer 5 included;
  // one with no task gets 0.
  for (uint8_t t = 0; t < cKELDA_TIMERS; ++t) {
    uint16_t mask = 0;
    for (int i = 0; i < cKELDA_TASKS; ++i)
      if (k.TASK[i] == t + 1) mask |= static_cast<uint16_t>(1u << i);
    Ask(MakeTimerMaskRequest(t, mask));
  }
  for (uint8_t t = 0; t < cKELDA_TIMERS; ++t)
    Ask(TKeldaRequest(cRQ_SET_TIMER_PERIOD).Set(cFLD_TIMER, t).Set(cFLD_PERIOD, k.TMR[t]));
  // All limits are cleared first, so channels without limits in the model end up with none.
  Ask(TKeldaRequest(cRQ_CLEAR_LIMITS).Set(cFLD_CLEAR_LIMITS, cCLEAR_LIMITS_VALUE));
  const bool same = IsSameDevice();
  for (uint8_t ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    const auto& c = k.CHANNELS[ch];
    if (!c.bEnabled || !c.bLimit) continue;
    const uint8_t modes = PackLimitModes(c.lmRec, c.lmAlarm);
    float gain = static_cast<float>(c.Info.dGain), ofs = static_cast<float>(c.Info.dOfs);
    if (!same) {
      // The set-up is copied to another logger whose scaling may differ: convert with its own.
      gain = GetField(Ask(TKeldaRequest(cRQ_INFO_GAIN).Set(cFLD_CHANNEL, ch)), cRPL_VALUE);
      ofs = GetField(Ask(TKeldaRequest(cRQ_INFO_OFS).Set(cFLD_CHANNEL, ch)), cRPL_VALUE);
    }
    // LimitRaw holds out-of-range limits at the end of the raw range instead of letting them wrap.
    const int16_t raw1 = LimitRaw(c.lmValue1, gain, ofs);
    const int16_t raw2 = LimitRaw(c.lmValue2, gain, ofs);
    // The first limit carries the packed record and alarm modes; the second only its raw value.
    Ask(TKeldaRequest(cRQ_SET_LIMIT)
            .Set(cFLD_CHANNEL, ch)
            .Set(cFLD_LIMIT_WHICH, uint8_t{0})
            .Set(cFLD_LIMIT_MODES, modes)
            .Set(cFLD_LIMIT_RAW, raw1));
    Ask(TKeldaRequest(cRQ_SET_LIMIT).Set(cFLD_CHANNEL, ch).Set(cFLD_LIMIT_WHICH, uint8_t{1}).Set(cFLD_LIMIT_RAW, raw2));
  }
  // The start request comes last, after every set-up write.
  Ask(TKeldaRequest(cRQ_START));
}

void TSetupCommThread_KeldaT9::StartIfStartTimePassed() {
  TKelda& k = Kelda();
  const double now = Now();
  // Acts only for a timed start whose time has passed, whose timed stop (if any) has not, and
  // whose model REC_CTRL, as last stored, shows no recording.
  if (k.REC_STARTMODE != cSTART_AT_TIME || k.REC_STARTTIME > now) return;
  if (k.REC_STOPMODE == cSTOP_AT_TIME && k.REC_STOPTIME < now) return;
  if (k.REC_CTRL & cREC_CTRL_RECORDING) return;
  // Stopped, switched to an immediate start with the same stop mode and options, then started
  // again.
  Ask(TKeldaRequest(cRQ_STOP));
  TProtocolClock::Sleep(cWAIT_STOP_MS);
  Ask(TKeldaRequest(cRQ_SET_REC_MODES)
          .Set(cFLD_START_MODE, cSTART_IMMEDIATELY)
          .Set(cFLD_STOP_MODE, k.REC_STOPMODE)
          .Set(cFLD_REC_OPT, k.REC_OPT));
  Ask(TKeldaRequest(cRQ_START));
  TProtocolClock::Sleep(cWAIT_START_MS);
  // Read back so the model shows whether recording began.
  k.REC_CTRL = GetField(Ask(TKeldaRequest(cRQ_REC_STATUS)), cRPL_REC_CTRL);
}

void TSetupCommThread_KeldaT9::StopRecording() { Ask(TKeldaRequest(cRQ_STOP)); }

void TSetupCommThread_KeldaT9::RestartDevice() {
  // Marked before the request, so the model counts as stale even if the restart request throws.
  Kelda().bNEW = true;
  TProtocolClock::Sleep(cWAIT_RESTART_MS);
  Send(MakeGuardedRequest(cRQ_RESTART, cRESTART_GUARD));
}

// ---- configuration blocks ------------------------------------------------------------------------------------

void TSetupCommThread_KeldaT9::ReadGeneralBlock(bool keepPowerDown) {
  TKelda& k = Kelda();
  // Part 2 holds the calibration date in bytes 0 to 2 and the start of the calibration note in
  // bytes 4 and 5; part 3 holds the rest of the note.
  const QByteArray part2 = ReplyText(Ask(TKeldaRequest(cRQ_TEXT_PART).Set(cFLD_PART, uint8_t{2})), cRPL_TEXT_PART);
  k.CAL_DATE =
      BytesToCalDate(static_cast<uint8_t>(part2[0]), static_cast<uint8_t>(part2[1]), static_cast<uint8_t>(part2[2]));
  const QByteArray part3 = ReplyText(Ask(TKeldaRequest(cRQ_TEXT_PART).Set(cFLD_PART, uint8_t{3})), cRPL_TEXT_PART);
  k.CAL_INFO = BytesToTrimmedText(part2.mid(4, 2) + part3);
  // The model's power-down bit is saved before USR_CFG is replaced; with keepPowerDown it is put
  // back, so the rest of the word comes from the logger and that bit from the model.
  const bool powerDown = k.USR_CFG.Contains(cUSR_POWER_DOWN);
  k.USR_CFG = TKelda::Word2UserCfg(GetField(Ask(TKeldaRequest(cRQ_USER_CFG)), cRPL_USER_CFG));
  if (keepPowerDown) {
    if (powerDown)
      k.USR_CFG.Include(cUSR_POWER_DOWN);
    else
      k.USR_CFG.Exclude(cUSR_POWER_DOWN);
  }
}

void TSetupCommThread_KeldaT9::WriteTextWords(TRequestCode code, int firstWord, const QByteArray& bytes) {
  // Consecutive word numbers from firstWord; a short last piece goes out as it is. With a word
  // size of 4, ten bytes would take three words of 4, 4 and 2 bytes.
  for (int i = 0; i * cTEXT_WORD_SIZE < bytes.size(); ++i)
    Ask(TKeldaRequest(code)
            .Set(cFLD_WORD, static_cast<uint8_t>(firstWord + i))
            .Set(cFLD_TEXT_WORD, AsSpan(bytes.mid(i * cTEXT_WORD_SIZE, cTEXT_WORD_SIZE))));
}

void TSetupCommThread_KeldaT9::WriteGeneralBlock() {
  TKelda& k = Kelda();
  // The text words run name, four date bytes, then calibration note, each padded to its field
  // length, all inside the guarded begin and end of the general block.
  Ask(MakeGuardedRequest(cRQ_BEGIN_BLOCK, cSESSION_GUARD, cCONFIG_BLOCK_GENERAL));
  const auto date = CalDateToBytes(k.CAL_DATE);
  const QByteArray bytes = TextToBytes(k.NAME, cTEXT_NAME_LEN) +
                           QByteArray(reinterpret_cast<const char*>(date.data()), 4) +
                           TextToBytes(k.CAL_INFO, cTEXT_CAL_INFO_LEN);
  WriteTextWords(cRQ_SET_TEXT_WORD, 0, bytes);
  if (k.ADC_MODE == 1)
    Ask(TKeldaRequest(cRQ_SET_ADC).Set(cFLD_ADC_SELECT, uint8_t{1}).Set(cFLD_ADC_VALUE, k.ADC_PRETIME));
  // Only the low byte of the user configuration is sent, in both fields.
  const uint8_t low = static_cast<uint8_t>(TKelda::UserCfg2Word(k.USR_CFG));
  Ask(TKeldaRequest(cRQ_SET_USER_CFG).Set(cFLD_USER_CFG_LOW, low).Set(cFLD_USER_CFG_LOW2, low));
  Ask(MakeGuardedRequest(cRQ_END_BLOCK, cSESSION_GUARD, cCONFIG_BLOCK_GENERAL));
}

void TSetupCommThread_KeldaT9::ReadDisplayBlock() {
  TKelda& k = Kelda();
  // The display request is asked twice: the mode in the first reply decides whether the second is
  // read; with any mode but 1 the other display fields keep their old values.
  k.VW_MODE = GetField(Ask(TKeldaRequest(cRQ_DISPLAY)), cRPL_VW_MODE);
  if (k.VW_MODE != 1) return;
  const auto r = Ask(TKeldaRequest(cRQ_DISPLAY));
  k.VW_CTRL = GetField(r, cFLD_VW_CTRL);
  k.VW_DMV_VIEW = GetField(r, cFLD_VW_DMV_VIEW);
  k.VW_DMC_CHANNEL = GetField(r, cFLD_VW_DMC_CHANNEL);
  // Four groups of four fill VW_VIEWS: group g gives entries 4g to 4g+3, e.g. group 2 gives 8 to
  // 11.
  for (uint8_t g = 0; g < 4; ++g) {
    const QByteArray v = ReplyText(Ask(TKeldaRequest(cRQ_VIEWS).Set(cFLD_GROUP, g)), cFLD_VIEWS);
    for (int j = 0; j < 4; ++j) k.VW_VIEWS[4 * g + j] = static_cast<uint8_t>(v[j]);
  }
}

void TSetupCommThread_KeldaT9::WriteDisplayBlock() {
  TKelda& k = Kelda();
  Ask(MakeGuardedRequest(cRQ_BEGIN_BLOCK, cSESSION_GUARD, cCONFIG_BLOCK_DISPLAY));
  // The block is opened and closed even when VW_MODE is not 1, with nothing written between.
  if (k.VW_MODE == 1) {
    Ask(TKeldaRequest(cRQ_SET_DISPLAY)
            .Set(cFLD_VW_CTRL, k.VW_CTRL)
            .Set(cFLD_VW_DMV_VIEW, k.VW_DMV_VIEW)
            .Set(cFLD_VW_DMC_CHANNEL, k.VW_DMC_CHANNEL));
    for (uint8_t g = 0; g < 4; ++g)
      Ask(TKeldaRequest(cRQ_SET_VIEWS)
              .Set(cFLD_GROUP, g)
              .Set(cFLD_VIEWS, std::span<const uint8_t>(k.VW_VIEWS.data() + 4 * g, 4)));
  }
  Ask(MakeGuardedRequest(cRQ_END_BLOCK, cSESSION_GUARD, cCONFIG_BLOCK_DISPLAY));
}

// Reads one of a channel's descriptions, chosen by the member pointer info, with four requests per
// channel; allChannels also visits channels that are not enabled.
void TSetupCommThread_KeldaT9::ReadTextsOfChannels(TRequestCode name, TRequestCode unit, TRequestCode gain,
                                                   TRequestCode ofs, TKeldaChannelInfo TKeldaChannel::*info,
                                                   bool allChannels) {
  TKelda& k = Kelda();
  for (uint8_t ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    auto& c = k.CHANNELS[ch];
    if (!allChannels && !c.bEnabled) continue;
    TKeldaChannelInfo& i = c.*info;
    i.sName = BytesToRightTrimmedText(ReplyText(Ask(TKeldaRequest(name).Set(cFLD_CHANNEL, ch)), cRPL_TEXT6));
    i.sUnit = BytesToRightTrimmedText(ReplyText(Ask(TKeldaRequest(unit).Set(cFLD_CHANNEL, ch)), cRPL_TEXT6));
    auto r = Ask(TKeldaRequest(gain).Set(cFLD_CHANNEL, ch));
    i.nDispFmt = GetField(r, cRPL_INFO_BYTE);
    i.dGain = GetField(r, cRPL_VALUE);
    r = Ask(TKeldaRequest(ofs).Set(cFLD_CHANNEL, ch));
    i.nOption = GetField(r, cRPL_INFO_BYTE);
    i.dOfs = GetField(r, cRPL_VALUE);
  }
}

void TSetupCommThread_KeldaT9::ReadBaseInfo() {
  ReadTextsOfChannels(cRQ_BASE_NAME, cRQ_BASE_UNIT, cRQ_BASE_GAIN, cRQ_BASE_OFS, &TKeldaChannel::BaseInfo, false);
}

void TSetupCommThread_KeldaT9::ReadDispInfo() {
  ReadTextsOfChannels(cRQ_DISP_NAME, cRQ_DISP_UNIT, cRQ_DISP_GAIN, cRQ_DISP_OFS, &TKeldaChannel::DispInfo, false);
}

void TSetupCommThread_KeldaT9::ReadDeviceInfo(bool allChannels) {
  ReadTextsOfChannels(cRQ_DEVICE_NAME, cRQ_DEVICE_UNIT, cRQ_DEVICE_GAIN, cRQ_DEVICE_OFS, &TKeldaChannel::DeviceInfo,
                      allChannels);
}

void TSetupCommThread_KeldaT9::ReadCalibration() {
  TKelda& k = Kelda();
  for (uint8_t ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    auto& c = k.CHANNELS[ch];
    if (!c.bEnabled) continue;
    auto r = Ask(TKeldaRequest(cRQ_CAL_P1S).Set(cFLD_CHANNEL, ch));
    // Calibration counts as on when the off bit in the first reply's flags is clear.
    c.Cal.bEnabled = (GetField(r, cRPL_CAL_FLAGS) & cCAL_OFF_BIT) == 0;
    c.Cal.P1S = GetField(r, cRPL_VALUE);
    c.Cal.P1I = GetField(Ask(TKeldaRequest(cRQ_CAL_P1I).Set(cFLD_CHANNEL, ch)), cRPL_VALUE);
    c.Cal.P2S = GetField(Ask(TKeldaRequest(cRQ_CAL_P2S).Set(cFLD_CHANNEL, ch)), cRPL_VALUE);
    c.Cal.P2I = GetField(Ask(TKeldaRequest(cRQ_CAL_P2I).Set(cFLD_CHANNEL, ch)), cRPL_VALUE);
  }
}

void TSetupCommThread_KeldaT9::WriteInfoBlock(uint8_t block, uint8_t firstSub, TKeldaChannelInfo TKeldaChannel::*info) {
  TKelda& k = Kelda();
  Ask(MakeGuardedRequest(cRQ_BEGIN_BLOCK, cSESSION_GUARD, block));
  // One request set serves both the base and the display descriptions: each sub-code is shifted by
  // firstSub.
  const auto sub = [&](TRequestCode c) { return TRequestCode{c.Func, static_cast<uint8_t>(c.Sub + firstSub)}; };
  for (uint8_t ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    const auto& c = k.CHANNELS[ch];
    if (!c.bEnabled) continue;
    const TKeldaChannelInfo& i = c.*info;
    // Name and unit go out as two three-character halves each; the name requests also carry the
    // display format and option bytes.
    Ask(TKeldaRequest(sub(cRQ_SET_NAME1))
            .Set(cFLD_CHANNEL, ch)
            .Set(cFLD_INFO_BYTE, i.nDispFmt)
            .Set(cFLD_TEXT3, AsSpan(Half(i.sName, 0))));
    Ask(TKeldaRequest(sub(cRQ_SET_NAME2))
            .Set(cFLD_CHANNEL, ch)
            .Set(cFLD_INFO_BYTE, i.nOption)
            .Set(cFLD_TEXT3, AsSpan(Half(i.sName, 3))));
    Ask(TKeldaRequest(sub(cRQ_SET_UNIT1)).Set(cFLD_CHANNEL, ch).Set(cFLD_TEXT3, AsSpan(Half(i.sUnit, 0))));
    Ask(TKeldaRequest(sub(cRQ_SET_UNIT2)).Set(cFLD_CHANNEL, ch).Set(cFLD_TEXT3, AsSpan(Half(i.sUnit, 3))));
    Ask(TKeldaRequest(sub(cRQ_SET_GAIN)).Set(cFLD_CHANNEL, ch).Set(cFLD_VALUE, static_cast<float>(i.dGain)));
    Ask(TKeldaRequest(sub(cRQ_SET_OFS)).Set(cFLD_CHANNEL, ch).Set(cFLD_VALUE, static_cast<float>(i.dOfs)));
  }
  Ask(MakeGuardedRequest(cRQ_END_BLOCK, cSESSION_GUARD, block));
}

void TSetupCommThread_KeldaT9::WriteBaseInfo() {
  WriteInfoBlock(cCONFIG_BLOCK_BASE, cSUB_BASE_FIRST, &TKeldaChannel::BaseInfo);
}

void TSetupCommThread_KeldaT9::WriteDispInfo() {
  WriteInfoBlock(cCONFIG_BLOCK_DISP_INFO, cSUB_DISP_FIRST, &TKeldaChannel::DispInfo);
}

void TSetupCommThread_KeldaT9::WriteCalibration() {
  TKelda& k = Kelda();
  Ask(MakeGuardedRequest(cRQ_BEGIN_BLOCK, cSESSION_GUARD, cCONFIG_BLOCK_CALIBRATION));
  for (uint8_t ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    const auto& c = k.CHANNELS[ch];
    if (!c.bEnabled) continue;
    Ask(TKeldaRequest(cRQ_SET_CAL_P1S).Set(cFLD_CHANNEL, ch).Set(cFLD_VALUE, c.Cal.P1S));
    Ask(TKeldaRequest(cRQ_SET_CAL_P1I).Set(cFLD_CHANNEL, ch).Set(cFLD_VALUE, c.Cal.P1I));
    Ask(TKeldaRequest(cRQ_SET_CAL_P2S).Set(cFLD_CHANNEL, ch).Set(cFLD_VALUE, c.Cal.P2S));
    // The enabled flag travels in the choice of the last point's request, not in a field of its
    // own.
    Ask(TKeldaRequest(c.Cal.bEnabled ? cRQ_SET_CAL_P2I_ON : cRQ_SET_CAL_P2I_OFF)
            .Set(cFLD_CHANNEL, ch)
            .Set(cFLD_VALUE, c.Cal.P2I));
  }
  Ask(MakeGuardedRequest(cRQ_END_BLOCK, cSESSION_GUARD, cCONFIG_BLOCK_CALIBRATION));
}

void TSetupCommThread_KeldaT9::WriteConfiguration() {
  // Four blocks, each framed by its own begin and end requests, then a restart.
  WriteGeneralBlock();
  WriteBaseInfo();
  WriteCalibration();
  WriteDispInfo();
  RestartDevice();
}

// ---- service data -----------------------------------------------------------------------------------------------

void TSetupCommThread_KeldaT9::EnterServiceMode() { Ask(MakeGuardedRequest(cRQ_SERVICE_MODE, cSERVICE_GUARD)); }

// The same request without the guard leaves service mode.
void TSetupCommThread_KeldaT9::LeaveServiceMode() { Ask(TKeldaRequest(cRQ_SERVICE_MODE)); }

void TSetupCommThread_KeldaT9::ReadInternalBlock() {
  TKelda& k = Kelda();
  EnterServiceMode();
  auto r = Ask(TKeldaRequest(cRQ_INT_CHANNELS));
  k.FM_INT_CHANNEL_HW = GetField(r, cFLD_INT_CHANNEL_HW);
  k.FM_INT_CHANNEL_ACTIVE = GetField(r, cFLD_INT_CHANNEL_ACTIVE);
  r = Ask(TKeldaRequest(cRQ_INT_CONFIG));
  k.FM_INT_CFG = TKelda::Word2Cfg(GetField(r, cFLD_INT_CFG));
  k.FM_ACCU = GetField(r, cFLD_INT_ACCU);
  // Read in service mode straight into the model's SN.
  k.SN = GetField(Ask(TKeldaRequest(cRQ_SERIAL)), cRPL_SERIAL);
  // Log name and model come from text parts 4-5 and 6-7, whether or not cINT_USER_NAME is set.
  k.LOG_NAME = BytesToTrimmedText(ReadTextParts(4, 2));
  k.LOG_MODEL = BytesToTrimmedText(ReadTextParts(6, 2));
  LeaveServiceMode();
}

void TSetupCommThread_KeldaT9::WriteInternalBlock() {
  TKelda& k = Kelda();
  // Service mode must already be on; WriteInternal enters it first.
  Ask(MakeGuardedRequest(cRQ_SERVICE_BEGIN_BLOCK, cSERVICE_BLOCK_GUARD, cSERVICE_BLOCK_INTERNAL));
  Ask(TKeldaRequest(cRQ_SET_INT_CHANNELS)
          .Set(cFLD_INT_CHANNEL_HW, k.FM_INT_CHANNEL_HW)
          .Set(cFLD_INT_CHANNEL_ACTIVE, k.FM_INT_CHANNEL_ACTIVE));
  Ask(TKeldaRequest(cRQ_SET_INT_CONFIG)
          .Set(cFLD_INT_CFG, TKelda::Cfg2Word(k.FM_INT_CFG))
          .Set(cFLD_INT_ACCU, k.FM_ACCU));
  Ask(TKeldaRequest(cRQ_SET_SERIAL).Set(cFLD_FM_SN, k.FM_SN));
  // The model takes the new serial at once; until the next Prologue reads it back, FSN still holds
  // the old one.
  k.SN = k.FM_SN;
  // Log name and model go out as one run of text words from cSERVICE_TEXT_FIRST_WORD, each padded
  // to cTEXT_NAME_LEN.
  WriteTextWords(cRQ_SET_SERVICE_TEXT_WORD, cSERVICE_TEXT_FIRST_WORD,
                 TextToBytes(k.LOG_NAME, cTEXT_NAME_LEN) + TextToBytes(k.LOG_MODEL, cTEXT_NAME_LEN));
  Ask(MakeGuardedRequest(cRQ_SERVICE_END_BLOCK, cSERVICE_BLOCK_GUARD, cSERVICE_BLOCK_INTERNAL));
}

void TSetupCommThread_KeldaT9::WriteDeviceInfo() {
  TKelda& k = Kelda();
  Ask(MakeGuardedRequest(cRQ_SERVICE_BEGIN_BLOCK, cSERVICE_BLOCK_GUARD, cSERVICE_BLOCK_FACTORY));
  // Every channel is written, enabled or not.
  for (uint8_t ch = 0; ch < cKELDA_CHANNELS; ++ch) {
    const TKeldaChannelInfo& i = k.CHANNELS[ch].DeviceInfo;
    // The unit halves carry the same format and option bytes as the name halves.
    const auto text = [&](TRequestCode code, uint8_t b, const QString& s, int first) {
      Ask(TKeldaRequest(code).Set(cFLD_CHANNEL, ch).Set(cFLD_INFO_BYTE, b).Set(cFLD_TEXT3, AsSpan(Half(s, first))));
    };
    text(cRQ_SET_DEVICE_NAME1, i.nDispFmt, i.sName, 0);
    text(cRQ_SET_DEVICE_NAME2, i.nOption, i.sName, 3);
    text(cRQ_SET_DEVICE_UNIT1, i.nDispFmt, i.sUnit, 0);
    text(cRQ_SET_DEVICE_UNIT2, i.nOption, i.sUnit, 3);
    Ask(TKeldaRequest(cRQ_SET_DEVICE_GAIN).Set(cFLD_CHANNEL, ch).Set(cFLD_VALUE, static_cast<float>(i.dGain)));
    Ask(TKeldaRequest(cRQ_SET_DEVICE_OFS).Set(cFLD_CHANNEL, ch).Set(cFLD_VALUE, static_cast<float>(i.dOfs)));
  }
  Ask(MakeGuardedRequest(cRQ_SERVICE_END_BLOCK, cSERVICE_BLOCK_GUARD, cSERVICE_BLOCK_FACTORY));
}

void TSetupCommThread_KeldaT9::WriteInternal() {
  TKelda& k = Kelda();
  // With bDefault the model is reset to factory state and the user blocks are written before
  // service mode; the factory descriptions follow inside it.
  if (k.bDefault) {
    k.SetDefault();
    WriteGeneralBlock();
    WriteBaseInfo();
    WriteCalibration();
    WriteDispInfo();
  }
  EnterServiceMode();
  WriteInternalBlock();
  if (k.bDefault) WriteDeviceInfo();
  RestartDevice();  // the restart also ends service mode
}

void TSetupCommThread_KeldaT9::ReadFactoryChannels() {
  // The mask is read first so bEnabled, tasks and options match this logger; the descriptions are
  // then read for every channel in service mode.
  ReadChannelMaskAndTasks();
  Kelda().SN = FSN;
  EnterServiceMode();
  ReadDeviceInfo(true);
  LeaveServiceMode();
}

void TSetupCommThread_KeldaT9::WriteFactoryChannels() {
  EnterServiceMode();
  WriteDeviceInfo();
  RestartDevice();
}

void TSetupCommThread_KeldaT9::FormatMemory() {
  Ask(TKeldaRequest(cRQ_FORMAT_BEGIN));
  TProtocolClock::Sleep(cWAIT_FORMAT_MS);
  // Units are erased from the last down to 0 with progress 0 to 100; with 64 units, i = 63 (unit
  // 0) posts 63 * 100 / 63 = 100. The division needs cFORMAT_UNITS above 1.
  for (int i = 0; i < cFORMAT_UNITS; ++i) {
    Ask(MakeEraseRequest(static_cast<uint16_t>(cFORMAT_UNITS - 1 - i)));
    PostMessage(cMSG_PROGRESS, i * 100 / (cFORMAT_UNITS - 1));
    bool ready = false;
    // Polls until the ready bit shows, pausing after each negative poll; a unit still not ready
    // ends the command with cERR_FORMAT and no end request.
    for (int poll = 0; poll < cFORMAT_POLLS && !ready; ++poll) {
      ready = (GetField(Ask(TKeldaRequest(cRQ_FORMAT_READY)), cRPL_FORMAT_STATUS) & cFORMAT_READY_BIT) != 0;
      if (!ready) TProtocolClock::Sleep(cWAIT_FORMAT_POLL_MS);
    }
    if (!ready) throw EKelda(cERR_FORMAT);
  }
  Ask(TKeldaRequest(cRQ_FORMAT_END));
  TProtocolClock::Sleep(cWAIT_FORMAT_MS);
  RestartDevice();
}

}  // namespace tz8
