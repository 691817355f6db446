/*
 * Passes loading, control and both update steps straight to the base locomotion, adding only a
 * reset of PlayerSpeed to MySpeed after loading.
 */
#include "characters/PlayerControllerNew.h"

namespace hideseek {

void PlayerControllerNew::LoadPlayer() {
    BasicMovementController::LoadPlayer();
    PlayerSpeed = MySpeed;
}

void PlayerControllerNew::SetPlayer(bool status) { BasicMovementController::SetPlayer(status); }

void PlayerControllerNew::Update() { BasicMovementController::Update(); }

void PlayerControllerNew::FixedUpdate() { BasicMovementController::FixedUpdate(); }

}  // namespace hideseek
