/*
 * Keeps a number within two ends. Every setter goes through Set, which constrains and stores;
 * moving an end or switching rounding sends the current value down the same path.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

float Slider::Constrain(float v) const {
    // std::clamp needs its low bound first, so the ends are ordered here: 12 in a range of 10 to 0
    // gives 10.
    float out = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    // Half to even, as the original engine rounds: 2.5 -> 2, 3.5 -> 4.
    if (wholeNumbers_) out = std::nearbyint(out);
    return out;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) {
        spdlog::warn("Slider on '{}': NaN value ignored, kept {}", gameObject().name, value_);
        return;
    }
    const float next = Constrain(v);
    // Compared after constraining, so pushing past an end already reached is silent.
    if (next == value_) return;
    value_ = next;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(min_, max_, t)); }

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) return;
    min_ = wholeNumbers_ ? std::nearbyint(v) : v;
    SetValue(value_);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) return;
    max_ = wholeNumbers_ ? std::nearbyint(v) : v;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    if (on) {
        // The ends are rounded too: with a maximum of 2.6, the value 2.6 would round to 3, outside
        // the range.
        min_ = std::nearbyint(min_);
        max_ = std::nearbyint(max_);
    }
    SetValue(value_);
}

}  // namespace engine
