/*
 * Reduces a scaled capsule to a world-space radius and half the length of its core segment.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace engine {

ColliderShape CapsuleCollider::WorldShape() const {
    Vector3 scale;
    ColliderShape s = BaseShape(scale);
    s.kind = ColliderShape::Kind::Capsule;
    int axis = direction_;
    if (axis < 0 || axis > 2) {
        static bool warned = false;
        if (!warned)
            spdlog::warn("CapsuleCollider on '{}': direction {} is not 0, 1 or 2; using Y", gameObject().name,
                         direction_);
        warned = true;
        axis = 1;
    }
    s.axis = axis;
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    s.radius = std::fabs(radius_) * across;
    // The caps count towards the height, so one radius comes off each half: at scale 1, height 2
    // and radius 0.5 leave 0.5, while height 0.8 clamps to 0.
    s.halfSegment = std::max(0.0f, std::fabs(height_) * scale[axis] * 0.5f - s.radius);
    return s;
}

}  // namespace engine
