// Page header and packet decoding with fixed byte vectors, and the dew point.
#include "Page.h"
#include "ReaderTestSupport.h"
#include "Record.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tz8;
using namespace tz8::reader;
using tz8::reader::test::TFactoryScaler;

namespace {

constexpr int64_t cTICK = 2000;  // one logger tick (1/512 s) in the reader's unit
constexpr int64_t cNO_LIMIT = std::numeric_limits<int64_t>::max();

// A 1056-byte page: the header, then the body bytes from byte 8 on, the rest erased.
std::vector<uint8_t> PageBytes(std::vector<uint8_t> header, const std::vector<uint8_t>& body) {
  header.resize(8, 0);
  header.insert(header.end(), body.begin(), body.end());
  header.resize(1056, 0xFF);
  return header;
}

TPageV3_6 LoadPage(const std::vector<uint8_t>& bytes, uint16_t no = 3) {
  TPageV3_6 page;
  page.New(no, bytes.data(), static_cast<uint16_t>(bytes.size()));
  return page;
}

std::vector<TData> Samples(const TRecord& rec, int ch) { return rec.GetItem(ch)->Items(); }

int64_t TicksOf(const QDateTime& utc) {
  const QDateTime epoch(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
  return epoch.secsTo(utc) * 512;
}

// A header of a page that is no start page and has no limit packets, time t ticks, start page s.
std::vector<uint8_t> PlainHeader(int64_t t, uint16_t s, uint8_t flags = 0x00) {
  const auto u = static_cast<uint64_t>(t);
  return {flags,
          uint8_t(u >> 32),
          uint8_t(u),
          uint8_t(u >> 8),
          uint8_t(u >> 16),
          uint8_t(u >> 24),
          uint8_t(s & 0xFF),
          uint8_t(s >> 8)};
}

}  // namespace

TEST(PageHeader, StartPageWithLimitsOf2014) {
  const std::vector<uint8_t> header = {0x21, 0x35, 0x00, 0xB2, 0x8D, 0xF6, 0x64, 0x00};
  TPageV3_6 page;
  page.New(100, header.data(), 8);  // a page object holding the header alone answers every header question
  EXPECT_TRUE(page.IsValid());
  EXPECT_EQ(page.GetOvfCnt(), 0);
  EXPECT_TRUE(page.IsStartPage());
  EXPECT_EQ(page.GetLimitPackets(), 15);
  EXPECT_EQ(page.GetStartPageNo(), 100);
  EXPECT_EQ(page.GetChannelMask(), 0x35u);
  EXPECT_EQ(page.GetFirstChannel(), 1);
  EXPECT_FALSE(page.IsExtendedHeader());
  EXPECT_FALSE(page.IsGroup());
  EXPECT_EQ(page.No(), 100);
  const int64_t expectedTicks = TicksOf(QDateTime(QDate(2014, 5, 6), QTime(7, 8, 9), QTimeZone::utc()));
  EXPECT_EQ(page.GetTime(), expectedTicks * cTICK);
  EXPECT_EQ(page.GetTime(), int64_t(0x35F68DB200) * 2000);
}

TEST(PageHeader, FlagsOverflowCountAndLimitPacketCount) {
  struct Case {
    uint8_t byte0;
    bool valid, start, extended, group;
    int limits;
  };
  const Case cases[] = {
      {0x00, true, false, false, false, 0},  {0x01, true, false, false, false, 1}, {0x21, true, true, false, false, 15},
      {0x20, true, true, false, false, 0},   {0x18, true, false, true, true, 0},   {0x80, true, false, false, false, 0},
      {0xC0, false, false, false, false, 0}, {0xFF, false, true, true, true, 15},
  };
  for (const auto& c : cases) {
    const TPageV3_6 page = LoadPage(PageBytes({c.byte0}, {}));
    EXPECT_EQ(page.IsValid(), c.valid) << int(c.byte0);
    EXPECT_EQ(page.IsStartPage(), c.start) << int(c.byte0);
    EXPECT_EQ(page.IsExtendedHeader(), c.extended) << int(c.byte0);
    EXPECT_EQ(page.IsGroup(), c.group) << int(c.byte0);
    EXPECT_EQ(page.GetLimitPackets(), c.limits) << int(c.byte0);
  }
}

TEST(PageHeader, IntervalOfTheOlderLayout) {
  EXPECT_EQ(LoadPage(PageBytes({}, {0, 2, 0x00, 0x03})).GetInterval(), 2 * 3 * 1000);
  EXPECT_EQ(LoadPage(PageBytes({}, {0, 0, 0x00, 0x00})).GetInterval(), int64_t(256) * 65536 * 1000);
  EXPECT_EQ(LoadPage(PageBytes({}, {0, 1, 0x01, 0x00})).GetInterval(), 256 * 1000);  // big-endian word
  EXPECT_EQ(TPage().GetChannelNameExt(3), QString());
}

TEST(PageHeader, MissingBytesReadAsZeroAndCopiesKeepTheNumber) {
  TPageV3_6 empty;
  EXPECT_EQ(empty.GetStartPageNo(), 0);
  EXPECT_EQ(empty.GetTime(), 0);
  TRecord rec;
  empty.ReadData(rec, TFactoryScaler(), 0, cNO_LIMIT);  // nothing to decode, nothing read past the end
  EXPECT_EQ(rec.GetItem(0)->Count(), 0);

  TPage copy;
  const TPageV3_6 source = LoadPage(PageBytes({0x20, 0, 1, 0, 0, 0, 7, 0}, {}), 77);
  copy.New(source);
  EXPECT_EQ(copy.No(), 77);
  EXPECT_EQ(copy.Size(), 1056u);
  EXPECT_EQ(copy.GetStartPageNo(), 7);
}

TEST(PageDecoding, StepsJumpAndEndPacket) {
  const int64_t t0 = 1000000;
  const std::vector<uint8_t> body = {
      0xAA, 0xBB,              // two bytes the decoder skips
      0xFF, 0x07, 0x0A, 0x00,  // channel 0, step -1 tick, raw 10
      0x00, 0x0C, 0x14, 0x00,  // channel 0, step 0x400 in seconds: back 1024 s, raw 20
      0x05, 0x10, 0xF6, 0xFF,  // channel 1, step +5 ticks, raw -10
      0x01, 0xF0, 0x00, 0x00,  // channel 15, jump of 0x01000000 ticks (32768 s), no value
      0x00, 0x20, 0x01, 0x00,  // channel 2, step 0, raw 1
      0xFF, 0xFF, 0xFF, 0xFF,  // end of the page's data
      0x00, 0x00, 0x05, 0x00,  // not decoded
  };
  TPageV3_6 page = LoadPage(PageBytes(PlainHeader(t0, 4), body));
  TRecord rec;
  page.ReadData(rec, TFactoryScaler(), 4, cNO_LIMIT);

  const int64_t t1 = t0 - 1, t2 = t1 - 1024 * 512, t3 = t2 + 5, t4 = t3 + 16777216;
  EXPECT_EQ(Samples(rec, 0), (std::vector<TData>{{t1 * cTICK, 10 * 0.1f}, {t2 * cTICK, 20 * 0.1f}}));
  EXPECT_EQ(Samples(rec, 1), (std::vector<TData>{{t3 * cTICK, -10 * 0.1f}}));
  EXPECT_EQ(Samples(rec, 2), (std::vector<TData>{{t4 * cTICK, 0.004f}}));
  EXPECT_EQ(rec.GetItem(15)->Count(), 0);
  EXPECT_EQ(16777216, 32768 * 512);
}

TEST(PageDecoding, LimitPacketsAndWhereTheValuesBegin) {
  // A start page with header bit 0: 15 limit packets in bytes 8..97, bytes 98..99 skipped, values from byte 100.
  std::vector<uint8_t> body;
  auto limit = [&](uint8_t b0, uint8_t b1, int16_t l1, int16_t l2) {
    body.insert(body.end(), {b0, b1, uint8_t(l1), uint8_t(uint16_t(l1) >> 8), uint8_t(l2), uint8_t(uint16_t(l2) >> 8)});
  };
  limit(0xF5, 0xCA, 300, 700);  // channel 5 (high bits ignored), AL 1, RL 2 (bits 7-6 ignored)
  limit(0x06, 0x00, 1, 2);      // channel 6, overwritten by the next packet
  limit(0x06, 0x3F, -50, 300);  // channel 6, AL 7, RL 7
  limit(0x0F, 0x3F, 100, 100);  // channel 15: skipped
  while (body.size() < 90) limit(0x0F, 0, 0, 0);
  body.insert(body.end(), {0xFF, 0xFF});              // bytes 98..99: would end the page if read as a packet
  body.insert(body.end(), {0x00, 0x00, 0x64, 0x00});  // byte 100: channel 0, raw 100

  TRecord rec;
  TPageV3_6 page = LoadPage(PageBytes({0x21, 0, 0, 0, 0, 0, 9, 0}, body));
  page.ReadData(rec, TFactoryScaler(), 9, cNO_LIMIT);
  const TKeldaLimit& l5 = rec.GetItem(5)->Limit();
  EXPECT_EQ(l5.READ, 1);
  EXPECT_EQ(l5.AL, 1);
  EXPECT_EQ(l5.RL, 2);
  EXPECT_FLOAT_EQ(l5.VALUE1, 30.0f);
  EXPECT_FLOAT_EQ(l5.VALUE2, 70.0f);
  const TKeldaLimit& l6 = rec.GetItem(6)->Limit();
  EXPECT_EQ(l6.AL, 7);
  EXPECT_EQ(l6.RL, 7);
  EXPECT_FLOAT_EQ(l6.VALUE1, -5.0f);
  EXPECT_FLOAT_EQ(l6.VALUE2, 30.0f);
  EXPECT_EQ(rec.GetItem(0)->Limit().READ, 0);
  ASSERT_EQ(rec.GetItem(0)->Count(), 1);
  EXPECT_FLOAT_EQ(rec.GetItem(0)->GetItem(0).Value(), 10.0f);

  struct Case {
    uint8_t flags;
    size_t firstValue;
  };
  // Without bit 0 the values begin at byte 10; a page that is no start page has one limit packet.
  for (const Case c : {Case{0x20, 10}, Case{0x00, 10}, Case{0x01, 16}}) {
    std::vector<uint8_t> bytes = PageBytes({c.flags}, {});
    std::fill(bytes.begin() + 8, bytes.begin() + ptrdiff_t(c.firstValue), 0xFF);
    const std::vector<uint8_t> packet = {0x00, 0x30, 0x07, 0x00};  // channel 3, raw 7
    std::copy(packet.begin(), packet.end(), bytes.begin() + ptrdiff_t(c.firstValue));
    TRecord r;
    LoadPage(bytes).ReadData(r, TFactoryScaler(), 0, cNO_LIMIT);
    EXPECT_EQ(r.GetItem(3)->Count(), 1) << int(c.flags);
  }
}

TEST(PageDecoding, OnlyPagesOfTheRecordingUpToItsLastPageTime) {
  const int64_t t = 5000;
  const std::vector<uint8_t> bytes =
      PageBytes(PlainHeader(t, 0x1234, 0x01), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00});
  struct Case {
    int startPage;
    int64_t lastPageTime;
    bool decoded;
  };
  const Case cases[] = {
      {0x1234, t * cTICK, true},       // equal time: decoded
      {0x1234, t * cTICK - 1, false},  // written after the recording's last page
      {0x1235, cNO_LIMIT, false},      // another recording
      {0x11234, cNO_LIMIT, true},      // compared as 16-bit numbers
  };
  for (const auto& c : cases) {
    TRecord rec;
    LoadPage(bytes).ReadData(rec, TFactoryScaler(), c.startPage, c.lastPageTime);
    EXPECT_EQ(rec.GetItem(0)->Count(), c.decoded ? 1 : 0) << c.startPage;
    EXPECT_EQ(rec.GetItem(0)->Limit().READ, c.decoded ? 1 : 0) << c.startPage;
  }
}

