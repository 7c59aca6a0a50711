/*
 * Answers the simulated logger's set-up requests: HandleSetupRequest dispatches a decoded request
 * by function number to one handler per function, which reads or changes the logger's Setup state
 * and its own fields and fills a TKeldaReply. Answer turns the handler's TSimAnswer into the
 * simulator's reply bytes, a silent reply or an error status. Writes depend on session state kept
 * in Setup: 5/5 opens one configuration block and 5/4 closes it, 15/0 enters service mode and 15/7
 * and 15/6 open and close a service block, and a restart clears all of them. RegisterSetupHandlers
 * routes whole functions to Answer, and ConnectFormatToMemory makes erase requests clear memory
 * pages.
 */
#include "SimSetupRequests.h"

#include "KeldaT9.h"
#include "SimMemory.h"
#include "SimRecording.h"

namespace tz8::loggersim {

namespace {

using A = TSimAnswer;

// Cuts a name or unit to the text length and pads it with spaces; "T1" comes out as "T1" followed
// by four spaces when that length is six.
QByteArray Text6(const QByteArray& b) { return b.left(cCHANNEL_TEXT_LEN).leftJustified(cCHANNEL_TEXT_LEN, ' '); }

// A view of the array's bytes that is valid only as long as `b` lives and is not changed.
std::span<const uint8_t> AsSpan(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size())};
}

// The padded temporary from Text6 lives until the end of this full expression, which covers the
// Set call that reads the span.
void PutText6(TKeldaReply& reply, const QByteArray& text) { reply.Set(cRPL_TEXT6, AsSpan(Text6(text))); }

// Replaces three characters of a six-character name or unit.
void SetHalf(QByteArray& text, int half, const TKeldaRequest& rq) {
  // Padding first makes positions half * 3 .. half * 3 + 2 exist: half 0 replaces bytes 0..2 and
  // half 1 replaces bytes 3..5.
  text = Text6(text);
  const QByteArray three = GetField(rq.Bytes(), cFLD_TEXT3);
  for (int i = 0; i < 3; ++i) text[half * 3 + i] = three[i];
}

void SetTextAreaBytes(TSimLogger& l, int pos, const QByteArray& bytes) {
  // Bytes that would fall past the text area are dropped, not wrapped.
  for (int i = 0; i < bytes.size() && pos + i < cTEXT_AREA_SIZE; ++i) l.acTextArea[pos + i] = uint8_t(bytes[i]);
}

void PutInfoByteAndValue(TKeldaReply& reply, uint8_t b, float v) { reply.Set(cRPL_INFO_BYTE, b).Set(cRPL_VALUE, v); }

// 2/2: the live raw values of three channels.
A LiveValues(TSimLogger& l, const TKeldaRequest& rq, TKeldaReply& reply) {
  TSimSetupState& s = l.Setup;
  for (int i = 0; i < 3; ++i) {
    const uint8_t ch = GetField(rq.Bytes(), cFLD_LIVE_CHANNELS[i]);
    // Channel numbers of 15 and above read as 0 instead of indexing past the 15 channels.
    int16_t raw = ch < 15 ? s.Channels[ch].Raw : int16_t{0};
    // The stored value goes through Live before it is put in the reply, so a scripted channel can
    // answer with its script instead.
    s.Live.Raw(ch, raw);
    reply.Set(cRPL_LIVE_VALUES[i], raw);
  }
  return A::Reply;
}

