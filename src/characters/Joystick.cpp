/*
 * Cleans both stick axes before storing them; NaN is tested first because clamping would let it
 * through.
 */
#include "characters/Joystick.h"

#include <algorithm>
#include <cmath>

namespace hideseek {

namespace {
float Axis(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }
}  // namespace

void Joystick::SetAxes(float horizontal, float vertical) {
    horizontal_ = Axis(horizontal);
    vertical_ = Axis(vertical);
}

}  // namespace hideseek
