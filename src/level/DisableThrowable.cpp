/*
 * Puts a used object away on a timer that is started by each enabling.
 */
#include "level/DisableThrowable.h"

#include "engine/core/CloneMap.h"

namespace hideseek {

void DisableThrowable::OnCloned(const engine::CloneMap& map) { map.RemapInPlace(parent); }

void DisableThrowable::OnEnable() { StartCoroutine(PutAway()); }

engine::Coroutine DisableThrowable::PutAway() {
    co_await engine::WaitForSeconds{delay};
    // Without a parent the object is just deactivated where it is.
    if (parent) transform().SetParent(&parent->transform(), true);
    gameObject().SetActive(false);
}

}  // namespace hideseek
