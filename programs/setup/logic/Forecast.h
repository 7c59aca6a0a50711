#pragma once
// The memory and battery forecast: how long the logger's memory and battery last with a recording set-up, from fixed
// per-sample costs (the limit settings are not considered). Every division checks its divisor and gives 0 instead of
// an infinite or undefined number.
#include <QString>
#include <cstdint>

namespace tz8::setup {

// Storage period of each group in 1/512 s (0 = off) and the bytes stored per sample of the group.
struct TForecastData {
  int RATE_P = 0, RATE_ACC = 0, RATE_RH = 0, RATE_LIGHT = 0, RATE_AN = 0, RATE_T = 0, RATE_LED = 0;
  int SIZE_P = 0, SIZE_ACC = 0, SIZE_RH = 0, SIZE_LIGHT = 0, SIZE_AN = 0, SIZE_T = 0, SIZE_LED = 0;
};

// The logger's recording memory: 8192 pages of 261 bytes.
constexpr int cFORECAST_PAGES = 8192;
constexpr double cFORECAST_MEMORY_BYTES = 2138112.0;
// The standard battery capacity (mAh).
constexpr int cSTANDARD_CAPACITY = 2300;

// 2300 for i = 0, 0 (the end of the list) for every other i.
int CapacityItem(int i);
// x * 512 / rate: x per second for a group stored every rate/512 s; 0 for rate 0.
double RateTerm(int rate, double x);
// Bytes per second (T and LED are not stored).
double MemoryRate(const TForecastData& data);
// Seconds until the whole memory is full; 0 when nothing is stored.
double GetForecastMemory(const TForecastData& data);
// Seconds until a battery of capacityMAs (mA * s) is empty; 0 when the current is 0 or not a number.
double GetForecastBattery(const TForecastData& data, double capacityMAs);
// More than two days: whole days + " " + "Tage"/"days"; more than two hours: whole hours + " h"; else whole minutes +
// " min". A value that is not a finite number counts as 0.
QString FormatForecast(double seconds);

// The sizes of the groups as the set-up program counts them.
void SetStandardSizes(TForecastData& data);

}  // namespace tz8::setup
