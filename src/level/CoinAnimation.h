#pragma once
// An alternative coin look: turns one degree about each axis every frame; Collect stops the turn,
// shakes the coin and shrinks it away.
#include "engine/core/Component.h"

namespace hideseek {

class CoinAnimation : public engine::Component {
public:
    float _shakeScaleDuration = 1.0f;  // s
    float _hideScaleDuration = 0.25f;  // s
    int Value = 1;                     // not read

    void Update() override;
    void Collect();
};

}  // namespace hideseek