// Function 3: configuration read.
A ConfigRead(TSimLogger& l, const TKeldaRequest& rq, TKeldaReply& reply) {
  TSimSetupState& s = l.Setup;
  // Byte 2 of the request selects a timer (0..7) or a view group (0..3).
  const uint8_t p2 = rq.B[2];
  switch (rq.Sub()) {
    case 0:
      if (p2 > 7) return A::Error;
      reply.Set(cFLD_TIMER_TASKS, s.TimerTasks[p2]);
      return A::Reply;
    case 1:
      if (p2 > 7) return A::Error;
      reply.Set(cFLD_PERIOD, s.TimerPeriods[p2]);
      return A::Reply;
    case 2:
      reply.Set(cFLD_START_MODE, s.StartMode).Set(cFLD_STOP_MODE, s.StopMode).Set(cFLD_REC_OPT, s.RecOpt);
      return A::Reply;
    case 6:
      reply.Set(cRPL_VW_MODE, s.VwMode)
          .Set(cFLD_VW_CTRL, s.VwCtrl)
          .Set(cFLD_VW_DMV_VIEW, s.VwDmvView)
          .Set(cFLD_VW_DMC_CHANNEL, s.VwDmcChannel);
      return A::Reply;
    case 7:
      if (p2 > 3) return A::Error;
      // Each group is four consecutive view bytes; group 2 answers Views[8..11].
      reply.Set(cFLD_VIEWS, std::span<const uint8_t>(s.Views.data() + 4 * p2, 4));
      return A::Reply;
    case 8:
      reply.Set(cRPL_ACC_MODE, s.AccMode).Set(cRPL_ACC_SPEED, s.AccSpeed);
      return A::Reply;
    case 10:
      reply.Set(cRPL_ADC_MODE, s.AdcMode)
          .Set(cRPL_ADC_FAST, uint8_t{s.AdcFast})
          .Set(cRPL_ADC_FASTRATE, s.AdcFastRate)
          .Set(cRPL_ADC_PRETIME, s.AdcPretime);
      return A::Reply;
    case 14:
      reply.Set(cRPL_USER_CFG, s.UserCfg);
      return A::Reply;
    default:
      // An unknown sub-function comes back as Unknown, which Answer sends as an error status.
      return A::Unknown;
  }
}

// Function 4: configuration write. Some requests belong to a configuration block and are refused outside it.
A ConfigWrite(TSimLogger& l, const TKeldaRequest& rq) {
  TSimSetupState& s = l.Setup;
  const auto b = rq.Bytes();
  const uint8_t p2 = rq.B[2];
  // True only when the given configuration block is the one opened with 5/5.
  auto inBlock = [&](int block) { return s.OpenBlock == block; };
  switch (rq.Sub()) {
    case 0:
      if (p2 > 7) return A::Error;
      s.TimerTasks[p2] = GetField(b, cFLD_TIMER_TASKS);
      s.TimerUse[p2] = GetField(b, cFLD_TIMER_USE);
      // Counts timer task writes so tests can check how many were sent.
      ++s.TimerWrites;
      return A::Reply;
    case 1:
      if (p2 > 7) return A::Error;
      s.TimerPeriods[p2] = GetField(b, cFLD_PERIOD);
      return A::Reply;
    case 2:
      s.StartMode = GetField(b, cFLD_START_MODE);
      s.StopMode = GetField(b, cFLD_STOP_MODE);
      s.RecOpt = GetField(b, cFLD_REC_OPT);
      return A::Reply;
    case 5: {
      if (!inBlock(cCONFIG_BLOCK_GENERAL) || p2 > 5) return A::Error;
      // Text word p2 (0..5) lands at p2 * cTEXT_WORD_SIZE in the logger's text area.
      SetTextAreaBytes(l, p2 * cTEXT_WORD_SIZE, GetField(b, cFLD_TEXT_WORD));
      return A::Reply;
    }
    case 6:
      if (!inBlock(cCONFIG_BLOCK_DISPLAY)) return A::Error;
      s.VwCtrl = GetField(b, cFLD_VW_CTRL);
      s.VwDmvView = GetField(b, cFLD_VW_DMV_VIEW);
      s.VwDmcChannel = GetField(b, cFLD_VW_DMC_CHANNEL);
      return A::Reply;
    case 7: {
      if (!inBlock(cCONFIG_BLOCK_DISPLAY) || p2 > 3) return A::Error;
      const QByteArray v = GetField(b, cFLD_VIEWS);
      for (int j = 0; j < 4; ++j) s.Views[4 * p2 + j] = static_cast<uint8_t>(v[j]);
      return A::Reply;
    }
    case 8:
      s.AccSpeed = GetField(b, cFLD_ACC_SPEED);
      return A::Reply;
    case 10: {
      const uint16_t v = GetField(b, cFLD_ADC_VALUE);
      // Select 0 switches fast analog on or off; any other select sets the pretime and needs the
      // general block open.
      if (GetField(b, cFLD_ADC_SELECT) == 0) {
        s.AdcFast = v != 0;
        if (v != 0) s.AdcFastRate = v;  // a slow setting keeps the rate chosen last
        return A::Reply;
      }
      if (!inBlock(cCONFIG_BLOCK_GENERAL)) return A::Error;
      s.AdcPretime = v;
      return A::Reply;
    }
    case 12:
      s.HumidityFast = GetField(b, cFLD_HUMIDITY_FAST);
      return A::Reply;
    case 14:
      if (!inBlock(cCONFIG_BLOCK_GENERAL)) return A::Error;
      s.UserCfg = GetField(b, cFLD_USER_CFG_LOW);
      return A::Reply;
    default:
      return A::Unknown;
  }
}