TEST(PageDecoding, LastPacketAtByte1052AndPagesWithoutEndPacket) {
  // One limit packet: values from byte 16, 260 packets, the last at byte 1052.
  std::vector<uint8_t> body = {0x0F, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 260; ++i) body.insert(body.end(), {0x01, 0x40, uint8_t(i), 0x00});
  TRecord rec;
  LoadPage(PageBytes(PlainHeader(0, 0, 0x01), body)).ReadData(rec, TFactoryScaler(), 0, cNO_LIMIT);
  ASSERT_EQ(rec.GetItem(4)->Count(), 260);
  EXPECT_EQ(rec.GetItem(4)->GetItem(259).Time(), 260 * cTICK);

  // No limit packets: 261 packets from byte 10, two bytes left over that hold no packet.
  std::vector<uint8_t> plain = {0, 0};
  for (int i = 0; i < 262; ++i) plain.insert(plain.end(), {0x01, 0x40, 0x01, 0x00});
  TRecord rec2;
  LoadPage(PageBytes(PlainHeader(0, 0), plain)).ReadData(rec2, TFactoryScaler(), 0, cNO_LIMIT);
  EXPECT_EQ(rec2.GetItem(4)->Count(), 261);

  // A page object shorter than a page decodes its whole packets only.
  const std::vector<uint8_t> shortPage = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x40, 0x01, 0x00, 0x01, 0x40};
  TPageV3_6 page;
  page.New(0, shortPage);
  TRecord rec3;
  page.ReadData(rec3, TFactoryScaler(), 0, cNO_LIMIT);
  EXPECT_EQ(rec3.GetItem(4)->Count(), 1);
}

