#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule centred on `center` along the object's X, Y or Z axis (`direction` 0, 1, 2).
// `height` is the full length including both caps; a height below twice the radius makes a
// sphere. The height scales with the axis's scale, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape WorldShape() const override;

protected:
    Vector4 ShapeParams() const override { return {radius, height, static_cast<float>(direction), 0.0f}; }
};

}  // namespace engine
