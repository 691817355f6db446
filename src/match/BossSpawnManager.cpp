/*
 * Keeps one hidden model per roster boss under the seeker and decides which one is shown.
 * BossLevelEnable draws a boss through SpawningRandom once and reuses it until BossSpawnerRest
 * allows a new draw, while BossLevelDone marks the current boss as beaten in the preference keys.
 * currentBoss indexes the models, the names and those keys alike, so all three must keep roster
 * order.
 */
#include "match/BossSpawnManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "characters/CharacterModelBuilder.h"
#include "content/BossesData.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shared/PrefKeys.h"

namespace hideseek {

BossSpawnManager* BossSpawnManager::instance = nullptr;

BossSpawnManager* BossSpawnManager::Build(engine::Scene& scene, engine::GameObject& seeker,
                                          const content::BossesData& bosses) {
    auto* spawner = seeker.AddComponent<BossSpawnManager>();
    for (size_t i = 0; i < bosses.bosses.size(); ++i) {
        const content::BossData& b = bosses.bosses[i];
        content::CharacterData data;
        data.name = b.name;
        data.look = b.look;
        SpawnData slot;
        slot.boss = CharacterModelBuilder::Build(scene, data, &seeker.transform());
        // A slot is added even when no model was built, so later bosses keep their index.
        if (slot.boss) slot.boss->SetActive(false);
        slot.bossPanel = spawner->bossPath + b.name;
        slot.bossPanelTint = engine::Vector4(b.look.bodyColor, 1.0f);
        slot.bossIndex = static_cast<int>(i);
        spawner->bossData.push_back(slot);
        spawner->bossesNames.push_back(b.name);
    }
    return spawner;
}

void BossSpawnManager::Awake() { instance = this; }

void BossSpawnManager::OnDestroy() {
    // Another spawner may have taken over `instance` since; its pointer must not be cleared.
    if (instance == this) instance = nullptr;
}

// Reloads the beaten flags, then draws without replacement until an unbeaten boss turns up. With
// four bosses, CurrentBoss at 2 and bosses 0 and 1 beaten, a draw of 1 is dropped and a following
// draw of 3 is taken. The drawn boss is not written back to CurrentBoss.
void BossSpawnManager::SpawningRandom() {
    const int count = static_cast<int>(bossData.size());
    allBossesIndex.clear();
    for (int i = 0; i < count; ++i) {
        allBossesIndex.push_back(i);
        bossData[static_cast<size_t>(i)].isComplete = keys::BossIndex.At(i).Get() == 1;
    }
    isOnce = true;
    currentBoss = keys::CurrentBoss.Get();
    if (count == 0) {
        currentBoss = 0;
        return;
    }
    // An index outside the roster, such as 4 with four bosses, starts a new round: the beaten
    // marks are cleared in the keys and in memory together.
    if (currentBoss >= count || currentBoss < 0) {
        keys::CurrentBoss.Set(0);
        currentBoss = 0;
        for (int i = 0; i < count; ++i) keys::BossIndex.At(i).Set(0);
        for (auto& b : bossData) b.isComplete = false;
    }
    // Index 0 skips the draw, so a new round opens with the first boss.
    if (currentBoss == 0) return;
    for (int attempt = 0; attempt < count && !allBossesIndex.empty(); ++attempt) {
        const int pick = engine::Random::Range(0, static_cast<int>(allBossesIndex.size()));
        const int boss = allBossesIndex[static_cast<size_t>(pick)];
        if (!bossData[static_cast<size_t>(boss)].isComplete) {
            currentBoss = boss;
            return;
        }
        // Each failed draw removes one entry, so `count` attempts are enough to try every boss; if
        // all are beaten, the list ends empty and boss 0 is used.
        allBossesIndex.erase(allBossesIndex.begin() + pick);
    }
    if (allBossesIndex.empty()) currentBoss = 0;
}

void BossSpawnManager::BossLevelEnable() {
    if (!isOnce) SpawningRandom();
    // Visits every model, so the one shown before is hidden too.
    for (size_t i = 0; i < bossData.size(); ++i)
        if (bossData[i].boss) bossData[i].boss->SetActive(static_cast<int>(i) == currentBoss);
    if (currentBoss < 0 || currentBoss >= static_cast<int>(bossData.size())) return;
    const SpawnData& chosen = bossData[static_cast<size_t>(currentBoss)];
    boss = chosen.boss;
    if (bossImage) {
        bossImage->sprite = chosen.bossPanel;
        bossImage->color = chosen.bossPanelTint;
    }
    if (bossNameText && currentBoss < static_cast<int>(bossesNames.size()))
        bossNameText->text = bossesNames[static_cast<size_t>(currentBoss)];
    spdlog::info("Boss level: {}", chosen.bossPanel);
}

void BossSpawnManager::BossLevelDone() {
    // Writes only the key; isComplete catches up at the next SpawningRandom.
    if (currentBoss >= 0 && currentBoss < static_cast<int>(bossData.size())) keys::BossIndex.At(currentBoss).Set(1);
}

// currentBoss keeps its value until the next BossLevelEnable draws again.
void BossSpawnManager::BossSpawnerRest() {
    allBossesIndex.clear();
    isOnce = false;
}

}  // namespace hideseek
