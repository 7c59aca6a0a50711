/*
 * Checks the byte layout of the logger protocol's 8-byte frames against fixed vectors: requests
 * with their CRC-8 in byte 7, reply fields, the three clock layouts, text and calendar-date
 * conversion, and the probe frames of the CRC-8 and CRC-16 variants. Most cases go both ways: a
 * value is built into a frame and compared byte for byte, then parsed back and compared with the
 * value it came from. Dt fails the test and returns -1 for a date that does not exist, so a
 * mistyped expected value cannot pass silently.
 */
#include <gtest/gtest.h>

#include <vector>

#include "KeldaDateTime.h"
#include "KeldaProtocol.h"

using namespace tz8;

namespace {
using Frame8 = std::array<uint8_t, 8>;

double Dt(int y, int mo, int d, int h, int mi, int s) {
  double v = -1;
  EXPECT_TRUE(TryEncodeDateTime(y, mo, d, h, mi, s, 0, v));
  return v;
}
}  // namespace

// Byte 0 carries the function with bit 7 set (function 9 gives 0x89), byte 1 the sub-function (21
// is 0x15), bytes 2 to 6 the parameters. Multi-byte parameters are little-endian: the period
// 0x12345678 goes out as 78 56 34 12, and the gain 0.1f as its IEEE-754 bits 0x3DCCCCCD, that is
// CD CC CC 3D.
TEST(KeldaProtocol, RequestVectors) {
  struct Case {
    const char* what;
    TKeldaRequest request;
    Frame8 frame;  // as sent, with the CRC-8
  };
  const uint8_t text[4] = {'A', 'B', ' ', ' '};
  // PackLimitModes(3, 5) gives 0x2B, which is 3 in the low three bits and 5 in the next three (3 +
  // 5 * 8 = 43). The raw limit -10 goes out as F6 FF, and a timer task mask such as 0x0181 lands
  // in bytes 5 and 6 as 81 01.
  const Case cases[] = {
      {"1/0 identification", TKeldaRequest(cRQ_IDENT), {0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAA}},
      {"5/1 speed 4",
       TKeldaRequest(cRQ_SPEED).Set(cFLD_SPEED, uint8_t{4}),
       {0x85, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x76}},
      {"4/0 timer 7 with tasks", MakeTimerMaskRequest(7, 0x0181), {0x84, 0x00, 0x07, 0x02, 0x00, 0x81, 0x01, 0x80}},
      {"4/0 timer 2 with tasks", MakeTimerMaskRequest(2, 0x0004), {0x84, 0x00, 0x02, 0x01, 0x00, 0x04, 0x00, 0x54}},
      {"4/0 unused timer", MakeTimerMaskRequest(5, 0), {0x84, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0xB1}},
      {"4/1 period",
       TKeldaRequest(cRQ_SET_TIMER_PERIOD).Set(cFLD_TIMER, uint8_t{3}).Set(cFLD_PERIOD, 0x12345678u),
       {0x84, 0x01, 0x03, 0x78, 0x56, 0x34, 0x12, 0x33}},
      {"4/5 text word",
       TKeldaRequest(cRQ_SET_TEXT_WORD).Set(cFLD_WORD, uint8_t{0}).Set(cFLD_TEXT_WORD, text),
       {0x84, 0x05, 0x00, 0x41, 0x42, 0x20, 0x20, 0x7B}},
      {"9/4 gain 0.1",
       TKeldaRequest(cRQ_SET_GAIN).Set(cFLD_CHANNEL, uint8_t{2}).Set(cFLD_VALUE, 0.1f),
       {0x89, 0x04, 0x02, 0xCD, 0xCC, 0xCC, 0x3D, 0xF2}},
      {"9/21 limit 1",
       TKeldaRequest(cRQ_SET_LIMIT)
           .Set(cFLD_CHANNEL, uint8_t{6})
           .Set(cFLD_LIMIT_WHICH, uint8_t{0})
           .Set(cFLD_LIMIT_MODES, PackLimitModes(3, 5))
           .Set(cFLD_LIMIT_RAW, int16_t{-10}),
       {0x89, 0x15, 0x06, 0x00, 0x2B, 0xF6, 0xFF, 0x24}},
      {"9/20 clear limits",
       TKeldaRequest(cRQ_CLEAR_LIMITS).Set(cFLD_CLEAR_LIMITS, cCLEAR_LIMITS_VALUE),
       {0x89, 0x14, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x51}},
      {"6/3 measure",
       TKeldaRequest(cRQ_MEASURE).Set(cFLD_MEASURE_MASK, uint16_t{0x00FF}),
       {0x86, 0x03, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xAB}},
      {"5/5 session block 3",
       MakeGuardedRequest(cRQ_BEGIN_BLOCK, cSESSION_GUARD, 3),
       {0x85, 0x05, 0x03, 0x5A, 0xC3, 0x00, 0x00, 0x8F}},
      {"5/2 restart",
       MakeGuardedRequest(cRQ_RESTART, cRESTART_GUARD),
       {0x85, 0x02, 0x00, 0xB0, 0x07, 0x00, 0x00, 0xDB}},
      {"10/6 erase 1023", MakeEraseRequest(1023), {0x8A, 0x06, 0x00, 0xFF, 0x03, 0xF0, 0x6D, 0xA0}},
      {"15/5 serial",
       TKeldaRequest(cRQ_SET_SERIAL).Set(cFLD_FM_SN, 305419896u),
       {0x8F, 0x05, 0x00, 0x78, 0x56, 0x34, 0x12, 0x17}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.request.Frame(), c.frame) << c.what;
    // The simulator reads the same request back from the frame.
    EXPECT_EQ(TKeldaRequest::FromFrame(c.frame), c.request) << c.what;
  }
}

