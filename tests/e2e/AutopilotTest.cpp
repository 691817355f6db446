// The autopilot against a player who never touches the stick, on the same seed and level: the
// seeker must catch more, the hider must keep farther from the seeker.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "characters/Joystick.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "match/MatchFixture.h"
#include "runner/Autopilot.h"

namespace match_test {

class AutopilotMatch : public MatchScene {
protected:
    struct Outcome {
        int caught = 0;
        double meanSeekerDistance = 0.0;
    };

    // Plays `seconds` of game time after the start, with or without the autopilot on the stick.
    Outcome Play(bool asSeeker, bool piloted, float seconds) {
        Outcome out;
        BuildAtLevel(1);
        if (asSeeker) StartAsSeeker(); else StartAsHider();
        hideseek::runner::Autopilot pilot;
        double distanceSum = 0.0;
        int samples = 0;
        for (float t = 0.0f; t < seconds && !gm->GameOverCheck; t += kFrame) {
            if (piloted) pilot.Drive(made, kFrame);
            scene->Step(kFrame);
            if (!asSeeker && gm->npcSeeker && gm->mainPlayer) {
                distanceSum += glm::distance(gm->npcSeeker->transform().position(), gm->mainPlayer->transform().position());
                ++samples;
            }
        }
        for (NpcController* hider : made.hiders) out.caught += hider && hider->isBusted ? 1 : 0;
        out.meanSeekerDistance = samples ? distanceSum / samples : 0.0;
        return out;
    }
};

TEST_F(AutopilotMatch, SeekerAutopilotCatchesMoreThanAnIdleStick) {
    const Outcome idle = Play(true, false, 12.0f);
    TearDown();
    SetUp();
    const Outcome piloted = Play(true, true, 12.0f);
    EXPECT_GT(piloted.caught, idle.caught);
}

TEST_F(AutopilotMatch, HiderAutopilotKeepsFartherFromTheSeekerThanAnIdleStick) {
    const Outcome idle = Play(false, false, 10.0f);
    TearDown();
    SetUp();
    const Outcome piloted = Play(false, true, 10.0f);
    EXPECT_GT(piloted.meanSeekerDistance, idle.meanSeekerDistance);
}

// The hider's goal against every candidate sampled and every path found, the first of the highest
// scores winning, at frames all through a match (the seeker walking, the player fleeing, team-mates
// caught and freed).
TEST_F(AutopilotMatch, HiderGoalIsTheBestOfAllItsCandidates) {
    auto exhaustive = [&](const engine::Vector3& me) {
        const engine::Vector3 seeker = gm->npcSeeker->transform().position();
        auto flat = [](const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); };
        std::vector<engine::Vector3> candidates;
        for (const auto& point : gm->randomNavmeshPoints)
            if (point) candidates.push_back(point->transform().position());
        for (float radius : {4.0f, 8.0f, 13.0f})
            for (int i = 0; i < 12; ++i) {
                const float angle = engine::Mathf::PI * 2.0f * static_cast<float>(i) / 12;
                candidates.push_back(me + engine::Vector3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius});
            }
        float bestScore = -std::numeric_limits<float>::max();
        engine::Vector3 best = me;
        for (const engine::Vector3& candidate : candidates) {
            engine::NavMeshHit hit;
            if (!engine::NavMesh::SamplePosition(candidate, hit, 2.0f)) continue;
            engine::NavMeshPath path;
            if (!engine::NavMesh::CalculatePath(me, hit.position, engine::NavMesh::AllAreas, path) ||
                path.status != engine::NavMeshPathStatus::PathComplete)
                continue;
            float closest = flat(hit.position, seeker);
            for (const auto& corner : path.corners) closest = std::min(closest, flat(corner, seeker) * 1.5f);
            float length = 0.0f;
            for (size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
            const float score = closest - 0.05f * length;
            if (score > bestScore) {
                bestScore = score;
                best = hit.position;
            }
        }
        return best;
    };
    BuildAtLevel(1);
    StartAsHider();
    hideseek::runner::Autopilot pilot;
    int compared = 0;
    for (int frame = 0; frame < 60 * 20 && !gm->GameOverCheck; ++frame) {
        pilot.Drive(made, kFrame);
        scene->Step(kFrame);
        if (frame % 7 != 0 || !gm->npcSeeker || !gm->npcSeeker->activeInHierarchy() || !gm->mainPlayer) continue;
        // Off the player too: from each marked point, the candidates' rings lie elsewhere.
        std::vector<engine::Vector3> from{gm->mainPlayer->transform().position()};
        if (frame % 70 == 0)
            for (const auto& point : gm->randomNavmeshPoints)
                if (point) from.push_back(point->transform().position());
        for (const engine::Vector3& me : from) {
            // A caged team-mate far from the seeker is freed first; the flight is compared otherwise.
            const engine::Vector3 goal = pilot.ChooseHiderGoal(made, me);
            bool rescue = false;
            for (NpcController* hider : made.hiders)
                rescue = rescue || (hider && hider->isBusted && hider->transform().position() == goal);
            if (rescue) continue;
            const engine::Vector3 expected = exhaustive(me);
            ASSERT_EQ(goal.x, expected.x) << "frame " << frame;
            ASSERT_EQ(goal.y, expected.y) << "frame " << frame;
            ASSERT_EQ(goal.z, expected.z) << "frame " << frame;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

// With the clock stopped (an advert) nobody moves and the autopilot keeps asking for the same
// way: its stick is what an autopilot planning afresh sets, before the navmesh goes, while it is
// gone (heading straight for the goal) and once it is back, from the first re-plan after each
// change on.
TEST_F(AutopilotMatch, AReusedPathIsTheOneFoundAfresh) {
    for (const bool asSeeker : {true, false}) {
        SCOPED_TRACE(asSeeker ? "seeker" : "hider");
        BuildAtLevel(1);
        if (asSeeker) StartAsSeeker(); else StartAsHider();
        hideseek::runner::Autopilot pilot;
        for (int frame = 0; frame < 30; ++frame) {
            pilot.Drive(made, kFrame);
            scene->Step(kFrame);
        }
        engine::Time::SetTimeScale(0.0f);
        constexpr int kSettle = 20;  // frames: more than one re-plan's interval
        constexpr int kGone = 100, kBack = 200, kEnd = 300;
        int compared = 0, changedByTheMesh = 0;
        float withMesh[2] = {0.0f, 0.0f};
        for (int frame = 0; frame < kEnd; ++frame) {
            if (frame == kGone) gm->surface->RemoveData();
            if (frame == kBack) gm->surface->BuildNavMesh();
            pilot.Drive(made, kFrame);
            const float h = made.Stick()->Horizontal(), v = made.Stick()->Vertical();
            const int since = frame < kGone ? frame : frame < kBack ? frame - kGone : frame - kBack;
            if (since >= kSettle) {
                hideseek::runner::Autopilot fresh;
                fresh.Drive(made, kFrame);
                ASSERT_EQ(made.Stick()->Horizontal(), h) << "frame " << frame;
                ASSERT_EQ(made.Stick()->Vertical(), v) << "frame " << frame;
                ++compared;
                if (frame == kGone - 1) withMesh[0] = h, withMesh[1] = v;
                if (frame > kGone && frame < kBack && (h != withMesh[0] || v != withMesh[1])) ++changedByTheMesh;
            }
            scene->Step(kFrame);
        }
        EXPECT_EQ(compared, kEnd - 3 * kSettle);
        EXPECT_GT(changedByTheMesh, 0) << "without the mesh the stick points elsewhere";
        engine::Time::SetTimeScale(1.0f);
        TearDown();
        SetUp();
    }
}

}  // namespace match_test
