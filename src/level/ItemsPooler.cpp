/*
 * Hands out effect objects made in advance. A copy leaves its slot's free list when it is taken
 * and comes back through ReturnToPool, called by the taker or by the timer that an autoDeactivate
 * slot starts. An empty free list yields null instead of a new copy, so takers must cope with
 * getting nothing.
 */
#include "level/ItemsPooler.h"

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "level/AssignColor.h"

namespace hideseek {

ItemsPooler* ItemsPooler::Instance = nullptr;

void ItemsPooler::Awake() {
    if (!Instance) Instance = this;
}

void ItemsPooler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ItemsPooler::OnEnable() {
    // Enabling the pooler again must not fill the slots twice; each would then hold more than
    // maxLimit copies.
    if (filled_) return;
    filled_ = true;
    for (PoolerItem& slot : poolerItems) {
        if (!slot.itemPrefab) continue;
        for (int i = 0; i < slot.maxLimit; ++i) {
            engine::GameObject* copy = scene().Instantiate(*slot.itemPrefab, &transform());
            copy->SetActive(false);
            slot.itemPool.emplace_back(copy);
        }
    }
}

engine::GameObject* ItemsPooler::AvailableItem(int index) {
    if (index < 0 || index >= static_cast<int>(poolerItems.size())) {
        spdlog::warn("ItemsPooler: no pool slot {}", index);
        return nullptr;
    }
    PoolerItem& slot = poolerItems[static_cast<size_t>(index)];
    // A free copy may have been destroyed from outside. Dead references are dropped first, so that
    // front() is a live object.
    std::erase_if(slot.itemPool, [](const auto& r) { return !r; });
    if (slot.itemPool.empty()) return nullptr;
    engine::Ref<engine::GameObject> item = slot.itemPool.front();
    slot.itemPool.erase(slot.itemPool.begin());
    // The delay runs from the moment of taking, not from activation, so time the caller spends
    // placing the copy counts too.
    if (slot.autoDeactivate) StartCoroutine(ReturnLater(index, item, slot.offDelay));
    return item.get();
}

engine::Coroutine ItemsPooler::ReturnLater(int index, engine::Ref<engine::GameObject> item, float delay) {
    co_await engine::WaitForSeconds{delay};
    if (item) ReturnToPool(index, item.get());
}

void ItemsPooler::ReturnToPool(int index, engine::GameObject* item) {
    if (!item || index < 0 || index >= static_cast<int>(poolerItems.size())) return;
    PoolerItem& slot = poolerItems[static_cast<size_t>(index)];
    if (static_cast<int>(slot.itemPool.size()) >= slot.maxLimit) return;
    for (const auto& free : slot.itemPool)
        if (free.get() == item) return;  // already back
    slot.itemPool.emplace_back(item);
    // The taker may have hung the copy under another object; back under the pooler it no longer
    // moves or disappears with that object.
    item->transform().SetParent(&transform());
    item->SetActive(false);
}

void ItemsPooler::RefreshPooledItems(int poolerIndex) {
    if (poolerIndex < 0 || poolerIndex >= static_cast<int>(poolerItems.size())) return;
    for (auto& free : poolerItems[static_cast<size_t>(poolerIndex)].itemPool)
        if (free)
            if (auto* colour = free->GetComponent<AssignColor>()) colour->ChangeColors();
}

void ItemsPooler::ShowEffect(int index, const engine::Vector3& position) {
    if (!Instance) return;
    engine::GameObject* item = Instance->AvailableItem(index);
    if (!item) return;
    item->transform().SetPosition(position);
    item->SetActive(true);
}

}  // namespace hideseek
