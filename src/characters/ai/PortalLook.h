#pragma once
// How a portal looks: a glowing ring on the floor round a dark swirl, a standing gate of bright
// beads on a circle that the portal's animation spins, and a flash that plays when a character
// comes out of it. Builds them on one end of a pair and gives its Teleport the meshes to recolour
// (the ready and the cooling-down colours), the animation object and the flash.
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace engine {
class Scene;
}

namespace hideseek {

class Teleport;

class PortalLook {
public:
    static constexpr int kBeads = 12;

    // `radius` in metres: the ring's and the gate's size.
    static void Build(engine::Scene& scene, engine::GameObject& end, Teleport& portal, float radius,
                      const engine::Vector4& ready, const engine::Vector4& coolingDown);
};

}  // namespace hideseek
