/*
 * Runs the services through a splash scene, then builds the gameplay scene and steps it frame by
 * frame. The match asks for a new scene by changing a counter in its manager; ReloadIfAsked
 * compares that counter with the value Rebuild noted and builds again when they differ.
 */
#include "runner/GameSession.h"

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "match/GameManagerFixed.h"
#include "services/AnalyticsAdsManager.h"

namespace hideseek::runner {

namespace {
// The splash screen waits this long at most for the remote configuration, in frames of 1/60 s.
constexpr int kMaxSplashFrames = 180;
// 180 frames of this length make 3 s of game time.
constexpr float kSplashFrame = 1.0f / 60.0f;
}  // namespace

GameSession::GameSession(const content::ContentLibrary& content, ServicesOptions options) : content_(content) {
    if (options.saveFolder.empty()) {
        const std::filesystem::path store = engine::PlayerPrefs::Store().Path();
        if (!store.empty()) options.saveFolder = store.parent_path();
    }
    services_ = std::make_unique<Services>(content, options);
    services_->StartUp();
    {
        engine::Scene splash("splash");
        // The splash is current only while it exists: the pointer is cleared before the block
        // destroys it.
        engine::Scene::SetCurrent(&splash);
        for (int i = 0; i < kMaxSplashFrames && !services_->ReadyForGameplay(); ++i) {
            splash.Step(kSplashFrame);
            services_->EndFrame();
        }
        engine::Scene::SetCurrent(nullptr);
    }
    if (!services_->ReadyForGameplay()) spdlog::warn("GT >> no remote configuration in time; the saved values stay");
    services_->OnGameplaySceneAllowed();
    Rebuild();
}

GameSession::~GameSession() {
    scene_.reset();
    engine::Scene::SetCurrent(nullptr);
    services_.reset();
}

void GameSession::Rebuild() {
    // Cleared first, because its pointers lead into the scene about to be destroyed.
    made = {};
    scene_.reset();
    scene_ = std::make_unique<engine::Scene>("gameplay");
    engine::Scene::SetCurrent(scene_.get());
    made = GameplaySceneBuilder::Build(*scene_, content_);
    // The new manager's count is the baseline, so only a later change counts as a request.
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
    services_->EndFrame();
    engine::PlayerPrefs::Save();
}

const std::deque<std::string>& GameSession::Events() const { return services_->analytics->sentEvents; }

uint64_t GameSession::EventsSent() const { return services_->analytics->sentCount; }

}  // namespace hideseek::runner
