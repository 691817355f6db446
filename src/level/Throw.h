#pragma once
// A stand-alone launcher in a level: while its target is within `distanceToShoot`, it lobs a copy
// of `bulletPrefab` at the target every `timeDelay` seconds; a fifth of the way through the jump a
// copy leaves the arc and flies straight at the target until within 0.2 m.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace hideseek {

class Throw : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> bulletPrefab;
    float jumpPower = 2.0f;        // m
    float bulletSpeed = 8.0f;      // m/s
    float distanceToShoot = 8.0f;  // m
    float jumpSpeed = 1.0f;        // s for the whole jump
    float timeDelay = 2.0f;        // s between shots
    float countDown = 0.0f;        // game time of the next shot

    void OnEnable() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    struct Shot {
        engine::Ref<engine::GameObject> bullet;
        engine::Tween jump;
        float startedAt = 0.0f;  // game time
        bool homing = false;
    };
    std::vector<Shot> shots_;
};

}  // namespace hideseek
