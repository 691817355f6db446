#pragma once
// The real gameplay scene built from the shipped content, with in-memory saved progress, a fixed
// seed and fixed frame steps. Saved values are written before Build, as a save file would hold
// them when the scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/MovementController.h"
#include "characters/ai/NpcController.h"
#include "content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "frontend/GameplayUI.h"
#include "frontend/UIController.h"
#include "match/ArrowSelection.h"
#include "match/GameManagerFixed.h"
#include "match/GameplaySceneBuilder.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "services/ServicesTestKit.h"
#include "shared/PrefKeys.h"

namespace match_test {

using namespace hideseek;

inline constexpr float kFrame = 1.0f / 60.0f;

inline const content::ContentLibrary& Content() {
    // Checked whole by the content tests; the navmesh of every arena is built per match here.
    static const content::ContentLibrary library =
        content::ContentLibrary::Load(content::ContentLibrary::DefaultRoot(), content::ContentLibrary::Spawns::unchecked);
    return library;
}

class MatchScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        engine::Time::Reset();
        engine::Random::InitState(7);
        services = services_test::MakeServices();
        ASSERT_TRUE(Content().ok()) << (Content().errors().empty() ? "" : Content().errors().front());
    }

    void TearDown() override {
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Time::SetTimeScale(1.0f);
    }

    void Build() {
        scene = std::make_unique<engine::Scene>("gameplay");
        engine::Scene::SetCurrent(scene.get());
        eventMark = services->analytics->sentEvents.size();
        made = GameplaySceneBuilder::Build(*scene, Content());
        gm = made.manager;
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) scene->Step(kFrame);
    }

    // Steps until `done` holds; false when `limit` seconds of game time pass first.
    bool RunUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0.0f; t < limit; t += kFrame) {
            if (done()) return true;
            scene->Step(kFrame);
        }
        return done();
    }

    // The saved values the level load reads, then the scene, then half a second for the navmesh.
    void BuildAtLevel(int level) {
        keys::CurrentLevel.Set(level);
        Build();
        Run(0.6f);
    }

    bool Press(const engine::Ref<engine::Button>& button) { return button && button->Invoke(); }

    // The throwable offer of level numbers 5, 10, 25... stands over the main menu: a player
    // declines it before choosing a role.
    void DeclineThrowableOffer() {
        if (made.ui->currentPanel == Panel::GetNowItems) {
            ASSERT_TRUE(Press(made.ui->skipItemNowBtn));
        }
    }

    // Hide by the menu button and give the first touch so the countdown starts.
    void StartAsHider() {
        DeclineThrowableOffer();
        ASSERT_TRUE(Press(made.ui->BtnHide));
        ASSERT_TRUE(RunUntil([&] { return made.hud->waitingForTouch; }, 5.0f));
        made.hud->Touch();
        ASSERT_TRUE(RunUntil([&] { return gm->isGameStarted; }, 10.0f));
    }

    void StartAsSeeker() {
        DeclineThrowableOffer();
        ASSERT_TRUE(Press(made.ui->BtnSeek));
        ASSERT_TRUE(RunUntil([&] { return gm->isGameStarted; }, 10.0f));
    }

    // Design events sent since the scene was last built (the analytics outlive scenes).
    std::vector<std::string> Events() const {
        const auto& all = services->analytics->sentEvents;
        return {all.begin() + static_cast<long>(std::min(eventMark, all.size())), all.end()};
    }

    bool Sent(const std::string& name) const {
        for (const auto& e : Events())
            if (e == name) return true;
        return false;
    }

    std::unique_ptr<hideseek::Services> services;  // the program's: made before the scene, outlives it
    std::unique_ptr<engine::Scene> scene;
    size_t eventMark = 0;
    GameplayScene made;
    GameManagerFixed* gm = nullptr;
};

}  // namespace match_test
