/*
 * Resets the program-wide frame clock and advances it frame by frame, summing scaled and unscaled
 * time separately.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() {
    time_ = unscaledTime_ = 0.0;
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    fixedDeltaTime_ = kFixedStep;
    timeScale_ = 1.0f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

void Time::BeginFrame(float unscaledDt) {
    unscaledDt = std::max(0.0f, unscaledDt);
    unscaledDeltaTime_ = unscaledDt;
    unscaledTime_ += unscaledDt;
    // Clamped before scaling: 0.5 s at timeScale 2 gives 2/3 s.
    deltaTime_ = std::min(unscaledDt, maximumDeltaTime) * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace engine
