#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of size() (object-local units, scaled by lossyScale) centred on center(), aligned with
// the object's axes.
class BoxCollider : public Collider {
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& value) { Change(size_, value); }

    ColliderShape WorldShape() const override;

protected:
    Vector4 ShapeParams() const override { return {size_, 0.0f}; }

private:
    Vector3 size_{1.0f};
};

}  // namespace engine
