#pragma once
// Gain and offset of a straight line through two points (actual value i -> target value o).
namespace tz8::setup {

// gain := (o2 - o1) / (i2 - i1), offset := o2 - i2 * gain. False (outputs unchanged) when the two actual values are
// equal or the arithmetic gives no finite number.
bool CalcGainOffset(double o1, double i1, double o2, double i2, double& gain, double& offset);

}  // namespace tz8::setup
