/*
 * Turns a box's local size into world half extents: size -2 at scale 3 gives 3.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::WorldShape() const {
    Vector3 scale;
    ColliderShape s = BaseShape(scale);
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = glm::abs(size_) * scale * 0.5f;
    return s;
}

}  // namespace engine
