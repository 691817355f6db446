#include "runner/GameSession.h"

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "match/GameManagerFixed.h"
#include "services/AnalyticsAdsManager.h"

namespace hideseek::runner {

GameSession::GameSession(const content::ContentLibrary& content) : content_(content) { Rebuild(); }

GameSession::~GameSession() {
    scene_.reset();
    engine::Scene::SetCurrent(nullptr);
}

void GameSession::Rebuild() {
    made = {};
    scene_.reset();
    scene_ = std::make_unique<engine::Scene>("gameplay");
    engine::Scene::SetCurrent(scene_.get());
    made = GameplaySceneBuilder::Build(*scene_, content_);
    reloads_ = made.manager ? made.manager->sceneReloadRequests : 0;
}

bool GameSession::ReloadIfAsked() {
    if (!made.manager || made.manager->sceneReloadRequests == reloads_) return false;
    spdlog::info("The match asked for a new scene");
    Rebuild();
    return true;
}

void GameSession::Step(float dt) {
    scene_->Step(dt);
    engine::PlayerPrefs::Save();
}

const std::vector<std::string>& GameSession::Events() const {
    static const std::vector<std::string> none;
    return made.analytics ? made.analytics->sentEvents : none;
}

}  // namespace hideseek::runner
