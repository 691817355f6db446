// The player's hider: caught ends the match, freed is invisible for 3 s and then shows the look
// the running power-ups call for; the push of a throwable hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "CharacterTestScene.h"
#include "characters/CharacterMaterial.h"
#include "characters/HiderController.h"
#include "characters/PlayerControllerNew.h"
#include "engine/audio/RecordingSoundPlayer.h"
#include "engine/audio/SoundPlayer.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "services/AnalyticsAdsManager.h"
#include "services/ServicesTestKit.h"

namespace characters_test {
namespace {

// Takes the player's hider through being caught, freed, disguised by power-ups and hit by a
// throwable. SetUp registers one hider with the match manager and lets the scene settle for ten
// frames before a test starts. The tests then set power-up flags on the manager or the hider, call
// the hider, let scene time pass with Run, and read back layer, shader, body colour and outline.
// Several tests loop over cases on the same hider, so each case has to undo what the one before it
// left behind.
class HiderControllerTest : public CharacterScene {
protected:
    void SetUp() override {
        CharacterScene::SetUp();
        // The cast is valid because the player installed on this very line is a
        // RecordingSoundPlayer. The plain pointer is for use only until TearDown installs null.
        sound = &static_cast<engine::RecordingSoundPlayer&>(
            engine::SoundPlayer::Install(std::make_unique<engine::RecordingSoundPlayer>()));
        Floor();
        services = services_test::MakeServices(false);
        analytics = services->analytics.get();
        ui = scene.CreateGameObject("UI")->AddComponent<UIController>();
        passingWallTimer = scene.CreateGameObject("PassingWallTimer");
        passingWallTimer->SetActive(false);
        // The passing-walls display sits at index 4, and the four slots before it stay null. The
        // freed test switches this object together with the manager's flag.
        ui->powerUpsTimer = {nullptr, nullptr, nullptr, nullptr, passingWallTimer};
        gm = scene.CreateGameObject("GameManager")->AddComponent<GameManagerFixed>();

        hider = Character<HiderController>("PlayerHider", {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::hider);
        auto invisible = std::make_shared<CharacterMaterial>();
        invisible->name = "Invisible";
        // Tests recognise the scene's invisible look by comparing the body colour with this one,
        // transparency included.
        invisible->color = {0.5f, 0.5f, 1.0f, 0.3f};
        invisible->shader = ShaderType::Invisible;
        hider->invisibleMaterial = invisible;
        hider->RefreshCharacter(0);
        gm->MainPlayers = {&hider->gameObject()};
        gm->mainPlayer = &hider->gameObject();
        gm->currentMode = mode::hider;
        hider->GetComponent<PlayerControllerNew>()->SetPlayer(true);
        Run(0.2f);
    }
    void TearDown() override {
        engine::SoundPlayer::Install(nullptr);
        CharacterScene::TearDown();
    }
    int Failures() const {
        // Only the ending of the event name is matched, so the count does not depend on what comes
        // before it.
        return static_cast<int>(std::count_if(analytics->sentEvents.begin(), analytics->sentEvents.end(),
                                              [](const std::string& e) { return e.ends_with(":Failed"); }));
    }
    engine::Vector4 BodyColour() const { return hider->myNewBody->color; }
    // The tests use look 0 as normal, 1 as passing walls, 3 as x-ray and 4 as the model's own
    // invisible look.
    engine::Vector4 LookColour(int look) const {
        return hider->allNewMaterialsHandler[static_cast<size_t>(look)].bodyMaterial->color;
    }

    engine::RecordingSoundPlayer* sound = nullptr;
    std::unique_ptr<hideseek::Services> services;
    AnalyticsAdsManager* analytics = nullptr;
    UIController* ui = nullptr;
    GameObject* passingWallTimer = nullptr;
    GameManagerFixed* gm = nullptr;
    HiderController* hider = nullptr;
};

TEST_F(HiderControllerTest, ACaughtPlayerHiderEndsTheMatchLostAfterAQuarterSecond) {
    auto* loco = hider->GetComponent<PlayerControllerNew>();
    // Switched on by hand so that finding it off below is the work of StopAgent.
    gm->TimerOn = true;
    hider->StopAgent();
    EXPECT_FALSE(hider->CheckPlayerAlive());
    EXPECT_FALSE(loco->CanControl);
    EXPECT_FALSE(hider->startedMoving);
    EXPECT_FALSE(gm->TimerOn);
    EXPECT_TRUE(hider->mRigidbody->isKinematic);
    // Stops at 0.2 s, just short of the quarter second. The 0.1 s run further down reaches 0.3 s,
    // just past it.
    Run(0.2f);
    EXPECT_EQ(Failures(), 0);
    // This falls inside the waiting time on purpose. If it restarted the wait, the loss would come
    // at about 0.45 s and the count after 0.3 s would still be 0.
    hider->StopAgent();  // caught twice: ignored
    Run(0.1f);
    EXPECT_TRUE(gm->GameOverCheck);
    EXPECT_EQ(Failures(), 1);
    // A second countdown started by the repeated catch would have ended by now and raised the
    // count to 2.
    Run(1.0f);
    EXPECT_EQ(Failures(), 1);
}

TEST_F(HiderControllerTest, FreedAfterTheMatchIsOverStaysCaught) {
    hider->StopAgent();
    // Long enough for the quarter-second wait to end, so the match is over before the hider is
    // freed.
    Run(0.5f);
    ASSERT_TRUE(gm->GameOverCheck);
    hider->ReviveMe();
    EXPECT_FALSE(hider->CheckPlayerAlive());
    EXPECT_FALSE(hider->isInvisible);
}

// One row of the freed test: which power-ups run, then the layer expected during the three seconds
// and the layer, shader, look and outline expected after them.
struct FreedCase {
    const char* name;
    bool passingWalls;       // the passing-walls power-up runs (flag and timer display)
    bool seekerXRay;         // the computer seeker's x-ray runs
    bool invisibilityRunsOn;  // an invisibility power-up outlasts the 3 s
    int layerDuring;
    int layerAfter;
    ShaderType shownAfter;
    int lookAfter;  // -1: the invisible material
    bool outlineAfter;
};

// Each row catches the hider, waits for the loss, revives through the manager, and looks once just
// before and once just after the three seconds end. Passing walls matters in both halves: it picks
// InvisiblePassingwall over Invisible during the three seconds, and PassingWall over Victim
// afterwards.
TEST_F(HiderControllerTest, FreedIsInvisibleForThreeSecondsThenShowsThePowerUpsLook) {
    const FreedCase cases[] = {
        {"no power-up", false, false, false, layers::Invisible, layers::Victim, ShaderType::Normal, 0, false},
        {"passing walls", true, false, false, layers::InvisiblePassingwall, layers::PassingWall,
         ShaderType::PassThrough, 1, false},
        // The x-ray look leaves the outline as the invisibility set it.
        {"seeker x-ray", false, true, false, layers::Invisible, layers::Victim, ShaderType::XRay, 3, true},
        {"invisibility runs on", false, false, true, layers::Invisible, layers::Invisible, ShaderType::Invisible, -1,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gm->isPassThroguh = c.passingWalls;
        passingWallTimer->SetActive(c.passingWalls);
        gm->isNPCSeekerXRay = c.seekerXRay;
        gm->isInvisible = c.invisibilityRunsOn;

        hider->StopAgent();
        Run(0.5f);          // the loss is shown
        gm->RevivePlayer();  // the revive frees the player's hider
        EXPECT_TRUE(hider->CheckPlayerAlive());
        EXPECT_TRUE(hider->isInvisible);

        // 145 frames of 0.02 s end at 2.9 s. The 0.2 s run below ends at 3.1 s, so the change must
        // fall between the two checks.
        Run(2.9f);
        EXPECT_EQ(hider->gameObject().layer(), c.layerDuring);
        EXPECT_EQ(hider->PlayerShader(), ShaderType::Invisible);
        EXPECT_EQ(BodyColour(), hider->invisibleMaterial->color);
        EXPECT_TRUE(hider->myNewBody->outline);
        // The model is shifted by this offset while invisible, and must be back at height 0 once
        // invisibility ends.
        EXPECT_NEAR(hider->playerModel->transform().localPosition().y, hider->invisibleIncrementalOffset, 1e-6f);

        Run(0.2f);
        EXPECT_EQ(hider->gameObject().layer(), c.layerAfter);
        EXPECT_EQ(hider->PlayerShader(), c.shownAfter);
        EXPECT_EQ(BodyColour(), c.lookAfter < 0 ? hider->invisibleMaterial->color : LookColour(c.lookAfter));
        EXPECT_EQ(hider->myNewBody->outline, c.outlineAfter);
        // The hider's own flag outlives the three seconds only where the manager's invisibility
        // flag is still set.
        EXPECT_EQ(hider->isInvisible, c.invisibilityRunsOn);
        if (!c.invisibilityRunsOn) {
            EXPECT_NEAR(hider->playerModel->transform().localPosition().y, 0.0f, 1e-6f);
        }

        Run(4.0f);  // let the revive countdown finish before the next case
        hider->ResetHiderPlayer();
        // All rows share this manager, and a hider is not freed while the match counts as over, so
        // the state must not leak into the next row.
        gm->GameOverCheck = false;
    }
}

TEST_F(HiderControllerTest, WithoutSceneMaterialsTheModelsOwnInvisibleLooksAreShown) {
    // Clearing both scene materials forces the fallback, in which the look is built from the
    // model's own material list.
    hider->invisibleMaterial = nullptr;
    hider->mixedShader = nullptr;
    struct Case {
        const char* name;
        bool passingWalls;  // with invisibility: the mixed look
        int tintOf;         // look whose colour shows, at the invisible look's transparency
        bool outline;
    };
    const Case cases[] = {
        {"invisible", false, 4, true},
        {"invisible while passing walls", true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gm->isPassThroguh = c.passingWalls;
        // Both flags go on together: the second case needs invisibility and passing walls at once
        // for the mixed look, while the first relies on the Invisible call alone.
        gm->isInvisible = c.passingWalls;
        hider->Invisible(3.0f);
        const engine::Vector4 shown = BodyColour();
        // Converting to Vector3 drops the transparency, so tint and transparency are checked
        // apart. In the mixed case the tint comes from look 1 and the transparency from look 4.
        EXPECT_EQ(engine::Vector3(shown), engine::Vector3(LookColour(c.tintOf)));
        EXPECT_FLOAT_EQ(shown.a, LookColour(4).a);
        EXPECT_LT(shown.a, 1.0f);
        EXPECT_EQ(hider->PlayerShader(), ShaderType::Invisible);
        EXPECT_EQ(hider->myNewBody->outline, c.outline);

        // Cleared before the three seconds run out, because the look shown at the end follows the
        // flags that are set by then.
        gm->isPassThroguh = false;
        gm->isInvisible = false;
        Run(3.1f);
        EXPECT_EQ(BodyColour(), LookColour(0));
        EXPECT_FALSE(hider->isInvisible);
    }
}

TEST_F(HiderControllerTest, TheTimedPassingWallsLookRestoresWhatTheFlagsCallForAtItsEnd) {
    struct Case {
        const char* name;
        bool seekerXRay;
        bool passingWalls;
        bool invisible;  // the hider's own invisibility
        // Only selects the expected colour: Invisible means the scene material, XRay means look 3,
        // and anything else means look 0.
        ShaderType lookType;  // of the restored body material
        bool outline;
    };
    const Case cases[] = {
        {"nothing else runs", false, false, false, ShaderType::Normal, false},
        {"seeker x-ray", true, false, false, ShaderType::XRay, false},
        {"invisible", false, false, true, ShaderType::Invisible, true},
        {"invisible but passing walls again", false, true, true, ShaderType::Normal, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hider->ResetHiderPlayer();
        gm->isNPCSeekerXRay = false;
        gm->isPassThroguh = false;
        hider->SwapMaterials(1, 15.0f);
        EXPECT_EQ(BodyColour(), LookColour(1));
        // Changed only after the swap has begun, so the case passes only if the look is chosen
        // from the flags as they stand when the 15 s end.
        gm->isNPCSeekerXRay = c.seekerXRay;
        gm->isPassThroguh = c.passingWalls;
        // Set directly instead of through Invisible, whose own timer would run out well before the
        // 15 s and restore a look early.
        hider->isInvisible = c.invisible;
        Run(15.1f);
        if (c.lookType == ShaderType::Invisible) {
            EXPECT_EQ(BodyColour(), hider->invisibleMaterial->color);
        } else {
            // The last case lands here although the hider is invisible: with the passing-walls
            // flag on again, the body returns to look 0 without an outline.
            EXPECT_EQ(BodyColour(), LookColour(c.lookType == ShaderType::XRay ? 3 : 0));
        }
        EXPECT_EQ(hider->myNewBody->outline, c.outline);
    }
}

// Pins the order of choice on leaving the x-ray: passing walls wins over invisibility, and the
// normal look comes only when neither runs.
TEST_F(HiderControllerTest, LeavingTheSeekersXRayShowsPassingWallsOrInvisibilityBeforeTheNormalLook) {
    struct Case {
        const char* name;
        bool passingWalls;
        bool invisible;
        ShaderType shown;
        int look;  // -1: the invisible material
    };
    const Case cases[] = {
        {"nothing runs", false, false, ShaderType::Normal, 0},
        {"passing walls", true, false, ShaderType::PassThrough, 1},
        {"invisible", false, true, ShaderType::Invisible, -1},
        {"both: passing walls first", true, true, ShaderType::PassThrough, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hider->ResetHiderPlayer();
        hider->XRayMaterial();
        EXPECT_EQ(BodyColour(), LookColour(3));
        // Set while the x-ray look is showing, since ConvertingFromXrays picks the next look from
        // these two flags.
        gm->isPassThroguh = c.passingWalls;
        hider->isInvisible = c.invisible;
        hider->ConvertingFromXrays();
        EXPECT_EQ(hider->PlayerShader(), c.shown);
        EXPECT_EQ(BodyColour(), c.look < 0 ? hider->invisibleMaterial->color : LookColour(c.look));
    }
}

TEST_F(HiderControllerTest, AThrowableHitGivesOnlyAGroundedHiderAnImpulse) {
    GameObject* thrown = scene.CreateGameObject("Thrown");
    // Two metres to the hider's left, so a push away from it points along +x and leaves z at zero.
    thrown->transform().SetLocalPosition({-2.0f, 0.5f, 0.0f});
    auto* loco = hider->GetComponent<PlayerControllerNew>();
    loco->SetPlayer(false);  // no stick overriding the velocity
    for (bool grounded : {true, false}) {
        SCOPED_TRACE(grounded ? "grounded" : "airborne");
        // Stops the push of the grounded pass from carrying over into the airborne one.
        hider->mRigidbody->velocity = Vector3(0.0f);
        // Forced right before the hit, with no frame in between, so a ground check cannot
        // overwrite it first.
        loco->isGrounded_ = grounded;
        sound->Clear();
        hider->ThrowableHit(thrown, false);
        scene.Step(0.02f);
        // Both sounds are expected once in either pass: being airborne cancels the push, not the
        // hit.
        EXPECT_EQ(sound->PlaysOf(static_cast<int>(SoundClip::throwableHit)).size(), 1u);
        EXPECT_EQ(sound->PlaysOf(static_cast<int>(SoundClip::hitSeeker)).size(), 1u);
        const float pushed = hider->mRigidbody->velocity.x;
        if (grounded) {
            // One impulse away from the thrower, along +x.
            const float impulse = HiderController::kThrowablePush / hider->mRigidbody->mass;
            // An impulse divided by mass is the change in velocity. The 5% margin covers what the
            // single physics step alters.
            EXPECT_NEAR(pushed, impulse, 0.05f * impulse);
        } else {
            EXPECT_NEAR(pushed, 0.0f, 1e-3f);
        }
        EXPECT_NEAR(hider->mRigidbody->velocity.z, 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace characters_test
