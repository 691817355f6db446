#pragma once
#include <cstdint>

namespace engine {

// Shape of a tween's progress over its duration. Each curve is one of tweeny's easing functions
// (the Penner equations); see EvaluateEase.
enum class Ease : uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses until SetEase says otherwise (the curve the game's tweens were tuned with).
// Sequences default to Linear so their timeline runs at the speed it was laid out with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]. Exactly 0 at t <= 0 and exactly 1 at t >= 1 for every curve
// (tweeny's exponential curves miss both ends by 2^-10 and Elastic snaps at 0.999); in between,
// Elastic and Back leave [0, 1] on purpose.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
