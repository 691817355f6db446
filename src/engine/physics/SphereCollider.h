#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere centred on center(); the radius is scaled by the largest axis of lossyScale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value) { Change(radius_, value); }

    ColliderShape WorldShape() const override;

protected:
    Vector4 ShapeParams() const override { return {radius_, 0.0f, 0.0f, 0.0f}; }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
