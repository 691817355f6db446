#pragma once
// Pays a collected mission's reward and flies coin sprites to the coin counter.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "progression/Mission.h"

namespace hideseek {

class RewardHandler : public engine::Component {
public:
    static RewardHandler* instance;

    engine::Ref<engine::GameObject> coinParticle;  // the coin sprite template
    engine::Ref<engine::GameObject> coinTarget;    // where the coins fly (the coin counter)
    bool playParticle = false;
    bool coinsRewarded = false;
    int tempCoins = 0;

    void Awake() override;
    void OnDestroy() override;

    // Unit 1 adds tickets, unit 0 adds coins (and marks the coin flight); other units pay nothing.
    void GetReward(const MissionReward& reward);
    // 10 coins, one every 0.03 s of real time, each shrinking to nothing over 1 s.
    engine::Coroutine PlayCoinParticle();
    // `amount` copies of `loot` under `lootParent`, one every 0.075 s of real time, each moving to
    // the coin counter over 0.5 s while shrinking to nothing over 2.5 s.
    engine::Coroutine PlayParticles(engine::Ref<engine::GameObject> loot, engine::Ref<engine::GameObject> lootParent,
                                    int amount);
    // The same flight to any target; shared with the key chests.
    static engine::Coroutine Fly(engine::Ref<engine::GameObject> loot, engine::Ref<engine::GameObject> lootParent,
                                 int amount, engine::Ref<engine::GameObject> target);
};

}  // namespace hideseek
