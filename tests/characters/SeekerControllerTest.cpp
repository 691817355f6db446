// The player's seeker: the stun of a special throwable, the push of a default one, the timed
// passing-walls look, and the radar's catch.
#include <gtest/gtest.h>

#include <memory>

#include "CharacterTestScene.h"
#include "characters/PlayerControllerNew.h"
#include "characters/RadarHandler.h"
#include "characters/SeekerController.h"
#include "characters/ThrowableHitInfo.h"
#include "engine/audio/RecordingSoundPlayer.h"
#include "engine/audio/SoundPlayer.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"

namespace characters_test {
namespace {

// A character whose liveness the test sets (a computer hider, caught or free).
struct Hider : MovementController {
    // What CheckPlayerAlive reports. StopAgent clears it, so a hider that has been stopped reads
    // as caught from then on.
    bool alive = true;
    // Counts the StopAgent calls, so the radar test can tell one catch from none or from a
    // repeated one.
    int stops = 0;
    bool CheckPlayerAlive() override { return alive; }
    void StopAgent() override { ++stops; alive = false; }
};

// Builds a started seeker match around one player seeker with a floor, a UI, a game manager and a
// working radar. The tests call the seeker directly or move objects near it, let time run, then
// read the state of the seeker, its locomotion, the radar and the recorded sounds. The raw
// pointers are borrowed, and the tests may change the game manager's fields to set up their own
// case.
class SeekerControllerTest : public CharacterScene {
protected:
    void SetUp() override {
        CharacterScene::SetUp();
        // Install takes the recorder over and hands back a reference to a SoundPlayer. The
        // downcast holds because the object passed in is a RecordingSoundPlayer.
        sound = &static_cast<engine::RecordingSoundPlayer&>(
            engine::SoundPlayer::Install(std::make_unique<engine::RecordingSoundPlayer>()));
        Floor();
        ui = scene.CreateGameObject("UI")->AddComponent<UIController>();
        stunRadar = scene.CreateGameObject("StunRadar");
        // Starts switched off, so finding it active later shows that the stun turned it on.
        stunRadar->SetActive(false);
        // The first entry stays null; the stun tests watch the second one.
        ui->dummyRadar = {nullptr, stunRadar};
        gm = scene.CreateGameObject("GameManager")->AddComponent<GameManagerFixed>();
        gm->currentMode = mode::seeker;
        gm->isGameStarted = true;

        seeker = Character<SeekerController>("PlayerSeeker", {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::seeker);
        seeker->RefreshCharacter(0);
        GameObject* radarObject = scene.CreateGameObject("Radar", &seeker->transform());
        // The radar stays inactive while its ring, sweep and trigger are put in place, and is
        // activated only once they are complete.
        radarObject->SetActive(false);
        radar = radarObject->AddComponent<RadarHandler>();
        radar->radarDisplay = scene.CreateGameObject("Ring", &radarObject->transform());
        radar->radarSweep = scene.CreateGameObject("Sweep", &radarObject->transform());
        auto* volume = radarObject->AddComponent<engine::SphereCollider>();
        volume->SetTrigger(true);
        // With a reach of 2, a hider 10 units away is outside the radar and one at 1 unit is
        // inside. The catch test relies on both distances.
        volume->SetRadius(2.0f);
        radarObject->SetActive(true);
        loco = seeker->GetComponent<PlayerControllerNew>();
        loco->SetPlayer(true);
        // Lets the scene settle, so that each test starts from a running radar.
        Run(0.1f);
    }
    void TearDown() override {
        // Takes the recorder out again, so later tests do not play into it. The sound pointer must
        // not be used after this.
        engine::SoundPlayer::Install(nullptr);
        CharacterScene::TearDown();
    }
    // Makes a throwable at the given place for ThrowableHit. The type is the integer value of a
    // ThrowAbleTypes entry, or 0 for the default throwable of the push test.
    GameObject* Thrown(int type, Vector3 at) {
        GameObject* go = scene.CreateGameObject("Thrown");
        go->transform().SetLocalPosition(at);
        auto* info = go->AddComponent<ThrowableHitInfo>();
        info->currentType = type;
        info->currentThrowableAnimationParameter = "Stun";
        return go;
    }

    engine::RecordingSoundPlayer* sound = nullptr;
    UIController* ui = nullptr;
    GameObject* stunRadar = nullptr;
    GameManagerFixed* gm = nullptr;
    SeekerController* seeker = nullptr;
    RadarHandler* radar = nullptr;
    PlayerControllerNew* loco = nullptr;
};

TEST_F(SeekerControllerTest, ASpecialThrowableStunsAndBlindsTheRadarForThreeSeconds) {
    // The ring must be showing before the hit, or finding it hidden afterwards would prove
    // nothing.
    ASSERT_TRUE(radar->radarDisplay->activeSelf());
    seeker->ThrowableHit(Thrown(static_cast<int>(ThrowAbleTypes::Bomb), {-2.0f, 0.5f, 0.0f}), true);
    EXPECT_FALSE(loco->CanControl);
    EXPECT_TRUE(seeker->mRigidbody->isKinematic);
    EXPECT_TRUE(radar->isStop);
    EXPECT_FALSE(radar->radarDisplay->activeSelf());
    EXPECT_TRUE(stunRadar->activeSelf());
    EXPECT_EQ(seeker->impactEffectPlays, 1);
    EXPECT_EQ(sound->PlaysOf(static_cast<int>(SoundClip::hitSeeker)).size(), 1u);

    // The two runs bracket the end of the stun: at 2.9 s control is still gone, at 3.1 s it is
    // back.
    Run(2.9f);
    EXPECT_FALSE(loco->CanControl);
    Run(0.2f);
    EXPECT_TRUE(loco->CanControl);
    EXPECT_FALSE(seeker->mRigidbody->isKinematic);
    EXPECT_FALSE(radar->isStop);
    EXPECT_TRUE(radar->radarDisplay->activeSelf());
    EXPECT_FALSE(stunRadar->activeSelf());
}

TEST_F(SeekerControllerTest, ASpecialThrowableWhileCatchingOnlyPlaysItsEffects) {
    // Set by hand, so the test needs no hider and no real catch.
    seeker->isCatching = true;
    // Given explicitly, so the check after the hit shows that the hit did not take control away.
    loco->CanControl = true;
    seeker->ThrowableHit(Thrown(static_cast<int>(ThrowAbleTypes::Bomb), {-2.0f, 0.5f, 0.0f}), true);
    EXPECT_TRUE(loco->CanControl);
    EXPECT_FALSE(radar->isStop);
    EXPECT_FALSE(stunRadar->activeSelf());
    EXPECT_EQ(seeker->impactEffectPlays, 1);
    // The clip is throwableHit here, while the stunned seeker of the test above plays hitSeeker.
    EXPECT_EQ(sound->PlaysOf(static_cast<int>(SoundClip::throwableHit)).size(), 1u);
}

// The stun's end gives control back in either case, but the radar resumes only in a started match.
// Here it stays stopped and its ring hidden after the three seconds are over.
TEST_F(SeekerControllerTest, TheStunEndsWithoutTheRadarBeforeTheMatchStarts) {
    gm->isGameStarted = false;
    seeker->ThrowableHit(Thrown(static_cast<int>(ThrowAbleTypes::IceGun), {-2.0f, 0.5f, 0.0f}), true);
    Run(3.1f);
    EXPECT_TRUE(loco->CanControl);
    EXPECT_TRUE(radar->isStop);
    EXPECT_FALSE(radar->radarDisplay->activeSelf());
}

TEST_F(SeekerControllerTest, ADefaultThrowablePushesAGroundedSeekerExceptOnLevelsThreeAndFour) {
    struct Case {
        int level;
        bool grounded;
        bool pushed;
    };
    loco->SetPlayer(false);  // no stick overriding the velocity
    // Grounded cases on both sides of levels 3 and 4 show that the exception covers just those
    // two, and the last case repeats level 0 in the air, where no push is given.
    for (const Case c : {Case{0, true, true}, Case{2, true, true}, Case{3, true, false}, Case{4, true, false},
                         Case{5, true, true}, Case{0, false, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.grounded ? " grounded" : " airborne"));
        gm->currentLevel = c.level;
        // All cases share one seeker, so the body is made dynamic and brought to rest each time. A
        // kinematic body would ignore the push, and leftover speed would add to the next result.
        seeker->mRigidbody->isKinematic = false;
        seeker->mRigidbody->velocity = Vector3(0.0f);
        loco->isGrounded_ = c.grounded;
        // Placed relative to the seeker, which earlier pushes may have moved. The throwable sits 2
        // units behind on z, so the push is expected towards positive z.
        seeker->ThrowableHit(Thrown(0, seeker->transform().position() + Vector3(0.0f, 0.5f, -2.0f)), true);
        scene.Step(0.02f);
        if (c.pushed) {
            // An impulse changes velocity by itself divided by the mass: a push of 10 on a mass of
            // 2 would give 5. The 5 percent tolerance, 0.25 in that example, leaves room for what
            // the physics step changes.
            const float impulse = SeekerController::kThrowablePush / seeker->mRigidbody->mass;
            EXPECT_NEAR(seeker->mRigidbody->velocity.z, impulse, 0.05f * impulse);
        } else {
            EXPECT_NEAR(seeker->mRigidbody->velocity.z, 0.0f, 1e-3f);
        }
    }
}

TEST_F(SeekerControllerTest, PassingWallsEndingUnderTheXRayPowerUpLeavesTheXRayLook) {
    GameObject* circle = scene.CreateGameObject("CircularRadar");
    circle->SetActive(false);
    seeker->circularRadar = circle;
    for (bool xray : {false, true}) {
        SCOPED_TRACE(xray ? "x-ray runs" : "no x-ray");
        gm->isXray = false;
        // Look 1 is the passing-walls material, held for 15 seconds.
        seeker->SwapMaterials(1, 15.0f);
        EXPECT_EQ(seeker->PlayerShader(), ShaderType::PassThrough);
        EXPECT_EQ(seeker->myNewBody->color, seeker->allNewMaterialsHandler[1].bodyMaterial->color);
        EXPECT_TRUE(circle->activeSelf());
        // Set after the look has begun, so the right result needs the flag to be read when the
        // time runs out, not when it starts.
        gm->isXray = xray;
        Run(15.1f);
        EXPECT_FALSE(circle->activeSelf());
        EXPECT_EQ(seeker->PlayerShader(), xray ? ShaderType::XRay : ShaderType::Normal);
        // The look left behind is entry 3 of the materials under the x-ray and entry 0 otherwise.
        EXPECT_EQ(seeker->myNewBody->color, seeker->allNewMaterialsHandler[xray ? 3 : 0].bodyMaterial->color);
    }
}

TEST_F(SeekerControllerTest, WithoutASceneRingPassingWallsShowsOneAsWideAsTheRadar) {
    GameObject* body = scene.CreateGameObject("OtherSeeker");
    body->SetActive(false);
    GameObject* radarObject = scene.CreateGameObject("Radar", &body->transform());
    radarObject->AddComponent<RadarHandler>();
    auto* range = radarObject->AddComponent<engine::SphereCollider>();
    range->SetTrigger(true);
    // Differs from the fixture radar's 2, so a ring sized from the wrong radar would show: 7 wide
    // is expected here, not 4.
    range->SetRadius(3.5f);
    auto* other = body->AddComponent<SeekerController>();
    other->myRole = role::mainPlayer;
    other->myBehavior = behavior::seeker;
    body->SetActive(true);
    other->RefreshCharacter(0);

    ASSERT_TRUE(other->circularRadar);
    EXPECT_FALSE(other->circularRadar->activeSelf());
    const auto* ring = other->circularRadar->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(ring, nullptr);
    // The scale is the ring's width, hence twice the radius.
    EXPECT_FLOAT_EQ(ring->scale.x, 2.0f * range->radius());
    other->SwapMaterials(1, 15.0f);
    EXPECT_TRUE(other->circularRadar->activeSelf());
    Run(15.1f);
    EXPECT_FALSE(other->circularRadar->activeSelf());
}

TEST_F(SeekerControllerTest, TheRadarCatchesOnlyFreeHidersWhileRunning) {
    // Each row after the first changes one condition of the free hider, so a failure points at the
    // condition that was not respected.
    struct Case {
        const char* name;
        bool radarStopped;
        behavior side;
        bool alive;
        bool caught;
    };
    const Case cases[] = {
        {"free hider", false, behavior::hider, true, true},
        {"radar stopped", true, behavior::hider, true, false},
        {"already caught", false, behavior::hider, false, false},
        {"another seeker", false, behavior::seeker, true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        radar->isStop = c.radarStopped;
        // Clears the catch of the case before, which would otherwise still hold the seeker.
        seeker->isCatching = false;
        seeker->ResetCatchingTarget();
        // Puts the cases 20 units apart. The first hider ends at x 21, far outside the radar once
        // the seeker stands at 40, so earlier hiders cannot be caught again.
        const float x = 20.0f * static_cast<float>(++n);
        seeker->mRigidbody->isKinematic = true;
        seeker->transform().SetLocalPosition({x, 0.0f, 0.0f});
        // Starts 10 units off, beyond the radar. After a short run it is moved to 1 unit, so it
        // enters the trigger while the scene is running instead of being created inside it.
        auto* hider = Character<Hider>(c.name, {x + 10.0f, 0.0f, 0.0f}, role::npc, c.side);
        hider->alive = c.alive;
        hider->gameObject().AddComponent<engine::Rigidbody>()->isKinematic = true;
        hider->gameObject().AddComponent<engine::CapsuleCollider>()->SetCenter({0.0f, 1.0f, 0.0f});
        Run(0.06f);
        hider->transform().SetLocalPosition({x + 1.0f, 0.0f, 0.0f});
        Run(0.06f);
        EXPECT_EQ(hider->stops, c.caught ? 1 : 0);
        EXPECT_EQ(seeker->catchingTarget.get(), c.caught ? hider : nullptr);
        EXPECT_EQ(seeker->isCatching, c.caught);
    }
}

}  // namespace
}  // namespace characters_test
