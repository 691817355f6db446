// Computer hiders: difficulty by level, hiding points away from the seeker, waiting or fleeing on
// arrival, the bounded point search, being caught by the cone and freed.
#include <gtest/gtest.h>

#include <algorithm>

#include "AiNpcFixture.h"
#include "characters/ai/SeekerFOV.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace ai_test;
using hideseek::behavior;

// Drives computer hiders through choosing a point, arriving, waiting or fleeing, searching again,
// and being caught and freed. Most tests build a floor, create the characters and step once so the
// agents stand on the navmesh. They then either call StartNPC or set the state it would lead to by
// hand. The assigningTarget flag is the main thing watched: true means that no new point has been
// chosen yet, false that targetPoint is a fresh one.
class AiNpcHider : public NpcScene {};

TEST_F(AiNpcHider, WaitsAndSpeedFollowTheLevel) {
    struct Case {
        int level;
        float speedBefore;
        float shortest, longest, speed;
    };
    // Both wait bounds shrink by the same factor: level 5 turns 2 and 3 into 4/3 and 2, a factor
    // of 1.5, and level 10 gives 0.5 and 0.75, a factor of 4. Speed is held to a range as well: at
    // level 3 a speed of 3.5 gains only 1/6, yet 1.0 is lifted to 2.0.
    for (const Case& c : {Case{1, 3.5f, 2.0f, 3.0f, 3.5f}, Case{2, 3.5f, 2.0f, 3.0f, 3.5f},
                          Case{3, 3.5f, 2.0f, 3.0f, 3.5f + 1.0f / 6.0f}, Case{10, 3.5f, 0.5f, 0.75f, 4.0f},
                          Case{3, 1.0f, 2.0f, 3.0f, 2.0f}, Case{5, 3.0f, 4.0f / 3.0f, 2.0f, 3.5f},
                          // Saved levels are outside input: a negative or huge one stays in range.
                          Case{-7, 3.5f, 2.0f, 3.0f, 3.5f}, Case{100000, 3.5f, 0.5f, 0.75f, 4.0f}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " speed " << c.speedBefore);
        Match(c.level);
        NpcController* npc = Npc("Hider", behavior::hider, {0, 0, 0});
        npc->movingSpeed = c.speedBefore;
        npc->InitializeHiderDifficulty();
        EXPECT_FLOAT_EQ(npc->hiderStayDelay.x, c.shortest);
        EXPECT_FLOAT_EQ(npc->hiderStayDelay.y, c.longest);
        EXPECT_NEAR(npc->movingSpeed, c.speed, 1e-5f);
    }
}

// SetUp leaves GameManagerFixed::instance null and Match is not called, so there is no level to
// scale by and the component's own defaults must survive.
TEST_F(AiNpcHider, WithoutAMatchDriverTheSceneValuesStay) {
    NpcController* npc = Npc("Hider", behavior::hider, {0, 0, 0});
    npc->InitializeHiderDifficulty();
    EXPECT_EQ(npc->hiderStayDelay, engine::Vector2(2.0f, 3.0f));
    EXPECT_FLOAT_EQ(npc->movingSpeed, 3.5f);
}

TEST_F(AiNpcHider, AtItsPointItFleesFromANearSeekerAndWaitsOtherwise) {
    Floor();
    struct Case {
        float seekerDistance;
        bool flees;
    };
    // The two distances sit on either side of the 5 m limit that decides between fleeing and
    // waiting.
    for (const Case& c : {Case{4.9f, true}, Case{5.1f, false}}) {
        SCOPED_TRACE(c.seekerDistance);
        NpcController* hider = Npc("Hider", behavior::hider, {-6.0f, 0.0f, 0.0f});
        scene.Step(kFrame);  // the agent onto the mesh
        engine::GameObject* seeker = scene.CreateGameObject("Seeker");
        seeker->transform().SetLocalPosition(hider->transform().position() + Vector3{c.seekerDistance, 0, 0});
        hider->avoidTarget = seeker;
        // These three values put the hider in the state of having just arrived: it is moving, its
        // target is where it stands, and no choice is pending. The position is read after the step
        // above, since getting onto the mesh may shift it.
        hider->startedMoving = true;
        hider->targetPoint = hider->transform().position();
        hider->assigningTarget = false;
        const Vector3 reached = hider->targetPoint;

        scene.Step(kFrame);
        if (c.flees) {
            EXPECT_FALSE(hider->assigningTarget) << "a new point at once";
            EXPECT_GT(engine::Vec3::Distance(hider->targetPoint, reached), 0.1f);
            EXPECT_GT(engine::Vec3::Distance(hider->targetPoint, seeker->transform().position()), 5.0f);
        } else {
            EXPECT_TRUE(hider->assigningTarget) << "waiting";
            EXPECT_EQ(hider->targetPoint, reached);
            // The wait is drawn between the two bounds of hiderStayDelay, so running for the
            // longer one plus a margin covers whatever was drawn.
            Run(hider->hiderStayDelay.y + 0.1f);
            EXPECT_FALSE(hider->assigningTarget) << "the wait ends with a new point";
            EXPECT_GT(engine::Vec3::Distance(hider->targetPoint, seeker->transform().position()), 5.0f);
        }
        scene.Destroy(seeker);
        scene.Destroy(&hider->gameObject());
        scene.Step(kFrame);
    }
}