// Function 5: sessions and restart (the speed request belongs to the line).
A Session(TSimLogger& l, const TKeldaRequest& rq) {
  TSimSetupState& s = l.Setup;
  const auto b = rq.Bytes();
  switch (rq.Sub()) {
    case 2:
      // Without the restart guard the request is refused and nothing is reset.
      if (!HasGuard(b, cFLD_GUARD1, cRESTART_GUARD)) return A::Error;
      ++s.Restarts;
      // A restart closes the configuration and service sessions and ends formatting, so writes
      // after it need a new 5/5 or 15/0.
      s.OpenBlock = -1;
      s.ServiceMode = false;
      s.OpenServiceBlock = -1;
      s.Formatting = false;
      // NoReply: the logger sends nothing back to a restart.
      return A::NoReply;
    case 5: {
      const int block = GetField(b, cFLD_BLOCK);
      // Only one block can be open at a time; a second 5/5 before 5/4 is refused.
      if (!HasGuard(b, cFLD_GUARD1, cSESSION_GUARD) || block > cCONFIG_BLOCK_DISP_INFO || s.OpenBlock != -1)
        return A::Error;
      s.OpenBlock = block;
      return A::Reply;
    }
    case 4:
      // Closing needs the same block number that was opened.
      if (!HasGuard(b, cFLD_GUARD1, cSESSION_GUARD) || GetField(b, cFLD_BLOCK) != s.OpenBlock) return A::Error;
      s.OpenBlock = -1;
      return A::Reply;
    default:
      return A::Unknown;
  }
}

// Function 6: control.
A Control(TSimLogger& l, const TKeldaRequest& rq) {
  TSimSetupState& s = l.Setup;
  switch (rq.Sub()) {
    case 0:
      // A start carrying the probe-serial flag is not handled here and is not counted as a start.
      if (GetField(rq.Bytes(), cFLD_PROBE_SERIAL) == cPROBE_SERIAL_FLAG) return A::Unknown;
      ++s.Starts;
      StartRecording(l);
      return A::Reply;
    case 1:
      ++s.Stops;
      StopRecording(l);
      return A::Reply;
    case 3:
      s.LastMeasureMask = GetField(rq.Bytes(), cFLD_MEASURE_MASK);
      ++s.Measurements;
      s.Live.Measure();
      return A::Reply;
    case 4:
      s.SwitchedOff = true;
      return A::Reply;
    default:
      return A::Unknown;
  }
}

// Function 7: channel description in force and factory description.
A ChannelRead(TSimLogger& l, const TKeldaRequest& rq, TKeldaReply& reply) {
  TSimSetupState& s = l.Setup;
  // Sub 0 needs no channel number, so it is answered before the channel field is read.
  if (rq.Sub() == 0) {
    reply.Set(cRPL_CHANNEL_MASK, s.ChannelMask);
    return A::Reply;
  }
  const uint8_t ch = GetField(rq.Bytes(), cFLD_CHANNEL);
  // Sub-functions above 9 are rejected as unknown before the channel number is checked.
  if (rq.Sub() > 9) return A::Unknown;
  if (ch > 14) return A::Error;
  const TSimChannel& c = s.Channels[ch];
  // Subs 6..9 read the factory description and subs 2..5 the description in force, with the same
  // layout.
  const TSimChannelInfo& i = rq.Sub() >= 6 ? c.Device : c.Info;
  switch (rq.Sub()) {
    case 1:
      // Sub 1 pairs the channel's task with the option byte of its factory description.
      reply.Set(cRPL_TASK, c.Task).Set(cRPL_DEVICE_OPTION, c.Device.Option);
      break;
    case 2:
    case 6:
      PutText6(reply, i.Name);
      break;
    case 3:
    case 7:
      PutText6(reply, i.Unit);
      break;
    case 4:
    case 8:
      PutInfoByteAndValue(reply, i.Fmt, i.Gain);
      break;
    case 5:
    case 9:
      PutInfoByteAndValue(reply, i.Option, i.Ofs);
      break;
  }
  return A::Reply;
}

