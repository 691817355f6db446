#pragma once
// The gameplay scene a program plays on, rebuilt from the content files whenever the match asks for
// a new scene (boss declined, pause-menu restart), and the program's services, which are made once
// before the first scene and outlive every rebuild. The window and the headless runner both own one.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "match/GameplaySceneBuilder.h"
#include "services/Services.h"

namespace engine {
class Scene;
}

namespace hideseek::content {
class ContentLibrary;
}

namespace hideseek::runner {

class GameSession {
public:
    // The saved progress must be installed before. Starts the services in the splash screen's order,
    // plays splash frames until the remote configuration is in, then builds the gameplay scene,
    // which becomes the current one. An empty options.saveFolder is the folder of the installed store.
    GameSession(const content::ContentLibrary& content, ServicesOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // True when the match asked for a new scene and one was built (every pointer in made changed).
    bool ReloadIfAsked();
    // One frame of game time, then the frame's saved progress committed.
    void Step(float dt);

    engine::Scene& scene() { return *scene_; }
    Services& services() { return *services_; }
    // The newest design events sent (AnalyticsAdsManager::kKeptEvents at most), in order, and how
    // many were sent since the program started.
    const std::deque<std::string>& Events() const;
    uint64_t EventsSent() const;

    GameplayScene made;

private:
    void Rebuild();

    const content::ContentLibrary& content_;
    std::unique_ptr<Services> services_;  // before the scene: it outlives every one
    std::unique_ptr<engine::Scene> scene_;
    int reloads_ = 0;
};

}  // namespace hideseek::runner
