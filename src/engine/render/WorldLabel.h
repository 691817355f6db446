#pragma once
// A short text the window writes over a point of the world (a character's name above its head).
// It is shown while its object is active; with `follows` set, only while that shape is drawn
// solid enough to be seen (an invisible character's name goes with it).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class WorldLabel : public Component {
public:
    std::string text;
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool emphasised = false;       // drawn larger, with a pointer under it (the player's own)
    bool showThroughWalls = false;  // false: hidden while a wall stands between it and the camera
    Ref<MeshRenderer> follows;
    // With `over` set, the label stands `gap` metres over the top of that shape (a head), wherever
    // the shape is and however it is scaled; otherwise at the label's own object.
    Ref<MeshRenderer> over;
    float gap = 0.45f;

    Vector3 Anchor() const {
        if (!over) return transform().position();
        const Transform& t = over->transform();
        return t.position() + Vector3(0.0f, over->offset.y * t.lossyScale().y + over->scale.y * 0.5f * t.lossyScale().y + gap, 0.0f);
    }

    bool Shown() const {
        if (!isActiveAndEnabled() || text.empty()) return false;
        if (!follows) return true;
        return follows->isActiveAndEnabled() && follows->color.a >= 0.5f;
    }
};

}  // namespace engine
