/*
 * Gives tween tests a scene of their own, made current before each test with a reset clock and a
 * fixed random seed, so random draws repeat between runs.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine::testing {

// A fresh scene and clock per test; frames are stepped by hand.
class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Random::InitState(20240611);
        Scene::SetCurrent(&scene);
    }
    // Clears a time scale the test may have left behind.
    void TearDown() override { Time::Reset(); }

    void Frames(int count, float dt) {
        for (int k = 0; k < count; ++k) scene.Step(dt);
    }
    Transform& MakeTransform(const char* name = "Tweened") { return scene.CreateGameObject(name)->transform(); }

    Scene scene{"TweenTest"};
};

}  // namespace engine::testing