// Function 8: user channel settings read.
A UserRead(TSimLogger& l, const TKeldaRequest& rq, TKeldaReply& reply) {
  TSimSetupState& s = l.Setup;
  if (rq.Sub() == 20) {
    // Both halves keep their bit positions; a mask of 0x4021 answers 0x0021 and 0x4000.
    reply.Set(cRPL_LIMIT_MASK_A, static_cast<uint16_t>(s.LimitMask & 0x00FF))
        .Set(cRPL_LIMIT_MASK_B, static_cast<uint16_t>(s.LimitMask & 0xFF00));
    return A::Reply;
  }
  const uint8_t ch = GetField(rq.Bytes(), cFLD_CHANNEL);
  if (ch > 14) return A::Error;
  const TSimChannel& c = s.Channels[ch];
  switch (rq.Sub()) {
    case 0:
      PutText6(reply, c.Base.Name);
      break;
    case 2:
      PutText6(reply, c.Base.Unit);
      break;
    case 4:
      PutInfoByteAndValue(reply, c.Base.Fmt, c.Base.Gain);
      break;
    case 5:
      PutInfoByteAndValue(reply, c.Base.Option, c.Base.Ofs);
      break;
    case 6:
      PutText6(reply, c.Disp.Name);
      break;
    case 8:
      PutText6(reply, c.Disp.Unit);
      break;
    case 10:
      PutInfoByteAndValue(reply, c.Disp.Fmt, c.Disp.Gain);
      break;
    case 11:
      PutInfoByteAndValue(reply, c.Disp.Option, c.Disp.Ofs);
      break;
    case 12:
      // The info byte reports calibration state inverted: cCAL_OFF_BIT when calibration is off, 0
      // when on.
      PutInfoByteAndValue(reply, c.CalOn ? 0 : cCAL_OFF_BIT, c.P1S);
      break;
    case 13:
      reply.Set(cRPL_VALUE, c.P1I);
      break;
    case 14:
      reply.Set(cRPL_VALUE, c.P2S);
      break;
    case 15:
      reply.Set(cRPL_VALUE, c.P2I);
      break;
    case 21:
      reply.Set(cRPL_LIMIT_MODES, c.LimitModes).Set(cRPL_LIMIT1, c.Limit1).Set(cRPL_LIMIT2, c.Limit2);
      break;
    default:
      return A::Unknown;
  }
  return A::Reply;
}

// Writes one of the six description requests (name halves with format/option, unit halves, gain, offset).
void WriteInfo(TSimChannelInfo& i, uint8_t k, const TKeldaRequest& rq) {
  const auto b = rq.Bytes();
  switch (k) {
    case 0:
      i.Fmt = GetField(b, cFLD_INFO_BYTE);
      SetHalf(i.Name, 0, rq);
      break;
    case 1:
      i.Option = GetField(b, cFLD_INFO_BYTE);
      SetHalf(i.Name, 1, rq);
      break;
    case 2:
      SetHalf(i.Unit, 0, rq);
      break;
    case 3:
      SetHalf(i.Unit, 1, rq);
      break;
    case 4:
      i.Gain = GetField(b, cFLD_VALUE);
      break;
    case 5:
      i.Ofs = GetField(b, cFLD_VALUE);
      break;
  }
}

