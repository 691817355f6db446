#pragma once
// The animation controller every character model plays: the parameters the characters and the
// match set (Speed, Catch, Acquire, Throw, SpeedBooster, FloatGhost, Swimming, loose,
// Celebration, Look, Rifle, RifleFire) and a catch clip whose events end the catch.
#include <memory>

#include "engine/animation/AnimatorController.h"

namespace hideseek {

class CharacterAnimator {
public:
    static constexpr float kCatchLength = 1.2f;           // seconds
    static constexpr float kCatchDisableMovement = 0.1f;  // event moments within the catch clip
    static constexpr float kCatchAnimationEvent = 1.0f;
    static constexpr float kCatchEnableMovement = 1.1f;

    static std::shared_ptr<const engine::AnimatorController> Controller();
    static engine::AnimatorController Build();
};

}  // namespace hideseek
