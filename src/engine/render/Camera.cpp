/*
 * Walks the current scene's cameras in the order the scene returns them, afresh on each call.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"

namespace engine {

Camera* Camera::main() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    for (Camera* c : scene->FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace engine