// Function 9: user channel settings write, each request inside its block (limits outside any block).
A UserWrite(TSimLogger& l, const TKeldaRequest& rq) {
  TSimSetupState& s = l.Setup;
  const auto b = rq.Bytes();
  const uint8_t sub = rq.Sub();
  if (sub == 20) {
    // The limit mask is cleared only when the request carries the expected clear value.
    if (GetField(b, cFLD_CLEAR_LIMITS) != cCLEAR_LIMITS_VALUE) return A::Error;
    s.LimitMask = 0;
    return A::Reply;
  }
  const uint8_t ch = GetField(b, cFLD_CHANNEL);
  if (ch > 14) return A::Error;
  TSimChannel& c = s.Channels[ch];
  // Sub-function ranges pick the block that must be open: 0..5 base, 6..11 display, 12..16
  // calibration.
  if (sub <= 5) {
    if (s.OpenBlock != cCONFIG_BLOCK_BASE) return A::Error;
    WriteInfo(c.Base, sub, rq);
    return A::Reply;
  }
  if (sub <= 11) {
    if (s.OpenBlock != cCONFIG_BLOCK_DISP_INFO) return A::Error;
    // The display subs are shifted down by cSUB_DISP_FIRST so WriteInfo sees the same k as for the
    // base description.
    WriteInfo(c.Disp, static_cast<uint8_t>(sub - cSUB_DISP_FIRST), rq);
    return A::Reply;
  }
  if (sub <= 16) {
    if (s.OpenBlock != cCONFIG_BLOCK_CALIBRATION) return A::Error;
    const float v = GetField(b, cFLD_VALUE);
    switch (sub) {
      case 12:
        c.P1S = v;
        break;
      case 13:
        c.P1I = v;
        break;
      case 14:
        c.P2S = v;
        break;
      // Subs 15 and 16 both write the second calibration value; 15 also turns calibration off and
      // 16 turns it on.
      case 15:
        c.P2I = v;
        c.CalOn = false;
        break;
      case 16:
        c.P2I = v;
        c.CalOn = true;
        break;
    }
    return A::Reply;
  }
  if (sub == 21) {
    // The first limit request sets the modes, Limit1 and the channel's mask bit (channel 3 sets
    // 0x0008); the second sets only Limit2 and leaves the mask as it is.
    if (GetField(b, cFLD_LIMIT_WHICH) == 0) {
      c.LimitModes = GetField(b, cFLD_LIMIT_MODES);
      c.Limit1 = GetField(b, cFLD_LIMIT_RAW);
      s.LimitMask |= static_cast<uint16_t>(1u << ch);
    } else {
      c.Limit2 = GetField(b, cFLD_LIMIT_RAW);
    }
    return A::Reply;
  }
  // Subs 17..19 and anything above 21 are unknown.
  return A::Unknown;
}

// Function 10: formatting.
A Format(TSimLogger& l, const TKeldaRequest& rq, TKeldaReply& reply) {
  TSimSetupState& s = l.Setup;
  switch (rq.Sub()) {
    case 1:
      s.Formatting = true;
      return A::Reply;
    case 2:
      s.Formatting = false;
      return A::Reply;
    case 3: {
      // With PollsUntilReady at 2, the polls after an erase answer busy, busy, then ready, because
      // each busy poll counts BusyPolls down once.
      const bool ready = !s.NeverReady && s.BusyPolls <= 0;
      if (s.BusyPolls > 0) --s.BusyPolls;
      reply.Set(cRPL_FORMAT_STATUS, ready ? cFORMAT_READY_BIT : uint8_t{0});
      return A::Reply;
    }
    case 6: {
      const uint16_t unit = GetField(rq.Bytes(), cFLD_ERASE_PAGE);
      // An erase is accepted only between 10/1 and 10/2, with the format guard, and for a unit
      // below cSIM_ERASE_UNITS.
      if (!s.Formatting || !HasGuard(rq.Bytes(), cFLD_FORMAT_GUARD1, cFORMAT_GUARD) || unit >= cSIM_ERASE_UNITS)
        return A::Error;
      // The hook clears the pages before the counters change; with no hook installed the erase is
      // only counted.
      if (s.EraseHook) s.EraseHook(unit);
      ++s.EraseCount;
      s.LastErasedUnit = unit;
      // Starts a new busy stretch for 10/3 after every accepted erase.
      s.BusyPolls = s.PollsUntilReady;
      return A::Reply;
    }
    default:
      return A::Unknown;
  }
}