TEST(KeldaProtocol, ReplyFields) {
  // 1/0: class 0x660E, firmware 2.03, PC version 1.12.
  const std::array<uint8_t, 8> ident{0x00, 0x01, 0x66, 0x0E, 0x02, 0x03, 0x0C, 0};
  // Class 0x660E sits big-endian in bytes 2 and 3 and firmware 0x0203 in bytes 4 and 5, while the
  // PC version 0x010C is split: its high byte is in byte 1 and its low byte in byte 6. PutIdent
  // must reproduce all eight bytes.
  EXPECT_EQ(GetIdent(ident), (TIdent{0x660E, 0x0203, 0x010C}));
  TKeldaReply r;
  PutIdent(r.Bytes(), {0x660E, 0x0203, 0x010C});
  EXPECT_EQ(r.B, ident);

  // 1/3: serial number = word 3 * 65536 + word 1.
  const std::array<uint8_t, 8> serial{0x10, 0x78, 0x56, 0x34, 0x12, 0, 0, 0};
  // Bytes 1-2 read little-endian as 0x5678 and bytes 3-4 as 0x1234, so 0x1234 * 65536 + 0x5678 =
  // 0x12345678.
  EXPECT_EQ(GetField(serial, cRPL_SERIAL), 0x12345678u);

  // 2/2: three signed raw values.
  const std::array<uint8_t, 8> live{0x10, 0xF6, 0xFF, 0x00, 0x80, 0xFF, 0x7F, 0};
  // Each value is a little-endian int16: F6 FF is -10, 00 80 is the minimum and FF 7F the maximum,
  // so the sign must come from the 16-bit value and not from a byte.
  EXPECT_EQ(GetField(live, cRPL_LIVE_VALUES[0]), -10);
  EXPECT_EQ(GetField(live, cRPL_LIVE_VALUES[1]), -32768);
  EXPECT_EQ(GetField(live, cRPL_LIVE_VALUES[2]), 32767);

  // 7/4: format and a single gain.
  const std::array<uint8_t, 8> gain{0x10, 0x02, 0, 0x00, 0x00, 0x80, 0x3F, 0};
  EXPECT_EQ(GetField(gain, cRPL_INFO_BYTE), 2);
  EXPECT_EQ(GetField(gain, cRPL_VALUE), 1.0f);

  uint8_t rec = 0, alarm = 0;
  // Only three bits are taken for each field: with 0xFF unmasked, the alarm would come out as 31
  // rather than 7.
  UnpackLimitModes(0xFF, rec, alarm);
  EXPECT_EQ(rec, 7);
  EXPECT_EQ(alarm, 7);
}

