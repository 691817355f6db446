#pragma once
// Registers a level's coins or its throwable pickups with the match driver when the level copy
// wakes, once, and counts the coins still standing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shared/Enums.h"

namespace hideseek {

class Collectables;

class CoinCollectablesInit : public engine::Component {
public:
    MyCollectables selectedCollectable = MyCollectables::coins;
    int activeCollectablesCoin = 0;
    int activeCollectablesThrowAble = 0;
    std::vector<engine::Ref<Collectables>> collectables;

    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;
    // Activates every registered pickup again (for scene events).
    void RepeatOneThrowable();
};

}  // namespace hideseek
