#pragma once
// The gameplay scene a program plays on, rebuilt from the content files whenever the match asks for
// a new scene (boss declined, pause-menu restart). The window and the headless runner both own one.
#include <memory>
#include <string>
#include <vector>

#include "match/GameplaySceneBuilder.h"

namespace engine {
class Scene;
}

namespace hideseek::content {
class ContentLibrary;
}

namespace hideseek::runner {

class GameSession {
public:
    // The saved progress must be installed before; the new scene becomes the current one.
    explicit GameSession(const content::ContentLibrary& content);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // True when the match asked for a new scene and one was built (every pointer in made changed).
    bool ReloadIfAsked();
    // One frame of game time, then the frame's saved progress committed.
    void Step(float dt);

    engine::Scene& scene() { return *scene_; }
    // Design events sent since the scene was built, in order.
    const std::vector<std::string>& Events() const;

    GameplayScene made;

private:
    void Rebuild();

    const content::ContentLibrary& content_;
    std::unique_ptr<engine::Scene> scene_;
    int reloads_ = 0;
};

}  // namespace hideseek::runner