TEST(PageDecoding, HostileJumpsCannotOverflowTheRunningTime) {
  // The latest page time and 260 of the largest forward jumps, then a value; and the same backwards.
  for (const bool forward : {true, false}) {
    std::vector<uint8_t> body = {0, 0};
    const std::vector<uint8_t> jump =
        forward ? std::vector<uint8_t>{0x7F, 0xF0, 0xFF, 0xFF} : std::vector<uint8_t>{0x80, 0xF0, 0x00, 0x00};
    for (int i = 0; i < 260; ++i) body.insert(body.end(), jump.begin(), jump.end());
    body.insert(body.end(), {0xFF, 0x03, 0x01, 0x00});  // channel 0, step +1023 ticks
    const int64_t t0 = forward ? (int64_t(1) << 40) - 1 : 0;
    TRecord rec;
    LoadPage(PageBytes(PlainHeader(t0, 0), body)).ReadData(rec, TFactoryScaler(), 0, cNO_LIMIT);
    ASSERT_EQ(rec.GetItem(0)->Count(), 1);
    const int64_t J = forward ? 0x7FFFFF00 : -int64_t(0x80000000);
    EXPECT_EQ(rec.GetItem(0)->GetItem(0).Time(), (t0 + 260 * J + 1023) * cTICK) << forward;
  }
}

