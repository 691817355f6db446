#pragma once
// Plays the player's character through the joystick only, as a thumb on the screen would: it reads
// where the characters stand and writes the stick, never the gameplay state.
#include <vector>

#include "engine/core/Mathf.h"

namespace hideseek {
struct GameplayScene;
}

namespace hideseek::runner {

class Autopilot {
public:
    // Called once per frame while the match runs; `dt` in game seconds.
    void Drive(GameplayScene& made, float dt);
    // Forgets the current goal and path (a new match or a new scene).
    void Reset();

private:
    engine::Vector3 ChooseHiderGoal(GameplayScene& made, const engine::Vector3& me) const;
    bool ChooseSeekerGoal(GameplayScene& made, const engine::Vector3& me, engine::Vector3& goal) const;
    void Steer(GameplayScene& made, const engine::Vector3& me);

    std::vector<engine::Vector3> corners_;
    size_t nextCorner_ = 0;
    float replanIn_ = 0.0f;  // game seconds until the goal is chosen again
};

}  // namespace hideseek::runner
