/*
 * Rebuilds the services and a hand-stepped scene for each derived test. SetUp installs empty
 * preferences and resets the clock before MakeServicesNow builds both owners, services and scene;
 * the raw pointers only borrow from them. Scene time passes only when Run or RunUntil steps it, so
 * tests act, step, then check.
 */
#pragma once
// A bare scene with a match driver and an inventory (what rewards and store grants reach) on top of
// the program's services, in-memory saved progress and explicit frame steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "match/GameManagerFixed.h"
#include "progression/InventoryManager.h"
#include "services/ServicesTestKit.h"

namespace services_test {

class ServicesScene : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        engine::Time::Reset();
        MakeServicesNow(true);
    }
    void TearDown() override {
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        services.reset();
        engine::Time::SetTimeScale(1.0f);
    }

    // The services first, then the scene the game runs in.
    void MakeServicesNow(bool preload) {
        // The old scene goes before the old services, so scene objects never outlive them.
        // Preferences and clock stay as they are, so calling this again acts like a restart on the
        // same saved progress.
        scene.reset();
        services.reset();
        services = MakeServices(preload);
        ads = services->ads.get();
        analytics = services->analytics.get();
        scene = std::make_unique<engine::Scene>("services test");
        engine::Scene::SetCurrent(scene.get());
        inventory = scene->CreateGameObject("Inventory")->AddComponent<hideseek::InventoryManager>();
        gm = scene->CreateGameObject("GameManager")->AddComponent<hideseek::GameManagerFixed>();
    }

    void Run(float seconds, float frame = kFrame) {
        // Adding 0.5 rounds to the nearest frame instead of cutting down: 3.5 s at 1/60 s gives
        // 210 steps.
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames; ++i) scene->Step(frame);
    }
    bool RunUntil(const std::function<bool()>& done, float limit, float frame = kFrame) {
        // The condition is tested before each step and once after the last, so one met by the
        // final step still counts.
        for (float t = 0.0f; t < limit; t += frame) {
            if (done()) return true;
            scene->Step(frame);
        }
        return done();
    }
    int Count(const std::string& name) const {
        const auto& e = analytics->sentEvents;
        return static_cast<int>(std::count(e.begin(), e.end(), name));
    }

    // Declared before scene, so implicit destruction also drops the scene first.
    std::unique_ptr<hideseek::Services> services;
    std::unique_ptr<engine::Scene> scene;
    hideseek::AdsManager* ads = nullptr;
    hideseek::AnalyticsAdsManager* analytics = nullptr;
    hideseek::GameManagerFixed* gm = nullptr;
    hideseek::InventoryManager* inventory = nullptr;
};

}  // namespace services_test
