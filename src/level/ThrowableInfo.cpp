/*
 * Writes one kind's hit settings into the ThrowableObject on parent, both when the model is
 * enabled and when SelectKind calls CopyInto directly.
 */
#include "level/ThrowableInfo.h"

#include <spdlog/spdlog.h>

#include "engine/core/CloneMap.h"
#include "level/ThrowableObject.h"
#include "match/GameManagerFixed.h"

namespace hideseek {

void ThrowableInfo::OnEnable() { CopyInto(); }

// Points a copied model at its own thrown object, so it does not write into the template's.
void ThrowableInfo::OnCloned(const engine::CloneMap& map) { map.RemapInPlace(parent); }

void ThrowableInfo::CopyInto() const {
    ThrowableObject* thrown = parent ? parent->GetComponent<ThrowableObject>() : nullptr;
    if (!thrown) return;
    thrown->currentThrowableAnimationParameter = animationParameter;
    thrown->currentThrowablePaticle = particle;
    thrown->currentType = static_cast<int>(type);
    float height = offset;
    // Without a game manager the boss mode is unknown, and the ordinary offset stands.
    if (GameManagerFixed* gm = GameManagerFixed::instance) {
        if (gm->bossMode) height = bossOffset;
    } else {
        spdlog::info("GameManager not found");
    }
    thrown->offsetOfParticle = engine::Vector3(0.0f, height, 0.0f);
}

}  // namespace hideseek