// A clock reply holds second, minute, hour, day - 1, month - 1 and year - 2000 in bytes 1 to 6, so
// 7 May 2014 12:34:56 is 56 34 12 6 4 14. Only those six bytes are compared after PutClock.
TEST(KeldaProtocol, ClockBytes) {
  // A logger clock of 12:34:56 on 2014-05-07.
  const double t = Dt(2014, 5, 7, 12, 34, 56);
  const std::array<uint8_t, 8> reply{0x10, 56, 34, 12, 6, 4, 14, 0};
  double got = 0;
  ASSERT_TRUE(GetClock(reply, got));
  EXPECT_DOUBLE_EQ(got, t);
  std::array<uint8_t, 8> built{};
  PutClock(built, t);
  EXPECT_TRUE(std::equal(built.begin() + 1, built.begin() + 7, reply.begin() + 1));

  // The same time written with 13/0 carries the seconds in the top bits of [3] and [4].
  TKeldaRequest set(cRQ_SET_CLOCK);
  // Minute, hour, day - 1, month - 1 and year - 2000 go into bytes 2 to 6. The second is split
  // over the top three bits of bytes 3 and 4, above the hour (at most 23) and the day (at most
  // 30): 56 = 7 * 8 + 0, so byte 3 gets 0 * 32 and byte 4 gets 7 * 32.
  PutPackedClock(set.Bytes(), t);
  EXPECT_EQ(set.Frame(), (Frame8{0x8D, 0x00, 34, 12 + 32 * 0, 6 + 32 * 7, 4, 14, 0xF4}));
  ASSERT_TRUE(GetPackedClock(set.Bytes(), got));
  EXPECT_DOUBLE_EQ(got, t);
  for (int s : {0, 7, 8, 59}) {
    PutPackedClock(set.Bytes(), Dt(2031, 12, 31, 23, 59, s));
    ASSERT_TRUE(GetPackedClock(set.Bytes(), got));
    EXPECT_DOUBLE_EQ(got, Dt(2031, 12, 31, 23, 59, s)) << s;
  }

  // 13/2: seconds are dropped; 12/3 reads the same layout.
  TKeldaRequest start(cRQ_SET_START_TIME);
  PutMinuteTime(start.Bytes(), Dt(2020, 2, 29, 8, 15, 42));
  EXPECT_EQ(start.Frame(), (Frame8{0x8D, 0x02, 15, 8, 28, 1, 20, 0x7B}));
  ASSERT_TRUE(GetMinuteTime(start.Bytes(), got));
  EXPECT_DOUBLE_EQ(got, Dt(2020, 2, 29, 8, 15, 0));

  // Bytes that form no date-time.
  const std::array<uint8_t, 8> bad[] = {
      {0x10, 60, 0, 0, 0, 0, 14, 0},  // second 60
      {0x10, 0, 0, 24, 0, 0, 14, 0},  // hour 24
      {0x10, 0, 0, 0, 30, 1, 14, 0},  // 31 February
      {0x10, 0, 0, 0, 0, 12, 14, 0},  // month 13
      {0x10, 0, 0, 0, 28, 1, 13, 0},  // 29 February 2013
  };
  // The whole calendar is checked, not just each byte's range: day byte 30 in month byte 1 is 31
  // February, and day byte 28 with year 13 is 29 February of a year that is not a leap year.
  for (const auto& b : bad) EXPECT_FALSE(GetClock(b, got));
}

