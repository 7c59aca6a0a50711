/*
 * Estimates memory and battery life from per-group storage periods in 1/512 s and per-sample
 * costs, and formats the result. The memory time is the fixed byte count over the bytes stored per
 * second; the battery time is the capacity over a modelled current built from the same periods.
 */
#include "Forecast.h"

#include <cmath>

#include "SetupTexts.h"

namespace tz8::setup {

namespace {

// a / b, or 0 when b is 0 or the quotient is not a finite number.
double SafeDivide(double a, double b) {
  if (b == 0.0 || !std::isfinite(a) || !std::isfinite(b)) return 0.0;
  const double q = a / b;
  return std::isfinite(q) ? q : 0.0;
}

}  // namespace

int CapacityItem(int i) { return i == 0 ? cSTANDARD_CAPACITY : 0; }

// E.g. rate 512 (once a second) and x 4 give 4 per second.
double RateTerm(int rate, double x) { return SafeDivide(x * 512.0, double(rate)); }

double MemoryRate(const TForecastData& d) {
  return RateTerm(d.RATE_P, d.SIZE_P) + RateTerm(d.RATE_ACC, d.SIZE_ACC) + RateTerm(d.RATE_RH, d.SIZE_RH) +
         RateTerm(d.RATE_LIGHT, d.SIZE_LIGHT) + RateTerm(d.RATE_AN, d.SIZE_AN);
}

double GetForecastMemory(const TForecastData& d) { return SafeDivide(cFORECAST_MEMORY_BYTES, MemoryRate(d)); }

double GetForecastBattery(const TForecastData& d, double C) {
  // Base current: a tenth of the capacity spread over a year of seconds, plus 0.05.
  double I = C * 0.1 / 365 / 24 / 60 / 60 + 0.05;
  // Every group, the LED and a fixed 300/512 s term add to the activity share, which is capped at
  // 1 before it costs up to 0.6.
  double activity = RateTerm(d.RATE_P, 0.002) + RateTerm(d.RATE_ACC, 0.002) + RateTerm(d.RATE_RH, 0.002) +
                    RateTerm(d.RATE_LIGHT, 0.002) + RateTerm(d.RATE_AN, 0.002) + RateTerm(d.RATE_LED, 0.002) +
                    RateTerm(300, 0.002);
  if (activity > 1) activity = 1;
  I += 0.6 * activity;
  // The memory rate over 261 gives pages written per second.
  I += MemoryRate(d) / 261 * 0.5;
  if (d.RATE_P > 0) I += RateTerm(d.RATE_P, 0.08);
  // Acceleration stored more often than once a second adds a flat 0.6; RH adds a flat 10 at or
  // under 1536 (3 s).
  if (d.RATE_ACC > 0) I += d.RATE_ACC < 512 ? 0.6 : RateTerm(d.RATE_ACC, 0.036);
  if (d.RATE_RH > 1536)
    I += RateTerm(d.RATE_RH, 30);
  else if (d.RATE_RH > 0)
    I += 10;
  if (d.RATE_LIGHT > 0) I += RateTerm(d.RATE_LIGHT, 0.06);
  if (d.RATE_AN > 0) I += RateTerm(d.RATE_AN, 0.0005);
  return SafeDivide(C, I);
}

QString FormatForecast(double s) {
  if (!std::isfinite(s)) s = 0;
  // The limits are strict: exactly 172800 s shows as "48 h", and 7200 s as "120 min".
  if (s > 172800) return QString::number(int64_t(s / 86400)) + QLatin1Char(' ') + GetLanguageText(rsDays);
  if (s > 7200) return QString::number(int64_t(s / 3600)) + QStringLiteral(" h");
  return QString::number(int64_t(s / 60)) + QStringLiteral(" min");
}

void SetStandardSizes(TForecastData& d) {
  d.SIZE_P = 2;
  d.SIZE_ACC = 3;
  d.SIZE_RH = 4;
  d.SIZE_LIGHT = 1;
  d.SIZE_AN = 4;
  d.SIZE_T = 1;
  d.SIZE_LED = 0;
}

}  // namespace tz8::setup
