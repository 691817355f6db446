#pragma once
// A small real scene for the character tests: in-memory saved progress, the game's layers, a
// floor, a three-entry roster for the model pool, and helpers that build characters the way the
// match does (fields filled in before the components wake).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "characters/CharacterPool.h"
#include "characters/MovementController.h"
#include "content/RosterData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "shared/GameLayers.h"

namespace characters_test {

using namespace hideseek;
using engine::GameObject;
using engine::Vector3;

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        spdlog::default_logger()->sinks().push_back(sink_);
        previous_ = spdlog::default_logger()->level();
        spdlog::default_logger()->set_level(spdlog::level::debug);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        std::erase(sinks, sink_);
        spdlog::default_logger()->set_level(previous_);
    }
    bool Contains(const std::string& text) const {
        for (const auto& line : sink_->last_formatted())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    spdlog::level::level_enum previous_ = spdlog::level::info;
};

inline content::RosterData SmallRoster() {
    content::RosterData roster;
    const char* names[] = {"Pipkin", "Bramblet", "Puddlewick"};
    for (int i = 0; i < 3; ++i) {
        content::CharacterData c;
        c.index = i;
        c.name = names[i];
        c.look.bodyColor = {0.2f * static_cast<float>(i + 1), 0.5f, 0.3f};
        c.look.costumeColor = {0.9f, 0.1f * static_cast<float>(i + 1), 0.2f};
        c.look.height = 1.6f;
        c.look.width = 0.6f;
        roster.characters.push_back(c);
    }
    return roster;
}

class CharacterScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        engine::Time::Reset();
        engine::Scene::SetCurrent(&scene);
        RegisterGameLayers();
        scene.System<CharacterPool>().SetRoster(SmallRoster());
    }
    void TearDown() override { engine::Scene::SetCurrent(nullptr); }

    // Floor top at y = 0.
    GameObject* Floor() {
        GameObject* go = scene.CreateGameObject("Floor");
        go->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
        go->AddComponent<engine::BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});
        return go;
    }

    // A character root of type T with role and side set before it wakes.
    template <class T>
    T* Character(const std::string& name, Vector3 position, role r, behavior b) {
        GameObject* go = scene.CreateGameObject(name);
        go->SetActive(false);
        go->transform().SetLocalPosition(position);
        T* c = go->AddComponent<T>();
        c->myRole = r;
        c->myBehavior = b;
        go->SetActive(true);
        return c;
    }

    // A kinematic body with the capsule and a trigger volume, as the tracking tests need.
    template <class T>
    T* TrackedCharacter(const std::string& name, Vector3 position, role r, behavior b, float triggerRadius) {
        T* c = Character<T>(name, position, r, b);
        GameObject& go = c->gameObject();
        if (!go.GetComponent<engine::Rigidbody>()) go.AddComponent<engine::Rigidbody>();
        go.GetComponent<engine::Rigidbody>()->isKinematic = true;
        if (!go.GetComponent<engine::CapsuleCollider>()) go.AddComponent<engine::CapsuleCollider>();
        auto* trigger = go.AddComponent<engine::SphereCollider>();
        trigger->SetTrigger(true);
        trigger->SetRadius(triggerRadius);
        trigger->SetCenter({0.0f, 1.0f, 0.0f});
        c->mRigidbody = go.GetComponent<engine::Rigidbody>();
        return c;
    }

    void Run(float seconds, float dt = 0.02f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Step(dt);
    }

    engine::Scene scene{"characters"};
};

}  // namespace characters_test
