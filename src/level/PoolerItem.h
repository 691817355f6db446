#pragma once
// One slot of the shared effect pool: a template, how many copies it keeps, and whether a handed-out
// copy comes back by itself after offDelay seconds.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

struct PoolerItem {
    engine::Ref<engine::GameObject> itemPrefab;
    int maxLimit = 0;
    bool autoDeactivate = false;
    float offDelay = 0.0f;  // seconds
    std::vector<engine::Ref<engine::GameObject>> itemPool;  // free copies, inactive children of the pooler
};

}  // namespace hideseek
