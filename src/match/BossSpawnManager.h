#pragma once
// Chooses which boss model the boss seeker wears on a boss level, preferring bosses not yet beaten.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

struct BossSlot {
    engine::Ref<engine::GameObject> boss;  // the model, hidden until chosen
    bool isComplete = false;
};

class BossSpawnManager : public engine::Component {
public:
    std::vector<BossSlot> bossData;
    std::vector<int> allBossesIndex;
    int currentBoss = 0;
    bool isOnce = false;

    void SpawningRandom();
    void BossLevelEnable();
    void BossLevelDone();
    void BossSpawnerRest();
};

}  // namespace hideseek
