// The simulated logger refuses what a logger refuses: writes outside their block, wrong guard bytes, service data
// outside service mode, erasing outside a format. The command-thread tests rely on it to catch wrong sequences.
#include <gtest/gtest.h>

#include "KeldaDateTime.h"
#include "KeldaProtocol.h"
#include "SimRequests.h"
#include "SimSetupRequests.h"

using namespace tz8;
using namespace tz8::loggersim;

namespace {
// Runs one request through the set-up handler and, when out is given, copies the reply so that a
// test can read its fields.
TSimAnswer Ask(TSimLogger& l, const TKeldaRequest& rq, TKeldaReply* out = nullptr) {
  TKeldaReply reply;
  const TSimAnswer a = HandleSetupRequest(l, rq, reply);
  if (out) *out = reply;
  return a;
}

// Begin accepts another guard so a test can send a wrong one; End always uses the session guard.
TKeldaRequest Begin(uint8_t block, TGuard guard = cSESSION_GUARD) {
  return MakeGuardedRequest(cRQ_BEGIN_BLOCK, guard, block);
}
TKeldaRequest End(uint8_t block) { return MakeGuardedRequest(cRQ_END_BLOCK, cSESSION_GUARD, block); }

// The four bytes written by the text-word request.
const uint8_t cText[4] = {'a', 'b', 'c', 'd'};
}  // namespace

// Each write must fail outside any block, fail inside a different block, and succeed only inside
// the block it belongs to.
TEST(SimSetup, BlockWritesNeedTheirOpenBlock) {
  struct Case {
    const char* what;
    TKeldaRequest request;
    int block;  // the block it belongs to
  };
  const Case cases[] = {
      {"4/5 text word", TKeldaRequest(cRQ_SET_TEXT_WORD).Set(cFLD_TEXT_WORD, cText), cCONFIG_BLOCK_GENERAL},
      {"4/14 user configuration", TKeldaRequest(cRQ_SET_USER_CFG), cCONFIG_BLOCK_GENERAL},
      {"4/10 pre-trigger time", TKeldaRequest(cRQ_SET_ADC).Set(cFLD_ADC_SELECT, uint8_t{1}), cCONFIG_BLOCK_GENERAL},
      {"4/6 display", TKeldaRequest(cRQ_SET_DISPLAY), cCONFIG_BLOCK_DISPLAY},
      {"4/7 views", TKeldaRequest(cRQ_SET_VIEWS), cCONFIG_BLOCK_DISPLAY},
      {"9/0 base name", TKeldaRequest(cRQ_SET_NAME1), cCONFIG_BLOCK_BASE},
      {"9/10 display gain", TKeldaRequest({9, 10}), cCONFIG_BLOCK_DISP_INFO},
      {"9/16 calibration", TKeldaRequest(cRQ_SET_CAL_P2I_ON), cCONFIG_BLOCK_CALIBRATION},
  };
  for (const auto& c : cases) {
    TSimLogger l;
    EXPECT_EQ(Ask(l, c.request), TSimAnswer::Error) << c.what << " outside any block";
    // Chooses a block other than the request's own: the base block for general writes, and the
    // general block for all others.
    const int other = c.block == cCONFIG_BLOCK_GENERAL ? cCONFIG_BLOCK_BASE : cCONFIG_BLOCK_GENERAL;
    ASSERT_EQ(Ask(l, Begin(uint8_t(other))), TSimAnswer::Reply);
    EXPECT_EQ(Ask(l, c.request), TSimAnswer::Error) << c.what << " in another block";
    // The other block is closed before the own block is opened, because the logger refuses a
    // second open block.
    ASSERT_EQ(Ask(l, End(uint8_t(other))), TSimAnswer::Reply);
    ASSERT_EQ(Ask(l, Begin(uint8_t(c.block))), TSimAnswer::Reply);
    EXPECT_EQ(Ask(l, c.request), TSimAnswer::Reply) << c.what;
    EXPECT_EQ(Ask(l, End(uint8_t(c.block))), TSimAnswer::Reply);
  }
}

// A begin needs the session guard and an existing block. A restart needs its own guard and gives
// no reply; it counts in Restarts and leaves OpenBlock at -1.
TEST(SimSetup, SessionsAndRestartCheckTheirGuards) {
  TSimLogger l;
  EXPECT_EQ(Ask(l, Begin(0, {0, 0})), TSimAnswer::Error);
  EXPECT_EQ(Ask(l, Begin(5)), TSimAnswer::Error);  // no such block
  ASSERT_EQ(Ask(l, Begin(2)), TSimAnswer::Reply);
  EXPECT_EQ(Ask(l, Begin(3)), TSimAnswer::Error);  // one block at a time
  EXPECT_EQ(Ask(l, End(3)), TSimAnswer::Error);    // not the open one
  EXPECT_EQ(Ask(l, MakeGuardedRequest(cRQ_RESTART, cSESSION_GUARD)), TSimAnswer::Error);
  // NoReply: the logger restarts without answering.
  EXPECT_EQ(Ask(l, MakeGuardedRequest(cRQ_RESTART, cRESTART_GUARD)), TSimAnswer::NoReply);
  EXPECT_EQ(l.Setup.Restarts, 1);
  EXPECT_EQ(l.Setup.OpenBlock, -1);  // a restart drops an open block
}