TEST(KeldaProtocol, TextsAndDates) {
  EXPECT_EQ(TextToBytes("AB", 12), QByteArray("AB          "));
  EXPECT_EQ(TextToBytes("ABCDEFGHIJKLMN", 12), QByteArray("ABCDEFGHIJKL"));
  EXPECT_EQ(TextToBytes("°C", 6), QByteArray("\xB0"
                                             "C    "));
  EXPECT_EQ(BytesToTrimmedText(QByteArray("\xB0"
                                          "C    ")),
            "°C");
  // A leading blank is kept only where the text is trimmed at its end alone.
  EXPECT_EQ(BytesToTrimmedText(" p    "), "p");
  EXPECT_EQ(BytesToRightTrimmedText(" p    "), " p");
  EXPECT_EQ(BytesToTrimmedText(QByteArray(6, '\0')), "");

  // The layout is year - 2000, month - 1, day - 1 and a zero byte. The time of day is ignored, and
  // years outside the encodable span, such as 1999 and 2100, give four zeros.
  EXPECT_EQ(CalDateToBytes(Dt(2014, 5, 7, 0, 0, 0)), (std::array<uint8_t, 4>{14, 4, 6, 0}));
  EXPECT_EQ(CalDateToBytes(Dt(2014, 5, 7, 18, 0, 0)), (std::array<uint8_t, 4>{14, 4, 6, 0}));
  EXPECT_EQ(CalDateToBytes(Dt(1999, 12, 31, 0, 0, 0)), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(CalDateToBytes(Dt(2100, 1, 1, 0, 0, 0)), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(BytesToCalDate(14, 4, 6), Dt(2014, 5, 7, 0, 0, 0));
  EXPECT_DOUBLE_EQ(BytesToCalDate(0, 12, 0), 36526.0);  // month 13: 2000-01-01
  EXPECT_DOUBLE_EQ(BytesToCalDate(1, 1, 28), 36526.0);  // 29 February 2001
}

// The second is taken from the time rounded to whole milliseconds and is then truncated. 1e-10 day
// is about 8.6 microseconds, so t - 1e-10 rounds up to 07:08:09.000, while 07:08:09.900 stays
// second 9 instead of becoming 10.
TEST(KeldaProtocol, ClockSecondsComeFromTheMillisecondRoundedTime) {
  const double t = Dt(2014, 5, 6, 7, 8, 9);
  std::array<uint8_t, 8> b{};
  PutClock(b, t - 1e-10);  // a few microseconds below 07:08:09: still second 9
  EXPECT_EQ(b[1], 9);
  EXPECT_EQ(b[2], 8);
  PutClock(b, t + 0.9 / 86400);  // 07:08:09.900: the milliseconds are dropped
  EXPECT_EQ(b[1], 9);
  // 23:59:59.9999 rounds to midnight of 2 January 2000, so the day byte (day - 1) is 1 and the
  // hour byte is 0.
  PutMinuteTime(b, Dt(2000, 1, 1, 23, 59, 59) + 0.9999 / 86400);  // rounds to the next day
  EXPECT_EQ(b[4], 1);
  EXPECT_EQ(b[3], 0);
}

TEST(KeldaProtocol, PortProbeRequests) {
  EXPECT_EQ(MakeProbeHandshakeRequest().Frame(), (Frame8{0x80, 0x06, 0x54, 0x5A, 0x38, 0x3F, 0x21, 0xDF}));
  EXPECT_EQ(MakeProbeIdentRequest().Frame(), (Frame8{0x81, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xC3}));
  EXPECT_EQ(MakeProbeSerialRequest().Frame(), (Frame8{0x86, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x21}));
  EXPECT_EQ(MakeTextPartRequest(1).Frame(), (Frame8{0x83, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF6}));

  EXPECT_TRUE(IsProbeHandshakeRequest(MakeProbeHandshakeRequest()));
  TKeldaRequest wrong = MakeProbeHandshakeRequest();
  wrong.B[6] ^= 1;
  EXPECT_FALSE(IsProbeHandshakeRequest(wrong));
  EXPECT_TRUE(IsProbeSerialRequest(MakeProbeSerialRequest()));
  EXPECT_FALSE(IsProbeSerialRequest(TKeldaRequest(cRQ_START)));

  std::array<uint8_t, 8> reply{0x01, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(IsProbeHandshakeAnswer(reply));
  PutProbeHandshakeAnswer(reply);
  EXPECT_EQ(reply[2], 0x4B);
  EXPECT_EQ(reply[3], 0x38);
  EXPECT_TRUE(IsProbeHandshakeAnswer(reply));
}

// The CRC-16 frames carry the function with bit 7 set in byte 0 (0x27 goes out as 0xA7) and their
// check bytes in bytes 6 and 7. Flipping one bit of byte 7 must make ReadCrc16Frame refuse the
// frame.
TEST(KeldaProtocol, Crc16ProbeFrames) {
  struct Case {
    const char* what;
    TKeldaRequest request;
    Frame8 frame;
  };
  const Case cases[] = {
      {"0/1 handshake", MakeCrc16HandshakeRequest(), {0x80, 0x01, 0x5A, 0x38, 0x3F, 0x21, 0xE6, 0x60}},
      {"1/0 class", MakeCrc16IdentRequest(), {0x81, 0x00, 0, 0, 0, 0x01, 0xCA, 0xDF}},
      {"0x27 serial address", MakeCrc16IndirectRequest(cADDR16_SERIAL), {0xA7, 0x00, 0x05, 0, 0, 0, 0xC0, 0x19}},
      {"10 fetch", MakeCrc16FetchRequest(), {0x8A, 0, 0, 0, 0, 0, 0x71, 0x1F}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildCrc16Frame(c.request), c.frame) << c.what;
    TKeldaRequest back;
    ASSERT_TRUE(ReadCrc16Frame(c.frame, back)) << c.what;
    EXPECT_EQ(back, c.request) << c.what;
    Frame8 bad = c.frame;
    bad[7] ^= 1;
    EXPECT_FALSE(ReadCrc16Frame(bad, back)) << c.what;
  }
  EXPECT_TRUE(IsCrc16HandshakeRequest(MakeCrc16HandshakeRequest()));

  // Replies: the handshake answer in [1], [2]; bit 7 of [0] must be clear.
  Frame8 reply{0x00, 0, 0, 0, 0, 0, 0, 0};
  PutCrc16HandshakeAnswer(reply);
  FinishCrc16Reply(reply);
  EXPECT_EQ(reply, (Frame8{0x00, 0x4B, 0x38, 0, 0, 0, 0x75, 0xA9}));
  EXPECT_TRUE(IsCrc16ReplyOk(reply));
  EXPECT_TRUE(IsCrc16HandshakeAnswer(reply));
  Frame8 request = reply;
  request[0] = 0x80;
  FinishCrc16Reply(request);
  EXPECT_FALSE(IsCrc16ReplyOk(request)) << "a request frame is no reply";
  EXPECT_FALSE(IsCrc16ReplyOk(std::span<const uint8_t>(reply.data(), 7))) << "a short reply";

  Frame8 data{};
  // The serial number is stored high byte first from byte 2 to byte 4, so 0x123456 gives 12 34 56.
  // A second PutCrc16Class replaces the first class.
  PutCrc16Class(data, 0x0001);
  PutCrc16Serial(data, 0x123456);
  EXPECT_EQ(data[2], 0x12);
  EXPECT_EQ(data[4], 0x56);
  EXPECT_EQ(GetCrc16Serial(data), 0x123456u);
  PutCrc16Class(data, 0xABCD);
  EXPECT_EQ(GetCrc16Class(data), 0xABCD);
}
