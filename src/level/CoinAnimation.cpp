/*
 * Spins a coin until Collect disables the component, then runs a shake and a shrink one after the
 * other.
 */
#include "level/CoinAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace hideseek {

void CoinAnimation::Update() { transform().Rotate(engine::Vector3(1.0f)); }

void CoinAnimation::Collect() {
    SetEnabled(false);
    engine::Ref<engine::GameObject> self(&gameObject());
    const float hide = _hideScaleDuration;
    engine::Tween::ShakeScale(transform(), _shakeScaleDuration).OnComplete([self, hide] {
        // The coin may be destroyed during the shake, so self is checked first.
        if (self) engine::Tween::Scale(self->transform(), 0.0f, hide);
    });
}

}  // namespace hideseek
