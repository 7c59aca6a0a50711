#pragma once
// The one clock through which the logger protocol's fixed waits run (wake-up pause, speed change, fall-back,
// modem-line settling). Programs always use the real times; tests may scale every wait down so that retry and
// speed scenarios run quickly. Port time-outs (how long a read waits for a reply) have a scale of their own, which
// tests on a loaded machine may raise so that a slow peer is not taken for a silent one.
namespace tz8 {

class TProtocolClock {
 public:
  // Sleeps ms milliseconds times the scale (at least 1 ms when ms > 0 and the scale is not 0).
  static void Sleep(int ms);
  // The wait Sleep(ms) would make, in milliseconds.
  static int Scaled(int ms);
  // 1.0 for real times; tests set a smaller factor. Values below 0 count as 0.
  static void SetScale(double scale);
  static double Scale();

  // Port time-outs in milliseconds times their scale (1.0 for real times).
  static int ScaledTimeout(int ms);
  static void SetTimeoutScale(double scale);
};

}  // namespace tz8
