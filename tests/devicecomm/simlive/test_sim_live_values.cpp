// The simulator's scripted live values: the script texts of --live, and how sequences move on with the
// measurement requests.
#include <gtest/gtest.h>

#include "SimLiveValues.h"

using namespace tz8::loggersim;

// Each case parses one "channel=kind:values" text. Only the error text is checked when a parse
// fails. The cases show these rules: channels 0 to 14 are accepted, while 15 and -1 are refused.
// const takes exactly one value. seq values must be present and fit int16, so 32767 passes and
// 40000 does not. "x" and "invalid" become cSIM_LIVE_OUT_OF_RANGE. hold clears bRepeat. An unknown
// kind or a missing channel is refused.
TEST(SimLiveValues, ScriptTexts) {
  struct Case {
    const char* text;
    bool ok;
    int ch;
    std::vector<int16_t> values;
    bool repeat;
  };
  const Case cases[] = {
      {"5=const:450", true, 5, {450}, true},
      {"0=seq:1,-2,x,32767", true, 0, {1, -2, cSIM_LIVE_OUT_OF_RANGE, 32767}, true},
      {"14=hold:10,20", true, 14, {10, 20}, false},
      {"3=invalid", true, 3, {cSIM_LIVE_OUT_OF_RANGE}, true},
      {"15=const:1", false, 0, {}, true},
      {"-1=const:1", false, 0, {}, true},
      {"5=const:1,2", false, 0, {}, true},
      {"5=seq:1,,2", false, 0, {}, true},
      {"5=seq:40000", false, 0, {}, true},
      {"5=ramp:1", false, 0, {}, true},
      {"const:1", false, 0, {}, true},
  };
  for (const Case& c : cases) {
    // ch starts at -1, so a successful case only passes if the parser wrote the channel.
    int ch = -1;
    TSimLiveScript script;
    QString error;
    EXPECT_EQ(ParseLiveScript(c.text, ch, script, &error), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(error.isEmpty()) << c.text;
      continue;
    }
    EXPECT_EQ(ch, c.ch) << c.text;
    EXPECT_EQ(script.Values, c.values) << c.text;
    EXPECT_EQ(script.bRepeat, c.repeat) << c.text;
  }
}

// Measure moves each sequence on before Raw reads it, so the first read after the first Measure
// gives the first value. Channel 1 repeats and wraps as 10, 20, 30, 10, 20. Channel 2 does not
// repeat and stays on its last value, 8. The constant channel gives -5 every time.
TEST(SimLiveValues, SequencesMoveOnAtEachMeasurement) {
  TSimLiveValues live;
  live.SetSequence(1, {10, 20, 30});
  live.SetSequence(2, {7, 8}, false);
  live.SetConstant(3, -5);
  int16_t raw = 99;
  EXPECT_FALSE(live.Raw(0, raw));  // no script: the fixed value stays
  EXPECT_EQ(raw, 99);
  std::vector<int16_t> one, two, three;
  for (int m = 0; m < 5; ++m) {
    live.Measure();
    live.Raw(1, raw);
    one.push_back(raw);
    live.Raw(2, raw);
    two.push_back(raw);
    live.Raw(3, raw);
    three.push_back(raw);
  }
  EXPECT_EQ(one, (std::vector<int16_t>{10, 20, 30, 10, 20}));
  EXPECT_EQ(two, (std::vector<int16_t>{7, 8, 8, 8, 8}));
  EXPECT_EQ(three, (std::vector<int16_t>(5, -5)));
  // Measurements counts the Measure calls, five in the loop.
  EXPECT_EQ(live.Measurements(), 5);
  // After Rewind the next Measure starts the sequence again, giving 10 rather than 30.
  live.Rewind();
  live.Measure();
  live.Raw(1, raw);
  EXPECT_EQ(raw, 10);
  // Once its script is cleared, channel 1 reports no value, like channel 15, which never had a
  // script.
  live.Clear(1);
  EXPECT_FALSE(live.Raw(1, raw));
  EXPECT_FALSE(live.Raw(15, raw));
}
