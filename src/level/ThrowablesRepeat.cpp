/*
 * Switches a group's taken pickups back on, leaving out the one passed in so that touching a
 * pickup does not restore that same pickup.
 */
#include "level/ThrowablesRepeat.h"

#include "engine/core/CloneMap.h"

namespace hideseek {

void ThrowablesRepeat::throwableRepeating(engine::GameObject* selectedThrowable) {
    for (auto& t : gameplayThrowables)
        if (t && t.get() != selectedThrowable && !t->activeSelf()) t->SetActive(true);
}

void ThrowablesRepeat::OnCloned(const engine::CloneMap& map) {
    for (auto& t : gameplayThrowables) map.RemapInPlace(t);
}

}  // namespace hideseek
