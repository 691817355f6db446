#pragma once
// What a screenshot test needs to judge a frame: where the arena floor shows (screen points of its
// top face that no wall hides and no UI window covers) with the colour the floor is painted, and
// where the player's ring stands on screen. Written as JSON next to the screenshot (--shot-info).
#include <string>

namespace engine {
class Scene;
}

namespace hideseek::app {

class Renderer;
class UiDrawer;

class ShotProbe {
public:
    // After the frame is drawn; pixel coordinates from the top-left of a width x height image.
    static std::string Json(engine::Scene& scene, const Renderer& renderer, const UiDrawer& drawer, int width,
                            int height);
    static bool Write(const std::string& path, engine::Scene& scene, const Renderer& renderer,
                      const UiDrawer& drawer, int width, int height);
};

}  // namespace hideseek::app
