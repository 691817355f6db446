#pragma once
// Writes every shown engine::WorldLabel of the scene over its point of the last rendered frame,
// behind the UI panels: a name on a soft dark pill, the player's own larger with a pointer under it.
// Labels behind the camera, off screen, or (unless they show through walls) behind a wall are left out.
namespace engine {
class Scene;
}

namespace hideseek::app {

class Renderer;

class LabelDrawer {
public:
    // Inside an ImGui frame, after renderer.Render of the same scene. Returns the labels drawn.
    static int Draw(engine::Scene& scene, const Renderer& renderer);
};

}  // namespace hideseek::app