// Internal requests work only in service mode, which is entered with the service guard. Service
// writes also need their own service block. An unguarded service-mode request leaves service mode,
// after which internal requests fail again.
TEST(SimSetup, ServiceDataNeedsServiceModeAndItsBlock) {
  TSimLogger l;
  const auto setSerial = TKeldaRequest(cRQ_SET_SERIAL).Set(cFLD_FM_SN, 42u);
  const auto factoryGain = TKeldaRequest(cRQ_SET_DEVICE_GAIN).Set(cFLD_VALUE, 2.0f);
  EXPECT_EQ(Ask(l, TKeldaRequest(cRQ_INT_CONFIG)), TSimAnswer::Error);
  EXPECT_EQ(Ask(l, MakeGuardedRequest(cRQ_SERVICE_MODE, cSESSION_GUARD)), TSimAnswer::Error);
  ASSERT_EQ(Ask(l, MakeGuardedRequest(cRQ_SERVICE_MODE, cSERVICE_GUARD)), TSimAnswer::Reply);
  EXPECT_EQ(Ask(l, TKeldaRequest(cRQ_INT_CONFIG)), TSimAnswer::Reply);
  EXPECT_EQ(Ask(l, setSerial), TSimAnswer::Error);  // no service block open
  ASSERT_EQ(Ask(l, MakeGuardedRequest(cRQ_SERVICE_BEGIN_BLOCK, cSERVICE_BLOCK_GUARD, cSERVICE_BLOCK_INTERNAL)),
            TSimAnswer::Reply);
  EXPECT_EQ(Ask(l, factoryGain), TSimAnswer::Error);  // belongs to block 2
  EXPECT_EQ(Ask(l, setSerial), TSimAnswer::Reply);
  // The accepted serial write is stored in dwSerial.
  EXPECT_EQ(l.dwSerial, 42u);
  EXPECT_EQ(Ask(l, MakeGuardedRequest(cRQ_SERVICE_END_BLOCK, cSERVICE_BLOCK_GUARD, cSERVICE_BLOCK_INTERNAL)),
            TSimAnswer::Reply);
  EXPECT_EQ(Ask(l, TKeldaRequest(cRQ_SERVICE_MODE)), TSimAnswer::Reply);  // leave
  EXPECT_EQ(Ask(l, TKeldaRequest(cRQ_INT_CHANNELS)), TSimAnswer::Error);
}

// Erasing works only between format begin and format end, and only through the guarded erase
// request. Unit 1024 is refused while unit 5 is accepted. EraseHook records each unit that is
// actually erased.
TEST(SimSetup, ErasingOnlyInsideAFormat) {
  TSimLogger l;
  std::vector<int> units;
  l.Setup.EraseHook = [&](uint16_t unit) { units.push_back(unit); };
  EXPECT_EQ(Ask(l, MakeEraseRequest(5)), TSimAnswer::Error);
  ASSERT_EQ(Ask(l, TKeldaRequest(cRQ_FORMAT_BEGIN)), TSimAnswer::Reply);
  EXPECT_EQ(Ask(l, TKeldaRequest(cRQ_FORMAT_ERASE).Set(cFLD_ERASE_PAGE, uint16_t{5})), TSimAnswer::Error);  // no guard
  EXPECT_EQ(Ask(l, MakeEraseRequest(1024)), TSimAnswer::Error);
  // With two polls until ready, the first two ready polls report not ready and the third reports
  // ready.
  l.Setup.PollsUntilReady = 2;
  EXPECT_EQ(Ask(l, MakeEraseRequest(5)), TSimAnswer::Reply);
  EXPECT_EQ(units, std::vector<int>{5});
  TKeldaReply r;
  for (bool ready : {false, false, true}) {
    ASSERT_EQ(Ask(l, TKeldaRequest(cRQ_FORMAT_READY), &r), TSimAnswer::Reply);
    EXPECT_EQ((GetField(r.B, cRPL_FORMAT_STATUS) & cFORMAT_READY_BIT) != 0, ready);
  }
  EXPECT_EQ(Ask(l, TKeldaRequest(cRQ_FORMAT_END)), TSimAnswer::Reply);
  // After the format ends, erasing fails again.
  EXPECT_EQ(Ask(l, MakeEraseRequest(4)), TSimAnswer::Error);
}

// A clock write is accepted even when the clock is marked invalid. It clears InvalidClock and sets
// the clock to the time written, while a date with a bad month is refused.
TEST(SimSetup, ClockWritesNeedAValidTime) {
  TSimLogger l;
  TKeldaRequest set(cRQ_SET_CLOCK);
  PutPackedClock(set.Bytes(), EncodeDateTime(2014, 5, 7, 12, 34, 56));
  l.Setup.InvalidClock = true;
  // The clock is frozen at 0 first, so Now() can only match the written time if the write took
  // effect.
  l.Setup.Clock.Freeze(0);
  ASSERT_EQ(Ask(l, set), TSimAnswer::Reply);
  EXPECT_FALSE(l.Setup.InvalidClock);  // a set clock is valid again
  EXPECT_DOUBLE_EQ(l.Setup.Clock.Now(), EncodeDateTime(2014, 5, 7, 12, 34, 56));
  set.B[5] = 12;  // month 13
  EXPECT_EQ(Ask(l, set), TSimAnswer::Error);
}
