#pragma once
// A small level for computer characters: a floor box with its navmesh, characters with agents,
// fixed frame steps and a seeded engine::Random.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/MovementController.h"
#include "characters/ai/NpcController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "match/GameManagerFixed.h"
#include "shared/GameLayers.h"

namespace ai_test {

using engine::Vector3;
using hideseek::MovementController;
using hideseek::NpcController;

inline constexpr float kFrame = 0.02f;

class NpcScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        hideseek::RegisterGameLayers();
        engine::Scene::SetCurrent(&scene);
        engine::Random::InitState(42);
        hideseek::GameManagerFixed::instance = nullptr;
    }
    void TearDown() override {
        hideseek::GameManagerFixed::instance = nullptr;
        engine::Scene::SetCurrent(nullptr);
    }

    // A floor of size x size metres centred on the origin, its top at y = 0, with a navmesh.
    void Floor(float size = 30.0f) {
        engine::GameObject* floor = scene.CreateGameObject("Floor");
        floor->SetLayer(hideseek::layers::Ground);
        floor->transform().SetLocalPosition({0.0f, -0.25f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({size, 0.5f, size});
        auto* surface = floor->AddComponent<engine::NavMeshSurface>();
        surface->collectObjects = engine::CollectObjects::All;
        ASSERT_TRUE(surface->BuildNavMesh());
    }

    // A computer character standing at `at`, with its agent (not yet started).
    NpcController* Npc(const std::string& name, hideseek::behavior side, const Vector3& at) {
        engine::GameObject* go = scene.CreateGameObject(name);
        // Hiders are what the cone sights; a seeker stays off that layer.
        go->SetLayer(side == hideseek::behavior::hider ? hideseek::layers::Victim : hideseek::layers::Default);
        if (side == hideseek::behavior::seeker) go->tag = "Seeker";
        go->transform().SetLocalPosition(at);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->speed = 3.5f;
        go->AddComponent<engine::CapsuleCollider>();
        auto* npc = go->AddComponent<NpcController>();
        npc->myBehavior = side;
        npc->navMesh = agent;
        return npc;
    }

    // The player's own hider: a plain character, not computer-controlled.
    MovementController* PlayerHider(const Vector3& at) {
        engine::GameObject* go = scene.CreateGameObject("Player");
        go->SetLayer(hideseek::layers::Victim);
        go->transform().SetLocalPosition(at);
        auto* c = go->AddComponent<MovementController>();
        c->myRole = hideseek::role::mainPlayer;
        c->myBehavior = hideseek::behavior::hider;
        return c;
    }

    // A match driver that only carries values (level, mode, flags); never added to the scene.
    hideseek::GameManagerFixed& Match(int level, hideseek::mode m = hideseek::mode::hider) {
        match = std::make_unique<hideseek::GameManagerFixed>();
        match->currentLevel = level;
        match->currentMode = m;
        hideseek::GameManagerFixed::instance = match.get();
        return *match;
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) scene.Step(kFrame);
    }

    engine::Scene scene{"npc"};
    std::unique_ptr<hideseek::GameManagerFixed> match;
};

}  // namespace ai_test
