// Fuzz entry point of the calculated channels' formula language. The input: a byte with the number of variable
// values that follow (each 8 bytes, a Double as stored; no-numbers become 1), then the formula text (8-bit). The
// formula is parsed; a rejected one must leave no tree. An accepted one is evaluated with the given values (a step
// without a finite result raises ECalcMath, any other result is finite), and evaluated again with the same values: the
// same result (formulas without "togglesign", whose state alternates by design).
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "CalcExpress.h"
#include "FuzzSupport.h"

using namespace tz8::calc;

namespace {

std::optional<double> Evaluate(TCalcExpress& expr) {
  try {
    return expr.Calc();
  } catch (const ECalcMath&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tz8::fuzz::TFuzzInput in(data, size);
  std::vector<double> values(in.Byte() % 8);
  for (double& v : values) {
    v = in.Double();
    if (!std::isfinite(v)) v = 1.0;  // channel values reach formulas only as numbers
  }
  const QByteArray text = in.Bytes(1024);

  TCalcExpress expr;
  try {
    expr.SetFormula(QString::fromLatin1(text));
  } catch (const ECalcSyntax&) {
    tz8::fuzz::CheckProperty(!expr.HasTree(), "a rejected formula leaves no tree");
    tz8::fuzz::CheckProperty(expr.Calc() == 0.0, "no tree calculates 0");
    return 0;
  }
  for (int i = 0; i < expr.Variables().Count(); ++i)
    expr.Variables().GetItem(i).Value = values.empty() ? 1.0 : values[size_t(i) % values.size()];
  const std::optional<double> first = Evaluate(expr);
  if (first) tz8::fuzz::CheckProperty(std::isfinite(*first), "a result is finite", text);
  if (!text.toLower().contains("togglesign")) {
    const std::optional<double> second = Evaluate(expr);
    tz8::fuzz::CheckProperty(
        first.has_value() == second.has_value() && (!first || std::memcmp(&*first, &*second, sizeof(double)) == 0),
        "an evaluation gives the same result again", text);
  }
  return 0;
}
