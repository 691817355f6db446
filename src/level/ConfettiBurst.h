#pragma once
// Confetti over a winner: each time it is shown, its child pieces fly up and out from its origin,
// tumble and fall back under gravity for `lifetime` seconds, then the burst hides itself.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Mathf.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace hideseek {

class ConfettiBurst : public engine::Component {
public:
    float lifetime = 2.5f;     // seconds
    float launchSpeed = 6.0f;  // m/s, the fastest piece
    float gravity = 9.8f;      // m/s²

    // A hidden burst of `pieces` paper squares in bright colours under `parent` (a root when null).
    static ConfettiBurst* Build(engine::Scene& scene, engine::Transform* parent, int pieces);

    void OnEnable() override;
    void Update() override;

private:
    std::vector<engine::Vector3> velocity_;
    std::vector<engine::Vector3> spin_;  // degrees per second
    // Each piece's turn in a frame of turnStep_ seconds: made again when the step or the spins change.
    std::vector<engine::Quaternion> turn_;
    float turnStep_ = 0.0f;
    float age_ = 0.0f;
};

}  // namespace hideseek
