/*
 * Borrows loot tickets from the shared pool while the level copy is enabled; placed_ remembers
 * them so that OnDisable can hand back those still standing.
 */
#include "level/LootPoints.h"

#include "level/ItemsPooler.h"
#include "level/LootManager.h"

namespace hideseek {

void LootPoints::OnEnable() {
    ItemsPooler* pool = ItemsPooler::Instance;
    if (!pool) return;
    for (engine::Transform* spot : transform().children()) {
        engine::GameObject* loot = pool->AvailableItem(LootManager::kPoolSlot);
        if (!loot) return;  // the slot is empty: the remaining spots stay bare
        loot->transform().SetPosition(spot->position());
        loot->SetActive(true);
        placed_.emplace_back(loot);
    }
}

void LootPoints::OnDisable() {
    ItemsPooler* pool = ItemsPooler::Instance;
    // A collected ticket is inactive and already back in its slot, so activeSelf() skips it.
    for (auto& loot : placed_)
        if (loot && loot->activeSelf() && pool) pool->ReturnToPool(LootManager::kPoolSlot, loot.get());
    placed_.clear();
}

}  // namespace hideseek
