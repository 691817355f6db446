#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere centred on `center`; the radius is scaled by the largest axis of lossyScale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape WorldShape() const override;

protected:
    Vector4 ShapeParams() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
};

}  // namespace engine
