#pragma once
#include "engine/core/Component.h"
#include "engine/core/Mathf.h"

namespace engine {

// The view the window renders from: the object's transform, looking along its +Z.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 200.0f;
    Vector4 backgroundColor{0.52f, 0.74f, 0.92f, 1.0f};
    // What the shot is about (the followed character); what stands between it and the camera fades.
    bool hasFocus = false;
    Vector3 focus{0.0f};

    // The first active, enabled camera of the current scene; null when there is none.
    static Camera* main();
};

}  // namespace engine