TEST(PageDecoding, OlderLayoutSkipsAFirstPacketThatEndsOrSteps) {
  struct Case {
    std::vector<uint8_t> first;
    int samples;
  };
  const Case cases[] = {
      {{0x01, 0x00, 0x01, 0x00}, 1},  // a value with a step: ignored
      {{0x00, 0x08, 0x01, 0x00}, 2},  // a value with step 0 (seconds unit): kept
      {{0x00, 0xF1, 0x00, 0x00}, 1},  // an end packet: ignored, decoding goes on
      {{0x00, 0xF0, 0x01, 0x00}, 1},  // a jump: applied
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> body = c.first;
    body.insert(body.end(), {0x02, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x03, 0x00});
    TPage page;
    const auto bytes = PageBytes(PlainHeader(100, 0), body);
    page.New(0, bytes);
    TRecord rec;
    page.ReadData(rec, TFactoryScaler(), 0, cNO_LIMIT);
    EXPECT_EQ(rec.GetItem(0)->Count(), c.samples) << int(c.first[1]);
    EXPECT_EQ(rec.GetItem(15)->Count(), 0);
  }
  // The jump moves the clock: 0x010000 ticks (byte 3 holds bits 23-16).
  TPage page;
  page.New(0, PageBytes(PlainHeader(100, 0), {0x00, 0xF0, 0x00, 0x01, 0x02, 0x00, 0x02, 0x00}));
  TRecord rec;
  page.ReadData(rec, TFactoryScaler(), 0, cNO_LIMIT);
  ASSERT_EQ(rec.GetItem(0)->Count(), 1);
  EXPECT_EQ(rec.GetItem(0)->GetItem(0).Time(), (100 + 0x10000 + 2) * cTICK);
}