TEST_F(AiNpcHider, NeverPicksAPointNearTheSeeker) {
    Floor(16.0f);
    engine::GameObject* seeker = scene.CreateGameObject("Seeker");
    seeker->transform().SetLocalPosition({1, 0, 0});
    NpcController* hider = Npc("Hider", behavior::hider, {0, 0, 0});
    scene.Step(kFrame);
    hider->avoidTarget = seeker;
    // Nothing steps the scene inside this loop, so a retry queued by a failed search cannot run in
    // between, and each result belongs to the call just made. After a failure targetPoint holds no
    // new choice, which is why that pass is skipped.
    for (int i = 0; i < 200; ++i) {
        hider->RandomNavmeshLocation(10.0f);
        if (hider->assigningTarget) continue;  // every sample of this search lay near the seeker
        EXPECT_GT(engine::Vec3::Distance(hider->targetPoint, seeker->transform().position()), 5.0f);
    }
}

// Even a corner of this floor is only about 4.24 m from the middle (the root of 3 squared plus 3
// squared), below the 5 m a point must keep from the seeker.
TEST_F(AiNpcHider, ABoundedSearchGivesUpAndTriesAgainLater) {
    // A 6 x 6 floor with the seeker in its middle: every reachable point lies within 5 m of it.
    Floor(6.0f);
    engine::GameObject* seeker = scene.CreateGameObject("Seeker");
    NpcController* hider = Npc("Hider", behavior::hider, {2, 0, 2});
    scene.Step(kFrame);
    hider->avoidTarget = seeker;
    hider->startedMoving = true;
    hider->RandomNavmeshLocation(10.0f);  // returns: no spinning
    EXPECT_TRUE(hider->assigningTarget);
    EXPECT_EQ(hider->failSafe, hider->maxPointAttempts);

    // Still hopeless at the retry: one more bounded search, then another wait.
    Run(hider->retryDelay + 0.05f);
    EXPECT_TRUE(hider->assigningTarget);
    // failSafe keeps adding up across searches, so exactly twice the limit proves that one retry
    // ran, not none and not two. The 0.05 s margin above must stay shorter than retryDelay for
    // this to hold.
    EXPECT_EQ(hider->failSafe, 2 * hider->maxPointAttempts);

    seeker->transform().SetLocalPosition({200, 0, 200});  // gone far away
    Run(hider->retryDelay + 0.05f);
    EXPECT_FALSE(hider->assigningTarget) << "the later retry finds a point";
}

TEST_F(AiNpcHider, ARetryLostWithADeactivationDoesNotBlockTheNextOne) {
    Floor(6.0f);
    // StartNPC picks avoidTarget by itself, so the seeker here is a full character made by Npc and
    // not a bare object.
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    NpcController* hider = Npc("Hider", behavior::hider, {2, 0, 2});
    scene.Step(kFrame);
    hider->avoidTarget = &seeker->gameObject();
    hider->startedMoving = true;
    hider->RandomNavmeshLocation(10.0f);  // gives up and queues its retry
    ASSERT_TRUE(hider->assigningTarget);
    // The level ends before the retry: deactivating stops the object's timed sequences.
    hider->gameObject().SetActive(false);
    scene.Step(kFrame);
    hider->gameObject().SetActive(true);
    scene.Step(kFrame);

    hider->StartNPC();  // hides after 0.5 s, still hopeless, so it must queue a new retry
    Run(0.6f);
    // The flag would also be true if the hider were stuck, so this alone proves little. The
    // evidence is the last check, where the flag can clear only if a new retry was queued.
    EXPECT_TRUE(hider->assigningTarget);
    seeker->transform().SetLocalPosition({200, 0, 200});
    Run(hider->retryDelay + 0.1f);
    EXPECT_FALSE(hider->assigningTarget) << "the new retry ran and found a point";
}