// Functions 12 and 13: clock.
A Clock(TSimLogger& l, const TKeldaRequest& rq, TKeldaReply& reply) {
  TSimSetupState& s = l.Setup;
  const auto b = rq.Bytes();
  double v = 0;
  // Function and sub-function combined into one key, so 13/2 becomes 1302.
  switch (rq.Func() * 100 + rq.Sub()) {
    case 1200:
      PutClock(reply.Bytes(), s.Clock.Now());
      if (s.InvalidClock) reply.B[5] = 0xFF;  // month 256: no date
      return A::Reply;
    case 1203:
      PutMinuteTime(reply.Bytes(), s.StartTime);
      return A::Reply;
    case 1204:
      PutMinuteTime(reply.Bytes(), s.StopTime);
      return A::Reply;
    case 1300:
      if (!GetPackedClock(b, v)) return A::Error;
      // A frozen clock stays frozen and only takes the new value; a running clock restarts from
      // it.
      if (s.Clock.Frozen())
        s.Clock.Freeze(v);
      else
        s.Clock.Set(v);
      // A valid set clears the fault that made 12/0 answer with no date.
      s.InvalidClock = false;
      return A::Reply;
    case 1302:
    case 1304:
      if (!GetMinuteTime(b, v)) return A::Error;
      (rq.Sub() == 2 ? s.StartTime : s.StopTime) = v;
      return A::Reply;
    default:
      return A::Unknown;
  }
}

// Function 15: service data, inside service mode; writes inside their service block.
A Service(TSimLogger& l, const TKeldaRequest& rq, TKeldaReply& reply) {
  TSimSetupState& s = l.Setup;
  const auto b = rq.Bytes();
  const uint8_t sub = rq.Sub();
  if (sub == 0) {
    if (HasGuard(b, cFLD_GUARD1, cSERVICE_GUARD)) {
      s.ServiceMode = true;
      return A::Reply;
    }
    // A 15/0 without the guard leaves service mode only when bytes 3 and 4 are zero, and leaving
    // also closes any open service block.
    if (b[3] != 0 || b[4] != 0) return A::Error;
    s.ServiceMode = false;
    s.OpenServiceBlock = -1;
    return A::Reply;
  }
  // Every other service sub-function needs service mode entered first.
  if (!s.ServiceMode) return A::Error;
  auto inBlock = [&](int block) { return s.OpenServiceBlock == block; };
  switch (sub) {
    case 1:
      reply.Set(cFLD_INT_CHANNEL_HW, s.IntChannelHw).Set(cFLD_INT_CHANNEL_ACTIVE, s.IntChannelActive);
      return A::Reply;
    case 3:
      reply.Set(cFLD_INT_CFG, l.wCfgWord).Set(cFLD_INT_ACCU, l.wAccu);
      return A::Reply;
    case 7: {
      const int block = GetField(b, cFLD_BLOCK);
      // Opens only the internal or factory block, and only while no service block is open.
      if (!HasGuard(b, cFLD_GUARD1, cSERVICE_BLOCK_GUARD) || s.OpenServiceBlock != -1 ||
          (block != cSERVICE_BLOCK_INTERNAL && block != cSERVICE_BLOCK_FACTORY))
        return A::Error;
      s.OpenServiceBlock = block;
      return A::Reply;
    }
    case 6:
      if (!HasGuard(b, cFLD_GUARD1, cSERVICE_BLOCK_GUARD) || GetField(b, cFLD_BLOCK) != s.OpenServiceBlock)
        return A::Error;
      s.OpenServiceBlock = -1;
      return A::Reply;
    case 2:
      if (!inBlock(cSERVICE_BLOCK_INTERNAL)) return A::Error;
      s.IntChannelHw = GetField(b, cFLD_INT_CHANNEL_HW);
      s.IntChannelActive = GetField(b, cFLD_INT_CHANNEL_ACTIVE);
      return A::Reply;
    case 4:
      if (!inBlock(cSERVICE_BLOCK_INTERNAL)) return A::Error;
      l.wCfgWord = GetField(b, cFLD_INT_CFG);
      l.wAccu = GetField(b, cFLD_INT_ACCU);
      return A::Reply;
    case 5:
      if (!inBlock(cSERVICE_BLOCK_INTERNAL)) return A::Error;
      l.dwSerial = GetField(b, cFLD_FM_SN);
      return A::Reply;
    case 20: {
      const uint8_t w = GetField(b, cFLD_WORD);
      // Service text words run from cSERVICE_TEXT_FIRST_WORD to 11 and go into the same text area
      // as the words written by 4/5.
      if (!inBlock(cSERVICE_BLOCK_INTERNAL) || w < cSERVICE_TEXT_FIRST_WORD || w > 11) return A::Error;
      SetTextAreaBytes(l, w * cTEXT_WORD_SIZE, GetField(b, cFLD_TEXT_WORD));
      return A::Reply;
    }
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: {
      const uint8_t ch = GetField(b, cFLD_CHANNEL);
      if (!inBlock(cSERVICE_BLOCK_FACTORY) || ch > 14) return A::Error;
      TSimChannelInfo& d = s.Channels[ch].Device;
      // The info byte is read for all six subs but used only by 11..14.
      const uint8_t k = GetField(b, cFLD_INFO_BYTE);
      switch (sub) {
        case 11:
          d.Fmt = k;
          SetHalf(d.Name, 0, rq);
          break;
        case 12:
          d.Option = k;
          SetHalf(d.Name, 1, rq);
          break;
        case 13:
          // Unlike WriteInfo, the unit halves here also set the format (13) or option (14) byte.
          d.Fmt = k;
          SetHalf(d.Unit, 0, rq);
          break;
        case 14:
          d.Option = k;
          SetHalf(d.Unit, 1, rq);
          break;
        case 15:
          d.Gain = GetField(b, cFLD_VALUE);
          break;
        case 16:
          d.Ofs = GetField(b, cFLD_VALUE);
          break;
      }
      return A::Reply;
    }
    default:
      return A::Unknown;
  }
}

}  // namespace

