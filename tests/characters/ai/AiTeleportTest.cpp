// Portal pairs: a living character comes out at the linked portal; during the cool-down nobody
// else travels, through either portal; afterwards the pair works again.
#include <gtest/gtest.h>

#include "AiNpcFixture.h"
#include "characters/ai/Teleport.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace ai_test;
using hideseek::Teleport;

// Teleport is driven by hand: the tests build portals and characters in a bare scene, pass a
// character's collider to OnTriggerEnter, then read the character's position and the coolingDown
// flags. A portal made by Portal leads nowhere until the test sets its teleportPosition, so
// linking is a separate step and can be done in one direction.
class AiTeleport : public NpcScene {
protected:
    // The mesh and the two colours sit at index 0 of parallel lists, which is how the tests look
    // up the colour a portal should show.
    Teleport* Portal(const char* name, const Vector3& at) {
        engine::GameObject* go = scene.CreateGameObject(name);
        go->transform().SetLocalPosition(at);
        auto* trigger = go->AddComponent<engine::SphereCollider>();
        trigger->SetTrigger(true);
        auto* mesh = go->AddComponent<engine::MeshRenderer>();
        auto* portal = go->AddComponent<Teleport>();
        portal->portalMeshs = {mesh};
        portal->portalOriginalMaterials = {{0, 0, 1, 1}};
        portal->portalChangeMaterials = {{1, 1, 0, 1}};
        portal->portalCoolDownTimer = 2.0f;
        return portal;
    }
    // Dereferences the result, so the character must already have a collider.
    engine::Collider& Body(MovementController& c) { return *c.GetComponent<engine::Collider>(); }
};

TEST_F(AiTeleport, ASecondCharacterEnteringDuringTheCoolDownStaysPut) {
    Teleport* a = Portal("A", {-5, 0, 0});
    Teleport* b = Portal("B", {5, 0, 0});
    a->teleportPosition = &b->gameObject();
    b->teleportPosition = &a->gameObject();
    NpcController* first = Npc("First", hideseek::behavior::hider, {-5, 0, 0});
    NpcController* second = Npc("Second", hideseek::behavior::hider, {5, 0, 0});
    first->navMesh = nullptr;  // no navmesh here: plain transforms
    second->navMesh = nullptr;
    scene.Step(kFrame);

    a->OnTriggerEnter(Body(*first));
    EXPECT_EQ(first->transform().position(), Vector3(5, 0, 0));
    EXPECT_TRUE(a->coolingDown);
    // Nobody entered b, yet it must cool down too: one trip closes both ends.
    EXPECT_TRUE(b->coolingDown);
    EXPECT_EQ(a->portalMeshs[0]->color, a->portalChangeMaterials[0]);

    // Off the pad again, so the physics trigger does not send it back once the pair is ready.
    first->transform().SetLocalPosition({0, 0, 20});
    // b comes first: the second character stands on it, and a trip through b would move it to x =
    // -5.
    for (Teleport* entered : {b, a}) {
        entered->OnTriggerEnter(Body(*second));
        EXPECT_EQ(second->transform().position(), Vector3(5, 0, 0)) << "cooling portals take nobody";
    }

    // Runs 2.3 s in all, longer than the 2.0 s cool-down set in Portal, so both flags must be
    // clear afterwards.
    Run(0.25f + 2.0f + 0.05f);
    EXPECT_FALSE(a->coolingDown);
    EXPECT_FALSE(b->coolingDown);
    EXPECT_EQ(a->portalMeshs[0]->color, a->portalOriginalMaterials[0]);
    EXPECT_TRUE(a->GetComponent<engine::Collider>()->enabled());

    // The same character and portal that were refused above now work, and b leads back to a.
    b->OnTriggerEnter(Body(*second));
    EXPECT_EQ(second->transform().position(), Vector3(-5, 0, 0));
}

TEST_F(AiTeleport, CaughtCharactersAndUnlinkedPortalsDoNothing) {
    Teleport* lonely = Portal("Lonely", {0, 0, 0});
    Teleport* a = Portal("A", {-5, 0, 0});
    Teleport* b = Portal("B", {5, 0, 0});
    // Linking a leaves isBusted as the reason for the refusal, not a missing destination.
    a->teleportPosition = &b->gameObject();
    NpcController* caught = Npc("Caught", hideseek::behavior::hider, {-5, 0, 0});
    caught->navMesh = nullptr;
    caught->isBusted = true;
    NpcController* free = Npc("Free", hideseek::behavior::hider, {0, 0, 0});
    free->navMesh = nullptr;
    scene.Step(kFrame);

    a->OnTriggerEnter(Body(*caught));
    EXPECT_EQ(caught->transform().position(), Vector3(-5, 0, 0));
    // A refused entry must not start the cool-down, or a caught character could close the portal
    // to others.
    EXPECT_FALSE(a->coolingDown);
    lonely->OnTriggerEnter(Body(*free));
    EXPECT_EQ(free->transform().position(), Vector3(0, 0, 0));
}

}  // namespace
