/*
 * Gives each of the game's own layers its name, then walks every ordered pair of the layers listed
 * in `named` and sends one collide-or-ignore decision per pair to the engine. A layer missing from
 * that list keeps whatever collision settings it already had, so a new layer must be added there
 * as well as named.
 */
#include "shared/GameLayers.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

namespace hideseek {

void RegisterGameLayers() {
    using engine::LayerMask;
    using engine::Physics;
    LayerMask::SetLayerName(layers::Wall, "Wall");
    LayerMask::SetLayerName(layers::Ground, "Ground");
    LayerMask::SetLayerName(layers::Victim, "Victim");
    LayerMask::SetLayerName(layers::Busted, "Busted");
    LayerMask::SetLayerName(layers::PassingWall, "PassingWall");
    LayerMask::SetLayerName(layers::Invisible, "Invisible");
    LayerMask::SetLayerName(layers::InvisiblePassingwall, "InvisiblePassingwall");
    LayerMask::SetLayerName(layers::ArrowSelect, "ArrowSelect");

    // Every pair of named layers is set, so the matrix ends the same whatever it held before.
    constexpr int named[] = {
        layers::Default, layers::TransparentFX, layers::IgnoreRaycast, layers::Water,
        layers::UI,      layers::Wall,          layers::Ground,        layers::Victim,
        layers::Busted,  layers::PassingWall,   layers::Invisible,     layers::InvisiblePassingwall,
        layers::ArrowSelect};
    auto passesWalls = [](int layer) { return layer == layers::PassingWall || layer == layers::InvisiblePassingwall; };
    for (int a : named) {
        for (int b : named) {
            // True when exactly one side is ArrowSelect: (13, 6) is ignored, while (13, 13) gives
            // false and still collides.
            const bool arrowPair = (a == layers::ArrowSelect) != (b == layers::ArrowSelect);
            // Wall is tested on both sides because the loops visit (6, 10) and (10, 6) separately,
            // and both visits must give the same answer.
            const bool ignore =
                arrowPair || (a == layers::Wall && passesWalls(b)) || (b == layers::Wall && passesWalls(a));
            Physics::IgnoreLayerCollision(a, b, ignore);
        }
    }
}

}  // namespace hideseek
