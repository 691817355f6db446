/*
 * Turns anchors, pivot, offset and size into a rectangle, resolving parents recursively until a
 * canvas or the screen ends the chain.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect UIRect::RectIn(const Rect& parent) const {
    const Vector2 anchorLo = parent.position + anchorMin * parent.size;
    const Vector2 anchorHi = parent.position + anchorMax * parent.size;
    // On one axis, parent 0 to 200, both anchors and pivot 0.5, sizeDelta 100, anchoredPosition
    // 10: size 100, reference 100, pivot point 110, so it spans 60 to 160.
    const Vector2 size = (anchorHi - anchorLo) + sizeDelta;
    // anchoredPosition is measured from the point of the anchor span that lines up with the pivot.
    const Vector2 reference = anchorLo + (anchorHi - anchorLo) * pivot;
    const Vector2 pivotPoint = reference + anchoredPosition;
    return Rect{pivotPoint - pivot * size, size};
}

Rect UIRect::ScreenRect(const Vector2& screenSize) const {
    const Rect screen{{0.0f, 0.0f}, screenSize};
    if (GetComponent<Canvas>()) return screen;
    const Transform* parent = transform().parent();
    const UIRect* parentRect = parent ? parent->gameObject().GetComponentInParent<UIRect>() : nullptr;
    return RectIn(parentRect ? parentRect->ScreenRect(screenSize) : screen);
}

}  // namespace engine