TSimAnswer HandleSetupRequest(TSimLogger& l, const TKeldaRequest& rq, TKeldaReply& reply) {
  switch (rq.Func()) {
    case 2:
      // Function 2 is handled only for sub-function 2; any other sub is unknown.
      return rq.Sub() == 2 ? LiveValues(l, rq, reply) : A::Unknown;
    case 3:
      return ConfigRead(l, rq, reply);
    case 4:
      return ConfigWrite(l, rq);
    case 5:
      return Session(l, rq);
    case 6:
      return Control(l, rq);
    case 7:
      return ChannelRead(l, rq, reply);
    case 8:
      return UserRead(l, rq, reply);
    case 9:
      return UserWrite(l, rq);
    case 10:
      return Format(l, rq, reply);
    case 12:
    case 13:
      return Clock(l, rq, reply);
    case 15:
      return Service(l, rq, reply);
    default:
      return A::Unknown;
  }
}

namespace {
// Error and Unknown produce the same reply: the logger's current status with the error bit added.
void Answer(TSimLogger& l, const TSimRequest& q, TSimReply& r) {
  TKeldaReply reply;
  switch (HandleSetupRequest(l, TKeldaRequest::FromFrame(q.Frame), reply)) {
    case A::Reply:
      // Only bytes 1..6 are copied.
      for (size_t i = 1; i <= 6; ++i) r.Set(i, reply.B[i]);
      break;
    case A::NoReply:
      r.NoReply();
      break;
    case A::Error:
    case A::Unknown:
      r.SetStatus(uint8_t(l.bStatus | cSIM_STATUS_ERROR));
      break;
  }
}
}  // namespace

void ConnectFormatToMemory(TSimLogger& logger, TSimMemory& memory) {
  // The hook is installed under the logger's lock and holds the memory by reference.
  logger.Locked([&memory](TSimLogger& l) {
    // Unit n clears pages 8n .. 8n + 7, so unit 3 clears pages 24..31 and unit 1023 clears pages
    // 8184..8191.
    l.Setup.EraseHook = [&memory](uint16_t unit) {
      for (int i = 0; i < cSIM_PAGES_PER_ERASE_UNIT; ++i)
        memory.ErasePage(static_cast<uint16_t>(unit * cSIM_PAGES_PER_ERASE_UNIT + i));
    };
  });
}

void RegisterSetupHandlers(TSimHandlerTable& table) {
  // Whole functions: the sub-functions with handlers of their own (identification, status, text-area read, speed)
  // keep them.
  for (uint8_t func : {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 15}) table.RegisterFunction(func, Answer);
  // Restart is registered on its own with reply kind None, matching the NoReply that Session gives
  // it.
  table.Register(cRQ_RESTART.Func, cRQ_RESTART.Sub, Answer, TSimReplyKind::None);
}

}  // namespace tz8::loggersim
