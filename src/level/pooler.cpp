/*
 * Makes a fixed set of inactive copies at Start and lends them out; the set never grows.
 */
#include "level/pooler.h"

#include "engine/core/Scene.h"

namespace hideseek {

void pooler::Start() {
    if (!objectToPool) return;
    for (int i = 0; i < amountToPool; ++i) {
        engine::GameObject* copy = scene().Instantiate(*objectToPool, &transform());
        copy->SetActive(false);
        pooled_.emplace_back(copy);
    }
}

// Does not mark the copy as taken: until the caller activates it, the next call returns the same
// one.
engine::GameObject* pooler::GetPooledObject() const {
    for (const auto& p : pooled_)
        if (p && !p->activeInHierarchy()) return p.get();
    return nullptr;
}

}  // namespace hideseek
