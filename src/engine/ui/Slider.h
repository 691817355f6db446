#pragma once
// A value between minValue and maxValue (music and sound volume in settings). The value is
// always inside the range; onValueChanged fires only when the stored value really changes.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // 0 at minValue, 1 at maxValue; 0 for an empty range.
    float normalizedValue() const;

    // Clamped to the range (and rounded half to even with wholeNumbers); NaN is refused with a log line.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float t);
    // A reversed range is accepted: the value is kept between the two ends whichever is larger.
    // The current value is re-clamped and listeners hear about it if it moved.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

}  // namespace engine
