#pragma once
#include "engine/core/Mathf.h"

namespace engine {

// An axis-aligned rectangle in UI units: position is the minimum corner, y grows upwards from
// the bottom-left of the screen (the drawer flips it for ImGui's top-left origin).
struct Rect {
    Vector2 position{0.0f, 0.0f};
    Vector2 size{0.0f, 0.0f};

    Vector2 min() const { return position; }
    Vector2 max() const { return position + size; }
    Vector2 center() const { return position + size * 0.5f; }
    bool Contains(const Vector2& p) const {
        return p.x >= position.x && p.y >= position.y && p.x <= position.x + size.x && p.y <= position.y + size.y;
    }
};

}  // namespace engine
