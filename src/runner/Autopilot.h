#pragma once
// Plays the player's character through the joystick only, as a thumb on the screen would: it reads
// where the characters stand and writes the stick, never the gameplay state.
#include <cstdint>
#include <vector>

#include "engine/core/Mathf.h"

namespace hideseek {
class Joystick;
struct GameplayScene;
}

namespace hideseek::runner {

class Autopilot {
public:
    // Called once per frame while the match runs; `dt` in game seconds.
    void Drive(GameplayScene& made, float dt);
    // Forgets the current goal and path (a new match or a new scene).
    void Reset();

    // Where a hider at `me` heads: a caged team-mate far enough from the seeker, else, of the
    // arena's marked points and rings of points around `me`, the reachable point of the mesh that
    // leaves the most room to the seeker, less a twentieth of its path's length; the earliest
    // candidate among equal scores. `me` when there is no active seeker.
    engine::Vector3 ChooseHiderGoal(GameplayScene& made, const engine::Vector3& me) const;

private:
    bool ChooseSeekerGoal(GameplayScene& made, const engine::Vector3& me, engine::Vector3& goal) const;
    void Steer(Joystick& stick, const engine::Vector3& me);
    // A pickup worth a detour: a power-up of the player's side, or a throwable while unarmed, within
    // reach and, for a hider, away from the seeker. False when there is none.
    bool ChoosePickupGoal(GameplayScene& made, const engine::Vector3& me, engine::Vector3& goal) const;
    // Armed, an opponent in throw range: turn towards it so the throw goes off.
    bool ChooseThrowGoal(GameplayScene& made, const engine::Vector3& me, engine::Vector3& goal) const;
    // Standing on a power-up while its hold bar fills.
    bool Holding(GameplayScene& made, const engine::Vector3& me) const;

    std::vector<engine::Vector3> corners_;  // the path's corners, kept as found
    size_t nextCorner_ = 0;
    // What corners_ is the path of: from, to, on which mesh (NavMesh::Generation).
    bool planned_ = false;
    engine::Vector3 plannedFrom_{0.0f}, plannedTo_{0.0f};
    uint64_t plannedMesh_ = 0;
    float replanIn_ = 0.0f;  // game seconds until the goal is chosen again
};

}  // namespace hideseek::runner