TEST_F(AiNpcHider, SeenByTheConeItIsCaughtOnceAndLeavesTheSeekersList) {
    Floor();
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    auto* fov = seeker->gameObject().AddComponent<hideseek::SeekerFOV>();
    fov->targetMask = engine::LayerMask::Bit(hideseek::layers::Victim);
    NpcController* hider = Npc("Hider", behavior::hider, {0.5f, 0, 2});
    NpcController* other = Npc("Other", behavior::hider, {8, 0, 8});
    // StartNPC is not called here, so the seeker's list is filled by hand. The other hider stands
    // about 11 m away and must remain in it.
    seeker->seekTargets = {hider, other};
    scene.Step(kFrame);

    Run(0.25f);
    EXPECT_TRUE(hider->IsBustOrNot());
    // The cone's mask holds only the Victim layer, so moving to Busted also takes a caught hider
    // out of what it looks for.
    EXPECT_EQ(hider->gameObject().layer(), hideseek::layers::Busted);
    EXPECT_FALSE(hider->CheckPlayerAlive());
    EXPECT_FALSE(hider->navMesh->enabled());
    ASSERT_EQ(seeker->seekTargets.size(), 1u);
    EXPECT_EQ(seeker->seekTargets[0].get(), other);

    hider->StopAgent();  // caught twice: ignored
    EXPECT_EQ(seeker->seekTargets.size(), 1u);

    // No frame runs between these calls and the checks, so the cone gets no chance to catch the
    // hider again. The count looks at this hider alone, as the other one is still listed.
    for (int i = 0; i < 2; ++i) hider->ReviveMe();  // freed twice: added back once
    EXPECT_FALSE(hider->IsBustOrNot());
    EXPECT_EQ(hider->gameObject().layer(), hideseek::layers::Victim);
    EXPECT_EQ(std::count_if(seeker->seekTargets.begin(), seeker->seekTargets.end(),
                            [&](const auto& r) { return r.get() == hider; }),
              1);
}

TEST_F(AiNpcHider, StartsHidingAwayFromTheSeekerAndHintsNowAndThen) {
    Floor();
    NpcController* seeker = Npc("Seeker", behavior::seeker, {0, 0, 0});
    NpcController* hider = Npc("Hider", behavior::hider, {3, 0, 0});
    engine::GameObject* hint = scene.CreateGameObject("Hint", &hider->transform());
    hint->SetActive(false);
    hider->hintParticle = hint;
    scene.Step(kFrame);
    hider->StartNPC();
    // The seeker is chosen within StartNPC itself, while the point follows after half a second;
    // hence the flag is still true here and clears after the 0.52 s run.
    EXPECT_EQ(hider->avoidTarget.get(), &seeker->gameObject());
    EXPECT_TRUE(hider->assigningTarget);
    Run(0.52f);
    EXPECT_FALSE(hider->assigningTarget);
    EXPECT_GT(engine::Vec3::Distance(hider->targetPoint, seeker->transform().position()), 5.0f);

    // The hint shows for 1 s after a pause of 2 to 4 whole seconds.
    bool shown = false;
    // The longest pause of 4 s plus 1 s of showing fits into 5.1 s. The hint may be off again by
    // the end, so every frame is sampled and one sighting is remembered.
    for (float t = 0.0f; t < 5.1f; t += kFrame) {
        scene.Step(kFrame);
        shown = shown || hint->activeSelf();
    }
    EXPECT_TRUE(shown);
}

TEST_F(AiNpcHider, WithoutASeekerTheStartLeavesItIdle) {
    Floor();
    NpcController* hider = Npc("Hider", behavior::hider, {3, 0, 0});
    scene.Step(kFrame);
    hider->StartNPC();
    // This is twice the half-second start delay, so a hider that was going to choose a point would
    // have done so by now.
    Run(1.0f);
    EXPECT_TRUE(hider->assigningTarget);
    EXPECT_EQ(hider->avoidTarget.get(), nullptr);
}

}  // namespace
