/*
 * Builds the world-space sphere; a radius of -0.5 under scale (1, 3, 2) becomes 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ColliderShape SphereCollider::WorldShape() const {
    Vector3 scale;
    ColliderShape s = BaseShape(scale);
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
    return s;
}

}  // namespace engine
