#pragma once
// What a thrown object tells the character it hits: its kind, its impact effect and the victim's
// animation. Carried by the thrown object (next to or as the base of its throwable component).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Mathf.h"

namespace hideseek {

class ThrowableHitInfo : public engine::Component {
public:
    int currentType = 0;  // ThrowAbleTypes; 0 (Simple) is the default kind
    int currentThrowablePaticle = 0;
    engine::Vector3 offsetOfParticle{0.0f};
    std::string currentThrowableAnimationParameter;  // animator trigger on the victim
};

}  // namespace hideseek
