#pragma once
// Each time it is enabled, waits `delay` seconds, then puts its object back under `parent` and
// deactivates it.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class DisableThrowable : public engine::Component {
public:
    float delay = 1.0f;  // s
    engine::Ref<engine::GameObject> parent;

    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Coroutine PutAway();
};

}  // namespace hideseek
