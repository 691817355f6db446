#pragma once
// What Text and Image share: a tint and whether the widget catches pointer input.
// A graphic is drawn while it is active and enabled (Component::SetEnabled hides it).
#include "engine/core/Component.h"
#include "engine/core/Mathf.h"

namespace engine {

class Graphic : public Component {
public:
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, each 0..1
    // False lets clicks pass through to what lies underneath.
    bool raycastTarget = true;

    bool IsVisible() const { return isActiveAndEnabled() && color.a > 0.0f; }
};

}  // namespace engine
