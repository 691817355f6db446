/*
 * Switches on the pickups of one role and later gives a used pickup a new place in the arena.
 * Place activates the head of the role's list and adds each pickup's Collectables to the manager's
 * activePowerUps. PoweupsAllocation works on the slot table, where `allocated` marks a taken slot
 * and the pickup's currentAllocatedPoint remembers the one it holds.
 */
#include "match/LoadPowerups.h"

#include "engine/core/CloneMap.h"
#include "level/Collectables.h"
#include "match/GameManagerFixed.h"

namespace hideseek {

LoadPowerups* LoadPowerups::instance = nullptr;

namespace {
// Slots are searched from currentPosition, which cycles over the first six.
constexpr int kPositionCycle = 6;
}

void LoadPowerups::Awake() { instance = this; }

void LoadPowerups::OnCloned(const engine::CloneMap& map) {
    for (auto& p : hiderPowerUps) map.RemapInPlace(p);
    for (auto& p : seekerPowerUps) map.RemapInPlace(p);
    for (auto& slot : allPowerupsPosition) map.RemapInPlace(slot.powerupPosition);
}

void LoadPowerups::OnDestroy() {
    // A newer arena copy may have taken `instance` in its own Awake, so only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

void LoadPowerups::Place(const std::vector<engine::Ref<engine::GameObject>>& list) {
    GameManagerFixed* gm = GameManagerFixed::instance;
    for (size_t i = 0; i < list.size() && static_cast<int>(i) < powerUpsCount; ++i) {
        if (!list[i]) continue;
        list[i]->SetActive(true);
        if (gm)
            if (auto* c = list[i]->GetComponent<Collectables>()) gm->activePowerUps.emplace_back(c);
    }
}

void LoadPowerups::HiderPowerUpsInit() { Place(hiderPowerUps); }

void LoadPowerups::SeekerPowerUpsInit() { Place(seekerPowerUps); }

void LoadPowerups::PoweupsAllocation(engine::GameObject* powerup) {
    if (!powerup) return;
    auto* pickup = powerup->GetComponent<Collectables>();
    // The search runs from currentPosition to the end of the table; when no slot there is free,
    // the pickup stays where it is and nothing changes.
    for (int i = currentPosition; i < static_cast<int>(allPowerupsPosition.size()); ++i) {
        PowerupsAllocation& slot = allPowerupsPosition[static_cast<size_t>(i)];
        if (slot.allocated) continue;
        if (slot.powerupPosition) powerup->transform().SetLocalPosition(slot.powerupPosition->transform().localPosition());
        slot.allocated = true;
        if (pickup) {
            const int old = pickup->currentAllocatedPoint;
            if (old >= 0 && old < static_cast<int>(allPowerupsPosition.size()))
                allPowerupsPosition[static_cast<size_t>(old)].allocated = false;
            pickup->currentAllocatedPoint = i;
        }
        currentPosition = (currentPosition + 1) % kPositionCycle;
        return;
    }
}

}  // namespace hideseek
