#pragma once
// The settings of one throwable kind, on that kind's model inside a thrown object. When the model
// is shown, its thrown object takes these settings for the hit it will cause.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "shared/Enums.h"

namespace hideseek {

class ThrowableInfo : public engine::Component {
public:
    engine::Ref<engine::GameObject> parent;  // the thrown object's root
    std::string animationParameter;          // trigger the victim's animator fires
    int particle = -1;                       // pool slot of the impact effect
    ThrowAbleTypes type = ThrowAbleTypes::Simple;
    float offset = 0.0f;      // m: height of the trap ring effect
    float bossOffset = 0.0f;  // m: the same on a boss level

    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

    // Copies this kind's settings into the thrown object under `parent`.
    void CopyInto() const;
};

}  // namespace hideseek
