// The memory and battery forecast: durations for several rates and sensor groups, the zero-rate cases, and the
// checked divisions that give 0 instead of an infinite or undefined duration.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Forecast.h"
#include "QStringPrinter.h"
#include "SetupTexts.h"

using namespace tz8;
using namespace tz8::setup;

namespace {

TForecastData With(std::initializer_list<std::pair<int TForecastData::*, int>> rates) {
  TForecastData d;
  SetStandardSizes(d);
  for (const auto& [field, rate] : rates) d.*field = rate;
  return d;
}

constexpr double cStandard = 2300.0 * 3600.0;

}  // namespace

TEST(Forecast, MemoryAndBatteryTable) {
  struct Case {
    const char* what;
    TForecastData data;
    double memory;  // seconds (exact)
    QString memoryText;
    double batteryDays;  // approximate
  };
  const Case cases[] = {
      {"pressure at 1 s", With({{&TForecastData::RATE_P, 512}}), 1069056, "12 Tage", 586.7},
      {"all groups off", With({}), 0, "0 min", 1223.8},
      {"fast peak acceleration", With({{&TForecastData::RATE_ACC, 10}}), 13920, "3 h", 0},
      {"humidity at 3 s", With({{&TForecastData::RATE_RH, 1536}}), 2138112.0 / (4.0 / 3.0), "18 Tage", 0},
      {"analog inputs at 10 s and light at 1 min",
       With({{&TForecastData::RATE_AN, 5120}, {&TForecastData::RATE_LIGHT, 30720}}), 2138112.0 / (0.4 + 1.0 / 60.0),
       "59 Tage", 0},
      {"T and LED are not stored", With({{&TForecastData::RATE_T, 512}, {&TForecastData::RATE_LED, 512}}), 0, "0 min",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(GetForecastMemory(c.data), c.memory, 1e-6 * std::max(1.0, c.memory));
    EXPECT_EQ(FormatForecast(GetForecastMemory(c.data)), c.memoryText);
    const double battery = GetForecastBattery(c.data, cStandard);
    EXPECT_TRUE(std::isfinite(battery));
    EXPECT_GT(battery, 0);
    if (c.batteryDays > 0) {
      EXPECT_NEAR(battery / 86400, c.batteryDays, 0.1);
    }
  }
}

TEST(Forecast, BatteryTermsOfTheGroups) {
  // The difference a group makes is its own current term (plus its share of activity and page writes).
  const auto current = [](const TForecastData& d) { return cStandard / GetForecastBattery(d, cStandard); };
  const double base = current(With({}));
  // Fast peak: 0.6 mA plus 3 bytes * 51.2 per second of page writes plus the activity share.
  const double peak = current(With({{&TForecastData::RATE_ACC, 10}}));
  const double peakActivity = 0.6 * (0.002 * 51.2);
  EXPECT_NEAR(peak - base, 0.6 + 153.6 / 261 * 0.5 + peakActivity, 1e-9);
  // Humidity: 10 mA at 3 s, 30 * 512 / 2048 = 7.5 mA at 4 s.
  const double rh3 = current(With({{&TForecastData::RATE_RH, 1536}}));
  const double rh4 = current(With({{&TForecastData::RATE_RH, 2048}}));
  EXPECT_NEAR(rh3 - base, 10 + (4.0 / 3) / 261 * 0.5 + 0.6 * 0.002 / 3, 1e-9);
  EXPECT_NEAR(rh4 - base, 7.5 + 1.0 / 261 * 0.5 + 0.6 * 0.002 / 4, 1e-9);
  // The activity share is capped at 1 (0.6 mA).
  const double fast = current(With({{&TForecastData::RATE_P, 1}, {&TForecastData::RATE_LED, 1}}));
  EXPECT_LT(fast, 1e6);
}

TEST(Forecast, DivisionsAreChecked) {
  // RateTerm of rate 0 is 0, not a division by zero.
  EXPECT_EQ(RateTerm(0, 5), 0);
  EXPECT_EQ(RateTerm(512, 5), 5);
  EXPECT_EQ(RateTerm(-512, 5), -5);
  // A battery of no capacity lasts 0 s; a capacity that is not a number gives 0, not NaN.
  EXPECT_EQ(GetForecastBattery(With({}), 0), 0);
  EXPECT_EQ(GetForecastBattery(With({}), std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(GetForecastBattery(With({}), std::numeric_limits<double>::infinity()), 0);
  // Rates that cancel each other out leave no data rate: memory 0, no infinity.
  const TForecastData cancel = With({{&TForecastData::RATE_P, 512}, {&TForecastData::RATE_RH, -1024}});
  EXPECT_EQ(MemoryRate(cancel), 0);
  EXPECT_EQ(GetForecastMemory(cancel), 0);
  // A duration that is not a finite number is shown as 0 min.
  EXPECT_EQ(FormatForecast(std::numeric_limits<double>::quiet_NaN()), "0 min");
  EXPECT_EQ(FormatForecast(std::numeric_limits<double>::infinity()), "0 min");
}

TEST(Forecast, FormatBoundaries) {
  EXPECT_EQ(FormatForecast(172800), "48 h");
  EXPECT_EQ(FormatForecast(172801), "2 Tage");
  EXPECT_EQ(FormatForecast(7200), "120 min");
  EXPECT_EQ(FormatForecast(7201), "2 h");
  EXPECT_EQ(FormatForecast(59), "0 min");
  EXPECT_EQ(CapacityItem(0), 2300);
  EXPECT_EQ(CapacityItem(1), 0);
}
