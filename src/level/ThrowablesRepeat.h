#pragma once
// A respawn group of throwable pickups: touching one brings back the others that were taken.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class ThrowablesRepeat : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> gameplayThrowables;

    // Activates every inactive pickup of the group except `selectedThrowable`.
    void throwableRepeating(engine::GameObject* selectedThrowable);
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace hideseek
