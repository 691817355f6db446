// The computer seeker: difficulty by level, the choice of hider, the fall-back to the hider's own
// position, alert speed, throwable hits, power-ups, and the hard-mode chase of the player.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AiNpcFixture.h"
#include "characters/ai/NpcPowerups.h"
#include "level/ItemsPooler.h"

namespace {

using namespace ai_test;
using hideseek::behavior;

// GoogleTest builds a new fixture object for each test, so its members carry state between the
// cases of one loop but not from one test to the next.
class AiNpcSeeker : public NpcScene {};

TEST_F(AiNpcSeeker, WaitsAndSpeedFollowTheLevel) {
    struct Case {
        int level;
        bool boss;
        float shortest, longest, speed;
    };
    // The boss factor multiplies the level's speed: level 40 gives 4.0 * 1.15 = 4.6, with the base
    // no higher than at level 12. The last row pins the exception, a boss at level -3 that stays
    // at plain 3.5.
    for (const Case& c : {Case{2, false, 0.5f, 2.0f, 3.5f}, Case{3, false, 0.5f, 2.0f, 3.5f + 1.0f / 6.0f},
                          Case{12, false, 0.1f, 0.5f, 4.0f}, Case{40, true, 0.1f, 0.5f, 4.6f},
                          Case{3, true, 0.5f, 2.0f, (3.5f + 1.0f / 6.0f) * 1.15f}, Case{-3, true, 0.5f, 2.0f, 3.5f}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.boss ? " boss" : ""));
        Match(c.level);
        NpcController* npc = Npc("Seeker", behavior::seeker, {0, 0, 0});
        // Must be set before InitializeSeekerDifficulty, which works the boss factor into
        // movingSpeed.
        npc->BossNpc = c.boss;
        npc->InitializeSeekerDifficulty();
        EXPECT_FLOAT_EQ(npc->seekerStayDelay.x, c.shortest);
        EXPECT_FLOAT_EQ(npc->seekerStayDelay.y, c.longest);
        EXPECT_NEAR(npc->movingSpeed, c.speed, 1e-5f);
    }
}

