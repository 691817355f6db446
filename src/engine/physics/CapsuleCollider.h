#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule centred on center() along the object's X, Y or Z axis (direction() 0, 1, 2).
// height() is the full length including both caps; a height below twice the radius makes a
// sphere. The height scales with the axis's scale, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value) { Change(radius_, value); }
    float height() const { return height_; }
    void SetHeight(float value) { Change(height_, value); }
    int direction() const { return direction_; }
    void SetDirection(int axis) { Change(direction_, axis); }

    ColliderShape WorldShape() const override;

protected:
    Vector4 ShapeParams() const override { return {radius_, height_, static_cast<float>(direction_), 0.0f}; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
