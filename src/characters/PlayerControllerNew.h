#pragma once
// The locomotion component on each of the player's bodies; the match turns control on and off.
#include "characters/BasicMovementController.h"

namespace hideseek {

class PlayerControllerNew : public BasicMovementController {
public:
    float MySpeed = 250.0f;  // the speed factor each level starts with

    void LoadPlayer() override;
    void SetPlayer(bool status) override;
    void Update() override;
    void FixedUpdate() override;
    void Finishpoint() override {}
};

}  // namespace hideseek