TEST_F(AiNpcSeeker, ChoosesTheNearestFreeHiderAndSkipsTheHiddenPlayerUnlessAlone) {
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    NpcController* far = Npc("Far", behavior::hider, {8, 0, 0});
    // At 1 m this one is nearer than the player at 2 m and the other hider at 8 m, so a choice by
    // distance alone would pick it.
    NpcController* caught = Npc("Caught", behavior::hider, {1, 0, 0});
    caught->isBusted = true;
    MovementController* player = PlayerHider({2, 0, 0});
    struct Case {
        const char* name;
        int playerLayer;
        std::vector<MovementController*> list;
        MovementController* expected;
    };
    const int hidden = NpcController::kHiddenPlayerLayer;
    for (const Case& c : {Case{"player visible and nearest", hideseek::layers::Victim, {far, player}, player},
                          Case{"player on layer 11 is skipped", hidden, {far, player}, far},
                          Case{"unless it is the only one", hidden, {player}, player},
                          Case{"caught computer hiders are skipped", hideseek::layers::Victim, {caught, far}, far},
                          Case{"only caught ones", hideseek::layers::Victim, {caught}, nullptr},
                          Case{"empty", hideseek::layers::Victim, {}, nullptr}}) {
        SCOPED_TRACE(c.name);
        // The player is shared by all the cases, so its layer is set anew in each one.
        player->gameObject().SetLayer(c.playerLayer);
        // GetClosestHider may remove entries from the list it is given, so each case gets a fresh
        // copy.
        std::vector<engine::Ref<MovementController>> list(c.list.begin(), c.list.end());
        EXPECT_EQ(seeker->GetClosestHider(&list), c.expected);
    }
    EXPECT_EQ(seeker->GetClosestHider(nullptr), nullptr);

    // A destroyed entry is dropped from the list itself.
    std::vector<engine::Ref<MovementController>> list{far, caught};
    scene.Destroy(&far->gameObject());
    scene.Step(kFrame);
    // The caught hider is passed over but stays in the list; only the destroyed one is removed,
    // which leaves one entry and no one to choose.
    EXPECT_EQ(seeker->GetClosestHider(&list), nullptr);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(AiNpcSeeker, SamplesNearTheHiderOrAfterTheSecondFailureGoesToTheHiderItself) {
    Floor(20.0f);
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    NpcController* onMesh = Npc("OnMesh", behavior::hider, {4, 0, 4});
    scene.Step(kFrame);

    seeker->RandomNavmeshLocation(5.0f, onMesh);
    EXPECT_FALSE(seeker->assigningTarget);
    // A search that finds a point leaves the count at 1, whereas the fall-back further down sets
    // it back to 0.
    EXPECT_EQ(seeker->failSafe, 1);
    // The sampled point is random, so the test allows twice the search radius around the hider
    // instead of expecting an exact spot.
    EXPECT_LE(engine::Vec3::Distance(seeker->targetPoint, onMesh->transform().position()), 10.0f);

    // A hider up on a ledge 1 m over the mesh, searched with a radius of 5 cm: no sample finds
    // the mesh, and the second failure in a row heads for the hider itself.
    MovementController* raised = PlayerHider({3, 1, -3});
    seeker->seekTargets = {raised};
    struct Case {
        int failSafeBefore;
    };
    // Both starting counts must end alike within one call: from 0 the search has to fail twice
    // before it falls back, from 1 a single failure is enough.
    for (const Case& c : {Case{0}, Case{1}}) {
        SCOPED_TRACE(c.failSafeBefore);
        seeker->failSafe = c.failSafeBefore;
        seeker->RandomNavmeshLocation(0.05f, raised);
        EXPECT_EQ(seeker->targetPoint, raised->transform().position());
        EXPECT_EQ(seeker->failSafe, 0) << "the fall-back starts the count again";
        EXPECT_FALSE(seeker->assigningTarget);
    }
    Run(2.5f);
    // Only x and z are compared, because the hider stands 1 m above the mesh and the seeker cannot
    // close that height.
    EXPECT_LT(std::hypot(seeker->transform().position().x - 3.0f, seeker->transform().position().z + 3.0f), 0.5f)
        << "it runs to the spot under the hider";
}

TEST_F(AiNpcSeeker, AHiderNoPathReachesIsSearchedAgainAfterAPause) {
    Floor(20.0f);
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    MovementController* away = PlayerHider({100, 0, 100});
    seeker->seekTargets = {away};
    scene.Step(kFrame);
    // Set by hand, as this test calls the search directly and never goes through StartNPC.
    seeker->startedMoving = true;
    seeker->RandomNavmeshLocation(5.0f, away);
    // The flag stays up for as long as the search is pending, so it marks the wait here and its
    // fall after the pause marks a retry that found a point.
    EXPECT_TRUE(seeker->assigningTarget) << "nowhere to head for: waiting for the retry";

    away->transform().SetLocalPosition({6, 0, 6});  // back within reach
    // Nothing calls the search again from the test: the retry has to come by itself once
    // retryDelay is over.
    Run(seeker->retryDelay + 0.1f);
    EXPECT_FALSE(seeker->assigningTarget);
    EXPECT_LE(engine::Vec3::Distance(seeker->targetPoint, away->transform().position()), 10.0f);
}

TEST_F(AiNpcSeeker, AlertNeedsAFreeHiderWithinReach) {
    Floor();
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    engine::GameObject* alert = scene.CreateGameObject("Alert", &seeker->transform());
    alert->SetActive(false);
    seeker->Alert = alert;
    NpcController* hider = Npc("Hider", behavior::hider, {0, 0, 0});
    scene.Step(kFrame);
    struct Case {
        float distance;
        bool caught;
        bool alert;
    };
    // 35 m^2 is the reach: 5.9 m is inside, 6 m outside; a caught hider never counts.
    for (const Case& c : {Case{2.0f, false, true}, Case{5.9f, false, true}, Case{6.0f, false, false},
                          Case{2.0f, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.distance << (c.caught ? " caught" : ""));
        // Placed relative to where the seeker stands now, so the distance holds wherever the
        // earlier cases left it.
        hider->transform().SetLocalPosition(seeker->transform().position() + Vector3{c.distance, 0, 0});
        hider->isBusted = c.caught;
        seeker->seekTargets = {hider};
        // AnyHiderCloser only answers whether a free hider is in reach; AlertController turns that
        // answer into the alert object's state and the agent's speed. Both are checked without a
        // step in between, so they must change at once.
        seeker->AlertController(seeker->AnyHiderCloser(&seeker->seekTargets));
        EXPECT_EQ(alert->activeSelf(), c.alert);
        EXPECT_FLOAT_EQ(seeker->navMesh->speed, c.alert ? seeker->movingSpeed * 1.5f : seeker->movingSpeed);
    }
}

TEST_F(AiNpcSeeker, AHitHalvesOnlyTheBaseSpeedForABriefMoment) {
    Floor();
    struct Case {
        const char* name;
        float factor;  // of movingSpeed before the hit
        float afterHit;
    };
    // A hit takes effect only at exactly the base speed: 1.0 drops to 0.5, while an alerted seeker
    // at 1.5 keeps its speed.
    for (const Case& c : {Case{"base speed", 1.0f, 0.5f}, Case{"alerted", 1.5f, 1.5f}}) {
        SCOPED_TRACE(c.name);
        NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
        engine::GameObject* ball = scene.CreateGameObject("Ball");
        ball->transform().SetLocalPosition({0, 0, -1});
        scene.Step(kFrame);
        // Written straight to the agent to stage the alerted state without needing a hider nearby.
        seeker->navMesh->speed = seeker->movingSpeed * c.factor;
        seeker->ThrowableHit(ball, false);
        EXPECT_FLOAT_EQ(seeker->navMesh->speed, seeker->movingSpeed * c.afterHit);
        Run(1.6f);
        // Either way the seeker ends at the speed it had before the hit, so the recovery must not
        // pull an alerted seeker down to the base.
        EXPECT_FLOAT_EQ(seeker->navMesh->speed, c.factor == 1.0f ? seeker->movingSpeed : seeker->movingSpeed * 1.5f);
        scene.Destroy(&seeker->gameObject());
        scene.Destroy(ball);
        scene.Step(kFrame);
    }
}

TEST_F(AiNpcSeeker, ABoostedAlertedSeekerGetsNoExtraSpeed) {
    Floor();
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    auto* powerups = seeker->gameObject().AddComponent<hideseek::NpcPowerups>();
    scene.Step(kFrame);
    struct Case {
        float factor;
        float boosted;
    };
    // The boost does not stack: a seeker already at 1.5 stays there instead of reaching 1.5 * 1.5
    // = 2.25.
    for (const Case& c : {Case{1.0f, 1.5f}, Case{1.5f, 1.5f}}) {
        SCOPED_TRACE(c.factor);
        seeker->navMesh->speed = seeker->movingSpeed * c.factor;
        powerups->SpeedBooster();
        EXPECT_FLOAT_EQ(seeker->navMesh->speed, seeker->movingSpeed * c.boosted);
        Run(hideseek::NpcPowerups::kDuration + 0.05f);
        // The end of the boost sets the base speed whatever the speed was before, so the seeker
        // that started at 1.5 comes down to 1.0 too.
        EXPECT_FLOAT_EQ(seeker->navMesh->speed, seeker->movingSpeed) << "back to the base when the boost ends";
    }
}

TEST_F(AiNpcSeeker, XrayAndInvisibilitySwapBySide) {
    hideseek::GameManagerFixed& gm = Match(1, hideseek::mode::hider);
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    NpcController* hider = Npc("Hider", behavior::hider, {5, 0, 0});
    auto* seekerPowerups = seeker->gameObject().AddComponent<hideseek::NpcPowerups>();
    auto* hiderPowerups = hider->gameObject().AddComponent<hideseek::NpcPowerups>();
    scene.Step(kFrame);

    // The effect depends on the side that picks the power-up: a hider's x-ray makes that hider
    // invisible and leaves the seekers' x-ray flag alone.
    hiderPowerups->Xray();
    EXPECT_TRUE(hider->isInvisible);
    EXPECT_EQ(hider->gameObject().layer(), hideseek::layers::Invisible);
    EXPECT_FALSE(gm.isNPCSeekerXRay);

    // The reverse swap: a seeker taking invisibility raises the x-ray flag on the game manager,
    // and its own layer and visibility stay as they were.
    seekerPowerups->Invisible();
    EXPECT_TRUE(gm.isNPCSeekerXRay);
    EXPECT_FALSE(seeker->isInvisible);
    EXPECT_EQ(seeker->gameObject().layer(), hideseek::layers::Default);

    Run(hideseek::NpcPowerups::kDuration + 0.05f);
    EXPECT_FALSE(hider->isInvisible);
    EXPECT_EQ(hider->gameObject().layer(), hideseek::layers::Victim);

    hider->isBusted = true;  // a caught hider ignores power-ups
    hiderPowerups->Invisible();
    EXPECT_FALSE(hider->isInvisible);
}

TEST_F(AiNpcSeeker, PowerUpEffectsComeFromThePoolAndGoBack) {
    Match(1, hideseek::mode::hider);
    // A pool with one copy in slot 4 (x-ray burst) and one in slot 9 (boost trail).
    engine::GameObject* poolObject = scene.CreateGameObject("Pool");
    // The pool object stays inactive until its slots are filled, so whatever it does on waking
    // finds the prefabs and limits in place.
    poolObject->SetActive(false);
    auto* pool = poolObject->AddComponent<hideseek::ItemsPooler>();
    // Effects are looked up by slot number, so the list must reach index 9 even though only two
    // slots are filled.
    pool->poolerItems.resize(10);
    for (int slot : {4, 9}) {
        engine::GameObject* prefab = scene.CreateGameObject("Effect " + std::to_string(slot));
        prefab->SetActive(false);
        pool->poolerItems[static_cast<size_t>(slot)].itemPrefab = prefab;
        // With a single copy per slot, an empty itemPool means the effect is in use and a size of
        // one means it has come back.
        pool->poolerItems[static_cast<size_t>(slot)].maxLimit = 1;
    }
    poolObject->SetActive(true);
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    NpcController* hider = Npc("Hider", behavior::hider, {4, 0, 0});
    auto* seekerPowerups = seeker->gameObject().AddComponent<hideseek::NpcPowerups>();
    auto* hiderPowerups = hider->gameObject().AddComponent<hideseek::NpcPowerups>();
    scene.Step(kFrame);

    hiderPowerups->SpeedBooster();
    // Kept so that the test can recognise the same object in the slot once the boost is over.
    engine::GameObject* trail = hiderPowerups->boosterParticle.get();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->activeSelf());
    // The trail hangs under the hider with a fixed local offset, so it moves along with the
    // character while the boost lasts.
    EXPECT_EQ(trail->transform().parent(), &hider->transform());
    EXPECT_EQ(trail->transform().localPosition(), Vector3(0, 0.5f, 0));
    EXPECT_TRUE(pool->poolerItems[9].itemPool.empty());
    Run(hideseek::NpcPowerups::kDuration + 0.05f);
    EXPECT_FALSE(trail->activeSelf());
    ASSERT_EQ(pool->poolerItems[9].itemPool.size(), 1u) << "back in its slot";
    EXPECT_EQ(pool->poolerItems[9].itemPool[0].get(), trail);

    // Moved away from the origin and from the hider, so the position (2, 0, 3) can only have come
    // from the seeker.
    seeker->transform().SetLocalPosition({2, 0, 3});
    seekerPowerups->Xray();
    ASSERT_TRUE(pool->poolerItems[4].itemPool.empty());
    // The burst is found as the pool's first child: unlike the trail it is not hung on the
    // character, and it stays where it was set off.
    const engine::Transform& pooled = *poolObject->transform().GetChild(0);
    EXPECT_TRUE(pooled.gameObject().activeSelf());
    EXPECT_EQ(pooled.position(), Vector3(2, 0, 3)) << "where the seeker took it";
}

TEST_F(AiNpcSeeker, HardModeReallyChasesThePlayersHider) {
    Floor();
    NpcController* seeker = Npc("Seeker", behavior::seeker, {-8, 0, -8});
    seeker->hardMode = true;
    MovementController* player = PlayerHider({6, 0, 6});
    // The target list is given before StartNPC, so the first search already has the player to
    // choose.
    seeker->seekTargets = {player};
    scene.Step(kFrame);
    seeker->StartNPC();
    Run(0.6f);
    EXPECT_EQ(seeker->playerTarget.get(), &player->gameObject());
    EXPECT_FALSE(seeker->assigningTarget) << "the chase runs in the per-frame step";

    const float start = engine::Vec3::Distance(seeker->transform().position(), player->transform().position());
    Run(2.0f);
    // The new spot is 12 m from the old one, so a seeker still heading for the first position
    // would fail the destination check below.
    player->transform().SetLocalPosition({6, 0, -6});  // the player runs; the seeker follows it
    Run(2.0f);
    const float later = engine::Vec3::Distance(seeker->transform().position(), player->transform().position());
    EXPECT_LT(later, start - 5.0f);
    EXPECT_LT(engine::Vec3::Distance(seeker->navMesh->destination(), player->transform().position()), 0.5f);
}

TEST_F(AiNpcSeeker, AThrowableHoldKeepsTheHardModeChaseStoppedUntilMovementIsEnabled) {
    Floor();
    NpcController* seeker = Npc("Seeker", behavior::seeker, {-8, 0, -8});
    seeker->myRole = hideseek::role::npc;
    seeker->hardMode = true;
    MovementController* player = PlayerHider({6, 0, 6});
    seeker->seekTargets = {player};
    scene.Step(kFrame);
    seeker->StartNPC();
    // A special throwable: its hold, and the animation's "DisableMovement" before the search runs.
    seeker->isHitEffectStop = true;
    seeker->OnAnimationEvent("DisableMovement");
    Run(0.6f);
    // Choosing a target goes on during the hold; only the movement is held back.
    EXPECT_EQ(seeker->playerTarget.get(), &player->gameObject());
    EXPECT_FALSE(seeker->assigningTarget);
    EXPECT_TRUE(seeker->navMesh->isStopped) << "the seeking step does not break the hold";
    const Vector3 held = seeker->transform().position();
    Run(1.0f);
    EXPECT_LT(engine::Vec3::Distance(seeker->transform().position(), held), 1e-3f);

    // This event both clears the hold flag and frees the agent; the chase then resumes without
    // another StartNPC or a new target.
    seeker->OnAnimationEvent("EnableMovement");
    EXPECT_FALSE(seeker->isHitEffectStop);
    Run(1.0f);
    // Measured against the distance from the held spot: after one second the seeker must be more
    // than 2 m closer to the player, which drifting or turning on the spot would not achieve.
    EXPECT_LT(engine::Vec3::Distance(seeker->transform().position(), player->transform().position()),
              engine::Vec3::Distance(held, player->transform().position()) - 2.0f)
        << "the chase goes on";
}

TEST_F(AiNpcSeeker, HuntsTheNearestHiderAndPausesForTheCatch) {
    Floor();
    NpcController* seeker = Npc("Seeker", behavior::seeker, {-8, 0, -8});
    NpcController* hider = Npc("Hider", behavior::hider, {6, 0, 6});
    scene.Step(kFrame);
    // No target list is set here, so StartNPC has to collect the scene's hiders itself.
    seeker->StartNPC();
    Run(0.6f);
    ASSERT_EQ(seeker->seekTargets.size(), 1u) << "filled with the scene's hiders";
    EXPECT_EQ(seeker->currentTarget.get(), &hider->gameObject());
    EXPECT_FALSE(seeker->assigningTarget);
    EXPECT_LE(engine::Vec3::Distance(seeker->targetPoint, hider->transform().position()), 10.0f);

    // StopAgent also marks the seeker as caught, which is why IsBustOrNot turns true here and
    // false again after ReviveMe.
    seeker->StopAgent();  // the catch pause
    EXPECT_TRUE(seeker->IsBustOrNot());
    const Vector3 paused = seeker->transform().position();
    Run(1.0f);
    EXPECT_LT(engine::Vec3::Distance(seeker->transform().position(), paused), 1e-3f);

    seeker->ReviveMe();
    Run(0.2f);
    EXPECT_FALSE(seeker->IsBustOrNot());
    EXPECT_FALSE(seeker->assigningTarget) << "seeking again";
    Run(1.0f);
    // Measured from the pause position and not towards the hider, because the seeker heads for a
    // random point near the hider and the test needs only proof that it moves again.
    EXPECT_GT(engine::Vec3::Distance(seeker->transform().position(), paused), 1.0f);
}

}  // namespace