TEST(DewPoint, MagnusFormulaAndFailures) {
  EXPECT_EQ(static_cast<float>(CalcDewPoint(50, 20)), 9.269264f);
  EXPECT_NEAR(CalcDewPoint(100, 20), 20, 1e-9);    // saturated air: the dew point is the temperature
  EXPECT_NEAR(CalcDewPoint(100, -10), -10, 1e-9);  // over ice
  EXPECT_LT(CalcDewPoint(50, -10), CalcDewPoint(50, 0));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& [rh, t] : {std::pair{0.0, 20.0},
                              {-5.0, 20.0},
                              {50.0, -240.7},
                              {nan, 20.0},
                              {50.0, nan},
                              {50.0, -240.69999} /* 10^-huge: log of 0 */,
                              {50.0, -240.70001} /* 10^+huge */})
    EXPECT_EQ(CalcDewPoint(rh, t), 0.0) << rh << " " << t;
}

TEST(PageDecoding, DewPointChannelsFollowTheHumidityPairs) {
  auto value = [](uint8_t ch, int16_t raw) {
    return std::vector<uint8_t>{0x00, uint8_t(ch << 4), uint8_t(raw), uint8_t(uint16_t(raw) >> 8)};
  };
  std::vector<uint8_t> body = {0, 0};
  for (const auto& p : {value(6, 200),      // T1 before any RH1: dew point of humidity 0, i.e. 0
                        value(5, 500),      // RH1 50 %
                        value(6, 200),      // T1 20 degrees: TD1 9.269264
                        value(6, 3000),     // T1 300 degrees: out of range, dropped, TD1 still added
                        value(5, 1500),     // RH1 150 %: dropped, but the dew point uses it
                        value(6, 200),      //
                        value(7, 1000),     // RH2 100 %
                        value(8, -100)}) {  // T2 -10 degrees
    body.insert(body.end(), p.begin(), p.end());
  }
  TFactoryScaler scaler;
  scaler.checkRange = true;
  TRecord rec;
  LoadPage(PageBytes(PlainHeader(0, 0), body)).ReadData(rec, scaler, 0, cNO_LIMIT);

  EXPECT_EQ(rec.GetItem(5)->Count(), 1);
  EXPECT_EQ(rec.GetItem(6)->Count(), 3);
  ASSERT_EQ(rec.GetItem(cCH_TD1)->Count(), 4);
  EXPECT_EQ(rec.GetItem(cCH_TD1)->GetItem(0).Value(), 0.0f);
  EXPECT_EQ(rec.GetItem(cCH_TD1)->GetItem(1).Value(), 9.269264f);
  EXPECT_EQ(rec.GetItem(cCH_TD1)->GetItem(2).Value(), static_cast<float>(CalcDewPoint(50, 300)));
  EXPECT_EQ(rec.GetItem(cCH_TD1)->GetItem(3).Value(), static_cast<float>(CalcDewPoint(150, 20)));
  ASSERT_EQ(rec.GetItem(cCH_TD2)->Count(), 1);
  EXPECT_NEAR(rec.GetItem(cCH_TD2)->GetItem(0).Value(), -10.0f, 1e-4);
  EXPECT_DOUBLE_EQ(rec.rh1, 150.0);
  EXPECT_DOUBLE_EQ(rec.rh2, 100.0);
}

TEST(Record, HandsChannelsWithSamplesOverAndKnowsItsStartDay) {
  TRecord rec;
  rec.SetInfo(1, 2, 1, 88473600000 + 44236800000, 0);  // one and a half days after 2000-01-01
  EXPECT_DOUBLE_EQ(rec.GetStartDays(), 1.5);
  EXPECT_EQ(rec.Count(), 17);
  rec.GetItem(3)->Add(1, 2.0f);
  EXPECT_EQ(rec.GetDataChannel(2), nullptr);   // no sample
  EXPECT_EQ(rec.GetDataChannel(17), nullptr);  // no such channel
  EXPECT_EQ(rec.GetDataChannel(-1), nullptr);
  auto channel = rec.GetDataChannel(3);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->Count(), 1);
  EXPECT_EQ(rec.GetItem(3), nullptr);  // the record no longer owns it
  EXPECT_EQ(rec.GetDataChannel(3), nullptr);
}
