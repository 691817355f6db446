#pragma once
// Where a widget sits relative to its parent's rectangle, as the game's layouts were authored:
// anchors are fractions of the parent (min == max pins a point, min != max stretches), the pivot
// is the fraction of this rectangle that anchoredPosition places, and sizeDelta is the size on
// top of what the anchors span. Rotation and scale of the transform are not applied.
#include "engine/core/Component.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Rect.h"

namespace engine {

class UIRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // This rectangle inside a parent rectangle.
    Rect RectIn(const Rect& parent) const;
    // This rectangle on a screen of screenSize units: resolved through the UIRects of the parent
    // objects. An object with a Canvas, or with no UIRect above it, fills the screen.
    Rect ScreenRect(const Vector2& screenSize) const;
};

}  // namespace engine
