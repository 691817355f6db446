#include "match/BossSpawnManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "shared/PrefKeys.h"

namespace hideseek {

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
    if (currentBoss >= count || currentBoss < 0) {
        keys::CurrentBoss.Set(0);
        currentBoss = 0;
        for (int i = 0; i < count; ++i) keys::BossIndex.At(i).Set(0);
        for (auto& b : bossData) b.isComplete = false;
    }
    if (currentBoss == 0) return;
    for (int attempt = 0; attempt < count && !allBossesIndex.empty(); ++attempt) {
        const int pick = engine::Random::Range(0, static_cast<int>(allBossesIndex.size()));
        const int boss = allBossesIndex[static_cast<size_t>(pick)];
        if (!bossData[static_cast<size_t>(boss)].isComplete) {
            currentBoss = boss;
            return;
        }
        allBossesIndex.erase(allBossesIndex.begin() + pick);
    }
    if (allBossesIndex.empty()) currentBoss = 0;
}

void BossSpawnManager::BossLevelEnable() {
    if (!isOnce) SpawningRandom();
    for (size_t i = 0; i < bossData.size(); ++i)
        if (bossData[i].boss) bossData[i].boss->SetActive(static_cast<int>(i) == currentBoss);
}

void BossSpawnManager::BossLevelDone() { keys::BossIndex.At(currentBoss).Set(1); }

void BossSpawnManager::BossSpawnerRest() {
    allBossesIndex.clear();
    isOnce = false;
}

}  // namespace hideseek
