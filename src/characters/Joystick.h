#pragma once
// The on-screen joystick of a control layout. The window (touch or mouse drag) or the autopilot
// writes the stick; locomotion reads a horizontal and a vertical value in [-1, 1].
#include "engine/core/Component.h"

namespace hideseek {

class Joystick : public engine::Component {
public:
    // Values outside [-1, 1] are clamped; NaN reads as centred.
    void SetAxes(float horizontal, float vertical);
    void Release() { SetAxes(0.0f, 0.0f); }
    float Horizontal() const { return horizontal_; }
    float Vertical() const { return vertical_; }

private:
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
};

}  // namespace hideseek
