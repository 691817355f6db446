#pragma once
// A short text the window writes over a point of the world (a character's name above its head).
// It is shown while its object is active; with `follows` set, only while that shape is drawn
// solid enough to be seen (an invisible character's name goes with it).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class WorldLabel : public Component {
public:
    std::string text;
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool emphasised = false;       // drawn larger, with a pointer under it (the player's own)
    bool showThroughWalls = false;  // false: hidden while a wall stands between it and the camera
    Ref<MeshRenderer> follows;

    bool Shown() const {
        if (!isActiveAndEnabled() || text.empty()) return false;
        if (!follows) return true;
        return follows->isActiveAndEnabled() && follows->color.a >= 0.5f;
    }
};

}  // namespace engine
