// Throwable hits on computer characters (push-back, the hold of a special throwable), the cage in
// seeker mode, and the reset between levels.
#include <gtest/gtest.h>

#include "AiNpcFixture.h"
#include "characters/ThrowableHitInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "progression/DailyMission.h"

namespace {

using namespace ai_test;
using hideseek::behavior;

// Calls ThrowableHit, CageColliderDisableInSeekerMode and ResetNPC directly and checks what they
// leave behind on the character, the match score and the mission progress. A default throwable
// moves its target over several frames, so those tests run the scene before measuring, while
// score, flags and cage state are read straight after the call. Tests that loop over cases destroy
// their characters at the end of each pass, so that one case does not disturb the next.
class AiNpcHitAndReset : public NpcScene {};

TEST_F(AiNpcHitAndReset, ADefaultThrowablePushesAndASpecialOneHolds) {
    Floor();
    struct Case {
        const char* name;
        int type;  // 0: the default throwable
        float pushed;
    };
    for (const Case& c : {Case{"default", 0, 1.5f}, Case{"special", 2, 0.0f}}) {
        SCOPED_TRACE(c.name);
        NpcController* hider = Npc("Hider", behavior::hider, {0, 0, 0});
        engine::GameObject* ball = scene.CreateGameObject("Ball");
        ball->AddComponent<hideseek::ThrowableHitInfo>()->currentType = c.type;
        scene.Step(kFrame);
        // Read after the step, so that any shift from the agent settling on the mesh is not
        // counted as part of the push.
        const Vector3 before = hider->transform().position();
        // The ball is 1 m behind in z and half a metre up. Only the level part of the direction
        // may count: the hider has to move 1.5 m along z and not at all in y.
        ball->transform().SetLocalPosition(before + Vector3{0, 0.5f, -1});  // behind and above
        hider->ThrowableHit(ball, false);
        Run(0.3f);
        const Vector3 moved = hider->transform().position() - before;
        EXPECT_NEAR(moved.z, c.pushed, 0.05f) << "straight away from the ball";
        EXPECT_NEAR(moved.x, 0.0f, 0.05f);
        EXPECT_NEAR(moved.y, 0.0f, 0.05f) << "at its own height";
        EXPECT_EQ(hider->isHitEffectStop, c.type != 0);
        scene.Destroy(&hider->gameObject());
        scene.Destroy(ball);
        scene.Step(kFrame);
    }
}

// A push towards a wall ends at the walkable edge, whether or not the hider is passing walls: the
// push is a tween that ignores walls, and behind one the hider would stand off the mesh.
TEST_F(AiNpcHitAndReset, APushStopsAtTheWalkableEdge) {
    // The wall has to exist before Floor is called, because Floor bakes the navmesh from the
    // objects present at that moment; added later, it would not cut the walkable area.
    engine::GameObject* wall = scene.CreateGameObject("Wall");
    wall->SetLayer(hideseek::layers::Wall);
    wall->transform().SetLocalPosition({0.0f, 1.25f, 1.0f});
    // With its centre at z = 1 and a depth of 0.4, the wall spans z from 0.8 to 1.2. An unchecked
    // push of 1.5 m from the origin would end beyond it.
    wall->AddComponent<engine::BoxCollider>()->SetSize({10.0f, 2.5f, 0.4f});
    Floor();
    for (int layer : {hideseek::layers::Victim, hideseek::layers::PassingWall}) {
        SCOPED_TRACE(layer);
        NpcController* hider = Npc("Hider", behavior::hider, {0, 0, 0});
        hider->gameObject().SetLayer(layer);
        engine::GameObject* ball = scene.CreateGameObject("Ball");
        ball->AddComponent<hideseek::ThrowableHitInfo>()->currentType = 0;
        scene.Step(kFrame);
        ASSERT_TRUE(hider->navMesh->isOnNavMesh());
        ball->transform().SetLocalPosition(hider->transform().position() + Vector3{0, 0.5f, -1});
        hider->ThrowableHit(ball, false);
        Run(0.5f);
        const Vector3 at = hider->transform().position();
        EXPECT_LT(at.z, 0.8f) << "on the near side of the wall";
        EXPECT_GT(at.z, 0.1f) << "pushed up to the edge";
        EXPECT_TRUE(hider->navMesh->isOnNavMesh());
        // The destination lies on the hider's own side of the wall, so accepting it shows that the
        // agent is still usable after the push.
        EXPECT_TRUE(hider->navMesh->SetDestination({0, 0, -3})) << "still walks";
        scene.Destroy(&hider->gameObject());
        scene.Destroy(ball);
        scene.Step(kFrame);
    }
}

TEST_F(AiNpcHitAndReset, ACoinHitPaysAndCountsForTheHitMission) {
    // Installed before DailyMission is created, so the test works on an empty in-memory store
    // instead of saved progress.
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    Floor();
    hideseek::GameManagerFixed& gm = Match(1);
    auto* missions = scene.CreateGameObject("Missions")->AddComponent<hideseek::DailyMission>();
    NpcController* hider = Npc("Hider", behavior::hider, {0, 0, 0});
    engine::GameObject* ball = scene.CreateGameObject("Ball");
    ball->transform().SetLocalPosition({0, 0, -1});
    scene.Step(kFrame);
    // A lambda, so that the mission counter is read anew at each check.
    const auto hits = [&] { return missions->taskProgress[static_cast<size_t>(hideseek::MissionTypes::HitPlayers)]; };
    const int before = hits();
    hider->ThrowableHit(ball, false);
    // With false as the second argument the hit neither pays nor counts; with true it adds 50 to
    // the score and one to the mission.
    EXPECT_EQ(hits(), before);
    EXPECT_EQ(gm.collectablesScore, 0);
    hider->ThrowableHit(ball, true);
    EXPECT_EQ(hits(), before + 1);
    EXPECT_EQ(gm.collectablesScore, 50);
    // The flag is set directly, which leaves out the other effects of being caught and tests the
    // payment alone.
    hider->isBusted = true;  // a caught hider still pays
    hider->ThrowableHit(ball, true);
    EXPECT_EQ(hits(), before + 2);
    EXPECT_EQ(gm.collectablesScore, 100);
}

TEST_F(AiNpcHitAndReset, AHeldSeekerIgnoresFurtherHits) {
    Floor();
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    engine::GameObject* special = scene.CreateGameObject("Trap");
    special->AddComponent<hideseek::ThrowableHitInfo>()->currentType = 1;
    engine::GameObject* ball = scene.CreateGameObject("Ball");
    ball->transform().SetLocalPosition({0, 0, -1});
    scene.Step(kFrame);
    seeker->ThrowableHit(special, false);
    ASSERT_TRUE(seeker->isHitEffectStop);
    // Speed and position are taken after the first hit has slowed the seeker, so the checks below
    // measure only what the second hit adds.
    const float held = seeker->navMesh->speed;
    const Vector3 at = seeker->transform().position();
    seeker->ThrowableHit(ball, false);
    Run(0.3f);
    EXPECT_FLOAT_EQ(seeker->navMesh->speed, held) << "no second slow-down";
    EXPECT_LT(engine::Vec3::Distance(seeker->transform().position(), at), 1e-3f) << "no push";
}

TEST_F(AiNpcHitAndReset, CagesOpenOnlyInHiderMode) {
    struct Case {
        hideseek::mode m;
        bool colliderOn;
    };
    for (const Case& c : {Case{hideseek::mode::seeker, false}, Case{hideseek::mode::hider, true}}) {
        SCOPED_TRACE(static_cast<int>(c.m));
        // The mode is read from the match driver, so the driver must be in place before the cage
        // call.
        Match(4, c.m);
        NpcController* hider = Npc("Hider", behavior::hider, {0, 0, 0});
        engine::GameObject* cage = scene.CreateGameObject("Cage", &hider->transform());
        auto* box = cage->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        hider->bustedCage = cage;
        hider->CageColliderDisableInSeekerMode();
        EXPECT_EQ(box->enabled(), c.colliderOn);

        // Only the seeker pass proves that the collider is switched back on, since in hider mode
        // it was never off. Both passes show that the cage itself ends up hidden.
        hider->ResetNPC();
        EXPECT_TRUE(box->enabled()) << "the reset gives the cage its collider back";
        EXPECT_FALSE(cage->activeSelf());
        scene.Destroy(&hider->gameObject());
        scene.Step(kFrame);
    }
}

TEST_F(AiNpcHitAndReset, ResetReturnsACharacterToIdle) {
    Floor();
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    NpcController* hider = Npc("Hider", behavior::hider, {6, 0, 0});
    engine::GameObject* alert = scene.CreateGameObject("Alert", &seeker->transform());
    seeker->Alert = alert;
    engine::GameObject* model = scene.CreateGameObject("Model", &seeker->transform());
    seeker->playerModel = model;
    scene.Step(kFrame);
    // Starting the seeker fills seekTargets, which is why a hider is in the scene. The assertion
    // before the reset makes sure there is something to clear; otherwise the check for an empty
    // list would pass without proving anything.
    seeker->StartNPC();
    Run(0.6f);
    seeker->StopAgent();
    seeker->isHitEffectStop = true;
    seeker->canThrow = true;
    ASSERT_FALSE(seeker->seekTargets.empty());

    seeker->ResetNPC();
    EXPECT_FALSE(seeker->IsBustOrNot());
    EXPECT_FALSE(seeker->isHitEffectStop);
    EXPECT_FALSE(seeker->canThrow);
    EXPECT_TRUE(seeker->seekTargets.empty());
    EXPECT_FALSE(alert->activeSelf());
    // The reset drops the reference and deactivates the old model but does not destroy it, so the
    // local pointer can still be checked on the next line.
    EXPECT_EQ(seeker->playerModel.get(), nullptr) << "the next level's model takes its place";
    EXPECT_FALSE(model->activeSelf());
    (void)hider;
}

}  // namespace
