/*
 * Builds small physics worlds for tests and records what they report. Box, Sphere and Capsule
 * create their object through Object and return the collider, which Body and Log then take to
 * attach a rigidbody or recorder to that same object. Steps advances the scene, and an EventLog
 * gathers the callbacks for the test to compare. Time, the current scene and the Physics settings
 * are static state shared between tests, so the fixture resets the first two before a test and
 * restores two Physics settings after it.
 */
#pragma once
// A scene with helpers to build colliders and bodies, and a component that records the physics
// callbacks its object receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// "enter:other", "exit:other", "collide:other", in the order received.
struct EventLog : Component {
    std::vector<std::string> events;
    // Filled by OnCollisionEnter alone, so an index here matches one in events only while no
    // trigger callback has been logged.
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter:" + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit:" + other.gameObject().name); }
    void OnCollisionEnter(Collision& c) override {
        events.push_back("collide:" + c.gameObject->name);
        collisions.push_back(c);
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Scene::SetCurrent(&scene);
    }
    void TearDown() override {
        Physics::queriesHitTriggers = true;
        Physics::gravity = {0.0f, -9.81f, 0.0f};
    }

    GameObject* Object(const std::string& name, const Vector3& position, int layer = 0) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetLocalPosition(position);
        go->SetLayer(layer);
        return go;
    }
    BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0,
                     bool trigger = false) {
        auto* c = Object(name, position, layer)->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius, int layer = 0,
                           bool trigger = false) {
        auto* c = Object(name, position, layer)->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return c;
    }
    // A character-like capsule: radius 0.5, height 2, standing on its object's origin.
    CapsuleCollider* Capsule(const std::string& name, const Vector3& position, int layer = 0) {
        auto* c = Object(name, position, layer)->AddComponent<CapsuleCollider>();
        c->SetRadius(0.5f);
        c->SetHeight(2.0f);
        // Half the height of 2 puts the capsule between y = 0 and y = 2 above the object's
        // position.
        c->SetCenter({0.0f, 1.0f, 0.0f});
        return c;
    }
    Rigidbody* Body(Collider* c, bool kinematic) {
        auto* rb = c->gameObject().AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        return rb;
    }
    EventLog* Log(Collider* c) { return c->gameObject().AddComponent<EventLog>(); }
    void Steps(int n) {
        // Fixed 0.02 s ticks: Steps(40) simulates 0.8 s.
        for (int i = 0; i < n; ++i) scene.Step(0.02f);
    }

    // A test that makes a local Scene current must set this one current again before the local one
    // is destroyed.
    Scene scene{"physics"};
};

}  // namespace physics_test
