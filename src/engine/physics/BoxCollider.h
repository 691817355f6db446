#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (object-local units, scaled by lossyScale) centred on `center`, aligned with
// the object's axes.
class BoxCollider : public Collider {
public:
    Vector3 size{1.0f};

    ColliderShape WorldShape() const override;

protected:
    Vector4 ShapeParams() const override { return {size, 0.0f}; }
};

}  // namespace engine
