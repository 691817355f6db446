/*
 * A one-shot timer: Start launches a coroutine that destroys the whole object, not merely this
 * component.
 */
#include "level/DisableEffect.h"

#include "engine/core/Scene.h"

namespace hideseek {

void DisableEffect::Start() { StartCoroutine(DestroyLater()); }

engine::Coroutine DisableEffect::DestroyLater() {
    co_await engine::WaitForSeconds{destryTime};
    scene().Destroy(&gameObject());
}

}  // namespace hideseek
