/*
 * Holds one script per channel and one step counter shared by all channels, which Measure
 * advances. Raw picks each scripted channel's value from that step. ParseLiveScript turns the
 * --live text into a channel number and a script.
 */
#include "SimLiveValues.h"

#include <QStringList>
#include <algorithm>

namespace tz8::loggersim {

void TSimLiveValues::SetScript(int ch, TSimLiveScript script) {
  // Channels outside 0..14 are ignored without an error, since the array holds 15 scripts.
  if (ch >= 0 && ch < int(FScripts.size())) FScripts[size_t(ch)] = std::move(script);
}

void TSimLiveValues::Clear(int ch) { SetScript(ch, {}); }

void TSimLiveValues::ClearAll() {
  // Resets the step as well, so the next Measure gives every sequence its first value.
  FScripts.fill({});
  FStep = -1;
}

bool TSimLiveValues::Raw(int ch, int16_t& raw) const {
  if (ch < 0 || ch >= int(FScripts.size())) return false;
  const TSimLiveScript& s = FScripts[size_t(ch)];
  if (s.Values.empty()) return false;
  const size_t n = s.Values.size();
  // Before the first Measure, FStep is -1 and is read as step 0. Example: seq 1,2,3 at step 4
  // gives index 4 % 3 = 1 (value 2), while hold gives index min(4, 2) = 2 (value 3).
  const size_t step = size_t(std::max(FStep, 0));
  raw = s.Values[s.bRepeat ? step % n : std::min(step, n - 1)];
  return true;
}

bool ParseLiveScript(const QString& text, int& ch, TSimLiveScript& script, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("bad live script \"") + text + QStringLiteral("\": ") + why;
    return false;
  };
  const int eq = text.indexOf(QLatin1Char('='));
  // Fails both when there is no "=" (-1) and when nothing stands before it (0).
  if (eq <= 0) return fail(QStringLiteral("CH=... expected"));
  bool ok = false;
  ch = text.left(eq).trimmed().toInt(&ok);
  if (!ok || ch < 0 || ch > 14) return fail(QStringLiteral("channel 0..14 expected"));
  const QString spec = text.mid(eq + 1).trimmed();
  script = {};
  if (spec == QLatin1String("invalid")) {
    script.Values = {cSIM_LIVE_OUT_OF_RANGE};
    return true;
  }
  const int colon = spec.indexOf(QLatin1Char(':'));
  const QString kind = spec.left(colon);
  if (colon < 0 || (kind != QLatin1String("const") && kind != QLatin1String("seq") && kind != QLatin1String("hold")))
    return fail(QStringLiteral("const:, seq:, hold: or invalid expected"));
  script.bRepeat = kind != QLatin1String("hold");
  for (const QString& part : spec.mid(colon + 1).split(QLatin1Char(','))) {
    const QString v = part.trimmed();
    if (v == QLatin1String("x")) {
      script.Values.push_back(cSIM_LIVE_OUT_OF_RANGE);
      continue;
    }
    // An empty part, as after a trailing comma in "seq:1,2,", fails toInt and so rejects the whole
    // script.
    const int raw = v.toInt(&ok);
    if (!ok || raw < -32768 || raw > 32767) return fail(QStringLiteral("raw value -32768..32767 expected"));
    script.Values.push_back(int16_t(raw));
  }
  if (kind == QLatin1String("const") && script.Values.size() != 1) return fail(QStringLiteral("one value expected"));
  return true;
}

}  // namespace tz8::loggersim
