#pragma once
// A pickup standing in the level: a coin, a key, a power-up or a throwable. This build carries the
// coin and key pickups that a running match counts; the power-up hold-to-take and the throwable
// grant come with the level-objects issue.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "shared/Enums.h"

namespace hideseek {

class MovementController;

class Collectables : public engine::Component {
public:
    enum class Kind { Coin, Key, PowerUp, Throwable };

    Kind kind = Kind::Coin;
    MyCollectables collectablesType = MyCollectables::coins;
    PowerUps currentPowerUp = PowerUps::none;
    int collectablesScore = 10;  // coins added by a coin
    int currentAllocatedPoint = -1;
    bool collected = false;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The match keeps throwable pickups that stand active in the level.
    bool CountsAsActiveThrowable() const { return kind == Kind::Throwable && gameObject().activeInHierarchy(); }
    // role npc collects a coin for nobody; role mainPlayer pays the player.
    void Collect(role who);
};

}  // namespace hideseek
