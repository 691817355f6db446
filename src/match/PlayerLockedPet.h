#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

// The locked pet offered in its cage during this match.
struct PlayerLockedPet {
    int index = -1;  // pet index; -1 when none is offered
    bool hasLockedPet = false;
    engine::Ref<engine::GameObject> petPlayerGamePlay;
};

}  // namespace hideseek
