/*
 * Walks NavMeshAgent components over small built meshes and checks arrival, stopping, steering
 * round others, and behaviour when the transform, the mesh or the agent itself changes. A mesh is
 * built from box sources and loaded into the scene's NavigationSystem, agents are added at a
 * position, and Scene::Step then moves them frame by frame at 60 frames per second. NavMesh
 * queries use the current scene, so tests that sample in a scene of their own make it current
 * first. The last fixture plays scripted scenes twice, with parking of standing agents on and off,
 * and demands identical positions.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavTestArena.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kReached = 0.1f;  // what the gameplay counts as "at the point"

class NavMeshAgentTest : public ::testing::Test {
protected:
    // An ASSERT here stops the test before its body runs, so the tests can count on a loaded mesh.
    void SetUp() override {
        Time::Reset();
        ASSERT_TRUE(Load(navtest::FloorWithWall()));
    }

    // An empty build result counts as failure and is not passed on. Calling this again replaces
    // the mesh under living agents, which the rebuild test uses.
    bool Load(const std::vector<NavMeshBuildSource>& sources) {
        const std::vector<unsigned char> data = NavMeshBuilder::Build(sources, {});
        return !data.empty() && scene.System<NavigationSystem>().Load(data, this);
    }

    // The position is set before the component is added, because the agent places itself on the
    // mesh where it stands when it is enabled.
    NavMeshAgent* MakeAgent(const Vector3& at, const char* name = "Agent") {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Step(kDt);
    }

    // Frames until the agent is within kReached of target, or -1 after maxFrames.
    int RunUntilReached(NavMeshAgent& agent, const Vector3& target, int maxFrames = 1200) {
        // Counts from 1, so success is always positive and callers can test for > 0. The default
        // limit of 1200 frames is 20 s.
        for (int i = 1; i <= maxFrames; ++i) {
            scene.Step(kDt);
            if (Vec3::Distance(agent.transform().position(), target) < kReached) return i;
        }
        return -1;
    }

    // Destinations are snapped to the mesh first, since the tests compare distances down to 0.01.
    // It returns a value, so it can use EXPECT but not ASSERT; after a miss the test goes on with
    // whatever hit holds.
    static Vector3 Sampled(const Vector3& p) {
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 1.0f));
        return hit.position;
    }

    Scene scene{"NavMeshAgentTest"};
};

// Across the wall and back to rest: within 0.1 of the point, velocity zero, no drift afterwards.
TEST_F(NavMeshAgentTest, ReachesATargetBehindTheWallAndStandsStill) {
    struct Case {
        const char* what;
        float speed;
        float acceleration;
        bool autoBraking;
    };
    const Case cases[] = {
        {"default agent", 3.5f, 8.0f, true},
        {"fast, no braking", 6.0f, 8.0f, false},
        {"fast, braking from far out", 6.0f, 4.0f, true},
        {"slow", 1.0f, 8.0f, true},
    };
    for (const Case& c : cases) {
        Time::Reset();
        // A fresh scene for each case keeps the agent of the previous one from getting in the way
        // as an obstacle.
        Scene local("Case");
        Scene::SetCurrent(&local);  // NavMesh:: queries read the current scene
        ASSERT_TRUE(local.System<NavigationSystem>().Load(NavMeshBuilder::Build(navtest::FloorWithWall(), {}), this));
        GameObject* go = local.CreateGameObject("Agent");
        go->transform().SetPosition({-6, 0, 0});
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->speed = c.speed;
        agent->acceleration = c.acceleration;
        agent->autoBraking = c.autoBraking;
        const Vector3 target = Sampled({6, 0, 0});
        ASSERT_TRUE(agent->SetDestination(target)) << c.what;

        bool reached = false;
        // The limit is 40 s. Passing the wall beyond |z| = 6 makes the route at least 2 * sqrt(6²
        // + 6²), about 17 m, so the slow case needs 17 s or more at speed 1.
        for (int i = 0; i < 60 * 40 && !reached; ++i) {
            local.Step(kDt);
            const Vector3 p = go->transform().position();
            // Within this band the agent is level with the wall, so it must be beyond one of the
            // wall's ends.
            if (std::abs(p.x) < 0.5f) {
                ASSERT_GT(std::abs(p.z), 6.0f) << c.what << ": walked through the wall";
            }
            reached = Vec3::Distance(p, target) < kReached;
        }
        ASSERT_TRUE(reached) << c.what;
        // Reached means within 0.1, but the rest check below asks for 0.01, so the agent gets
        // another half second to close the gap.
        for (int i = 0; i < 30; ++i) local.Step(kDt);  // the last 0.1 m of braking
        const Vector3 rest = go->transform().position();
        EXPECT_LT(Vec3::Distance(rest, target), 0.01f) << c.what;
        // Two seconds of standing; both drift and leftover velocity are checked on each frame, so
        // a slow creep or a jitter would show.
        for (int i = 0; i < 120; ++i) {
            local.Step(kDt);
            ASSERT_LT(Vec3::Distance(go->transform().position(), rest), 1e-4f) << c.what << ": drifts at rest";
            ASSERT_LT(Vec3::Magnitude(agent->velocity()), 1e-3f) << c.what;
        }
        EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f) << c.what;
        // Arriving does not drop the path, unlike ResetPath: the remaining distance is 0 and
        // hasPath stays true.
        EXPECT_TRUE(agent->hasPath()) << c.what;
    }
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsThatFarShortOfTheTarget) {
    NavMeshAgent* agent = MakeAgent({-6, 0, -8});
    agent->stoppingDistance = 1.5f;
    // At z = -8 the straight line passes the end of the wall, so the stopping distance can be
    // measured as plain distance to the target.
    const Vector3 target = Sampled({6, 0, -8});
    ASSERT_TRUE(agent->SetDestination(target));
    Run(60 * 8);
    EXPECT_NEAR(Vec3::Distance(agent->transform().position(), target), 1.5f, 0.05f);
    EXPECT_LT(Vec3::Magnitude(agent->velocity()), 1e-3f);
}

TEST_F(NavMeshAgentTest, MovesAtItsSpeedAndFacesWhereItGoes) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    ASSERT_TRUE(agent->SetDestination(Sampled({8, 0, -8})));
    // One second, enough to reach full speed but far from the braking zone at the end of the 16 m
    // run.
    Run(60);
    const Vector3 v = agent->velocity();
    EXPECT_NEAR(Vec3::Magnitude(v), agent->speed, 0.1f);
    EXPECT_GT(v.x, 0.0f);
    // The x part of a unit vector above 0.95 means facing within about 18 degrees of the +x
    // direction.
    EXPECT_GT(agent->transform().forward().x, 0.95f);
    // Some of the 16 m must be used up, but less than half of it after one second.
    EXPECT_GT(agent->remainingDistance(), 8.0f);
    EXPECT_LT(agent->remainingDistance(), 16.0f);
}

TEST_F(NavMeshAgentTest, MoveSlidesAlongTheMeshAndStopsAtTheWall) {
    NavMeshAgent* agent = MakeAgent({-4, 0, 0});
    // Move acts at once, without a step: -4 + 1 = -3.
    agent->Move({1, 0, 0});
    EXPECT_NEAR(agent->transform().position().x, -3.0f, 1e-3f);
    // Unhindered this would end at x = 2, on the other side of the wall, so the result shows that
    // the move is held by the mesh and not just added to the position.
    agent->Move({5, 0, 0});
    // Wall face at x = -0.5, less the 0.5 clearance.
    EXPECT_NEAR(agent->transform().position().x, -1.0f, 0.2f);
    EXPECT_NEAR(agent->nextPosition().x, agent->transform().position().x, 1e-5f);
}

TEST_F(NavMeshAgentTest, IsStoppedFreezesAndClearingItGoesOn) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    const Vector3 target = Sampled({8, 0, -8});
    ASSERT_TRUE(agent->SetDestination(target));
    Run(30);
    agent->isStopped = true;
    // One step for the stop to take effect; the position is recorded after it and must then hold.
    scene.Step(kDt);
    const Vector3 held = agent->transform().position();
    Run(60);
    EXPECT_LT(Vec3::Distance(agent->transform().position(), held), 1e-4f);
    EXPECT_LT(Vec3::Magnitude(agent->velocity()), 1e-4f);
    // Stopping is a pause: path and destination survive it, so clearing the flag is enough to go
    // on.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_LT(Vec3::Distance(agent->destination(), target), 1e-3f);

    // A new destination while stopped waits for the resume too.
    const Vector3 other = Sampled({8, 0, 8});
    // The call is accepted while stopped and returns true, although nothing moves until the flag
    // is cleared.
    ASSERT_TRUE(agent->SetDestination(other));
    Run(30);
    EXPECT_LT(Vec3::Distance(agent->transform().position(), held), 1e-4f);

    agent->isStopped = false;
    EXPECT_GT(RunUntilReached(*agent, other), 0);
}

// Stop, new destination, go: all before the next update (a seeker resuming after a catch).
TEST_F(NavMeshAgentTest, DestinationSetWhileStoppedIsFollowedWhenResumedInTheSameFrame) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    Run(2);
    const Vector3 target = Sampled({8, 0, 8});
    // No step runs between setting and clearing the flag, so the agent must not depend on an
    // update having seen it stopped.
    agent->isStopped = true;
    ASSERT_TRUE(agent->SetDestination(target));
    agent->isStopped = false;
    EXPECT_GT(RunUntilReached(*agent, target), 0);
}

TEST_F(NavMeshAgentTest, ResetPathStopsWhereItIs) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    ASSERT_TRUE(agent->SetDestination(Sampled({8, 0, -8})));
    Run(30);
    // Unlike isStopped this gives up the destination, so the path is gone and the remaining
    // distance reads 0.
    agent->ResetPath();
    scene.Step(kDt);
    const Vector3 held = agent->transform().position();
    Run(30);
    EXPECT_LT(Vec3::Distance(agent->transform().position(), held), 1e-4f);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, WarpMovesAgentAndTransformAndKeepsTheDestination) {
    NavMeshAgent* agent = MakeAgent({-6, 0, -8});
    const Vector3 target = Sampled({6, 0, 8});
    ASSERT_TRUE(agent->SetDestination(target));
    Run(20);
    // The requested height of 0.3 is not kept; the agent lands on the mesh surface near y = 0.
    ASSERT_TRUE(agent->Warp({4, 0.3f, 4}));
    EXPECT_NEAR(agent->transform().position().x, 4.0f, 1e-3f);
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.02f);
    EXPECT_NEAR(agent->transform().position().z, 4.0f, 1e-3f);
    // No new SetDestination is made. From (4, 4) to (6, 8) is sqrt(2² + 4²), about 4.5 m, and the
    // limit is 120 frames.
    EXPECT_GT(RunUntilReached(*agent, target, 120), 0) << "4.5 m from the target: well under two seconds";

    const Vector3 before = agent->transform().position();
    // There is no mesh near this point. The call must fail as a whole and leave both position and
    // placement untouched.
    EXPECT_FALSE(agent->Warp({40, 0, 40}));
    EXPECT_LT(Vec3::Distance(agent->transform().position(), before), 1e-4f);
    EXPECT_TRUE(agent->isOnNavMesh());
}

// A tween or teleport moving the transform: the agent continues from there.
TEST_F(NavMeshAgentTest, FollowsItsTransformWhenSomethingElseMovesIt) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    const Vector3 target = Sampled({8, 0, -8});
    ASSERT_TRUE(agent->SetDestination(target));
    Run(30);
    // Written straight to the transform, without Warp, so the agent can notice it only in its next
    // update.
    agent->transform().SetPosition({-3, 0, -5});
    scene.Step(kDt);
    const Vector3 p = agent->transform().position();
    // The allowance is one frame of walking, speed / 60, plus 0.01 for snapping. An agent that
    // pulled the transform back to its old place would be metres away.
    EXPECT_LT(Vec3::Distance(p, {-3, 0, -5}), agent->speed * kDt + 0.01f) << "jumped, then one frame of walking";
    EXPECT_GT(RunUntilReached(*agent, target), 0);

    // Pushed far off the mesh it is off the mesh; back on it, it is placed again.
    agent->transform().SetPosition({40, 0, 40});
    scene.Step(kDt);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().x, 40.0f, 1e-4f) << "an agent off the mesh leaves the transform alone";
    agent->transform().SetPosition({2, 0, 2});
    // No call is made on the agent; the update finds the transform over the mesh again and places
    // it.
    scene.Step(kDt);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, DisableTakesItOffTheMeshAndEnablePlacesItWhereItStands) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    ASSERT_TRUE(agent->SetDestination(Sampled({8, 0, -8})));
    Run(30);
    agent->SetEnabled(false);
    const Vector3 held = agent->transform().position();
    Run(30);
    EXPECT_LT(Vec3::Distance(agent->transform().position(), held), 1e-4f);
    EXPECT_FALSE(agent->isOnNavMesh());
    // An agent that is off the mesh refuses destinations by returning false.
    EXPECT_FALSE(agent->SetDestination(Sampled({8, 0, 8})));

    // Moved while disabled, so enabling has to use the present position and not the one it left
    // the mesh at.
    agent->transform().SetPosition({5, 0, 5});
    agent->SetEnabled(true);
    // No step in between: placing happens inside SetEnabled.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath()) << "the destination went with the disable";
    Run(30);
    EXPECT_LT(Vec3::Distance(agent->transform().position(), {5, 0, 5}), 0.02f);
    const Vector3 target = Sampled({-5, 0, 5});
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_GT(RunUntilReached(*agent, target), 0);
}

TEST_F(NavMeshAgentTest, RebuildingTheNavMeshKeepsAgentsAndTheirDestinations) {
    NavMeshAgent* walker = MakeAgent({-6, 0, 0}, "Walker");
    NavMeshAgent* idle = MakeAgent({5, 0, -5}, "Idle");
    const Vector3 target = Sampled({6, 0, 0});
    ASSERT_TRUE(walker->SetDestination(target));
    Run(40);
    const Vector3 walkerAt = walker->transform().position();
    const Vector3 idleAt = idle->transform().position();

    // The new level closes the wall's negative end, so the way round changes.
    std::vector<NavMeshBuildSource> rebuilt = navtest::FloorWithWall();
    rebuilt.push_back(navtest::Box({0, 1.5f, -8}, {1, 3, 4.5f}, false));
    // Replaces the mesh while one agent is under way and the other stands. The checks that follow
    // run before any step, so the agents must already be on the new mesh.
    ASSERT_TRUE(Load(rebuilt));
    EXPECT_LT(Vec3::Distance(walker->transform().position(), walkerAt), 0.02f);
    EXPECT_LT(Vec3::Distance(idle->transform().position(), idleAt), 0.02f);
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_TRUE(idle->isOnNavMesh());

    bool reached = false;
    // The walker is not given its destination again; it has to find the new way round by itself.
    for (int i = 0; i < 60 * 20 && !reached; ++i) {
        scene.Step(kDt);
        const Vector3 p = walker->transform().position();
        if (std::abs(p.x) < 0.5f) {
            // The sign matters here, unlike in the first test: only the positive end is still
            // open, so |z| would not be enough.
            ASSERT_GT(p.z, 6.0f) << "went through the closed end";
        }
        reached = Vec3::Distance(p, target) < kReached;
    }
    EXPECT_TRUE(reached);
    EXPECT_LT(Vec3::Distance(idle->transform().position(), idleAt), 0.02f);
}

TEST_F(NavMeshAgentTest, WithoutANavMeshAnAgentWaitsAndIsPlacedWhenOneIsBuilt) {
    // The fixture's own scene already has a mesh, so this case needs another one.
    Scene empty("Empty");
    GameObject* go = empty.CreateGameObject("Agent");
    go->transform().SetPosition({3, 0, 3});
    auto* agent = go->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    empty.Step(kDt);
    ASSERT_TRUE(empty.System<NavigationSystem>().Load(NavMeshBuilder::Build({navtest::Floor()}, {}), this));
    // Loading itself places the waiting agent; no step follows before the check.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({0, 0, 0}));
}

// Detour state stays with the original: the copy is a separate agent with the same settings.
TEST_F(NavMeshAgentTest, InstantiatedCopyIsASeparateAgent) {
    NavMeshAgent* original = MakeAgent({-8, 0, -8});
    original->speed = 2.0f;
    const Vector3 target = Sampled({8, 0, -8});
    ASSERT_TRUE(original->SetDestination(target));
    // Taken while the original is walking, so there is a live path that must not leak into the
    // copy. Settings such as speed do carry over.
    GameObject* copyObject = scene.Instantiate(original->gameObject(), {-8, 0, 8}, Quat::identity);
    auto* copy = copyObject->GetComponent<NavMeshAgent>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->speed, 2.0f);
    EXPECT_TRUE(copy->isOnNavMesh());
    EXPECT_FALSE(copy->hasPath());
    Run(60);
    // After a second the copy still stands where it was put, while the original walks on at its
    // speed of 2.
    EXPECT_LT(Vec3::Distance(copyObject->transform().position(), {-8, 0, 8}), 0.02f);
    EXPECT_NEAR(Vec3::Magnitude(original->velocity()), 2.0f, 0.1f);

    // Removing the original must not take the copy off the mesh or end its movement, so the copy
    // is sent across afterwards.
    scene.Destroy(&original->gameObject());
    scene.Step(kDt);
    const Vector3 copyTarget = Sampled({8, 0, 8});
    ASSERT_TRUE(copy->SetDestination(copyTarget));
    EXPECT_GT(RunUntilReached(*copy, copyTarget), 0);
}

TEST_F(NavMeshAgentTest, PausedTimeMovesNobody) {
    NavMeshAgent* agent = MakeAgent({-8, 0, -8});
    ASSERT_TRUE(agent->SetDestination(Sampled({8, 0, -8})));
    Run(10);
    Time::SetTimeScale(0.0f);
    const Vector3 held = agent->transform().position();
    // Frames keep coming, but with a time scale of 0 they carry no scaled time.
    Run(30);
    EXPECT_LT(Vec3::Distance(agent->transform().position(), held), 1e-5f);
    Time::SetTimeScale(1.0f);
    Run(10);
    // The walk resumes with the old destination once the scale is back at 1.
    EXPECT_GT(Vec3::Distance(agent->transform().position(), held), 0.3f);
}

// Agents crossing each other both arrive, and a replay of the same frames moves them identically.
// Agents standing still (stopped, arrived, or without a path) are obstacles for one walking through
// them: it steps round each, and none of them is pushed from its spot.
TEST_F(NavMeshAgentTest, AWalkerStepsRoundAgentsStandingInItsWay) {
    NavMeshAgent* stopped = MakeAgent({-4, 0, -8}, "Stopped");
    NavMeshAgent* idle = MakeAgent({0, 0, -8}, "Idle");
    NavMeshAgent* arrived = MakeAgent({4, 0, -8}, "Arrived");
    ASSERT_TRUE(stopped->SetDestination(Sampled({-4, 0, 8})));
    stopped->isStopped = true;
    // Its destination is its own spot, so it counts as arrived from the start. Together with the
    // stopped agent and the one without a path, this covers three ways of standing.
    ASSERT_TRUE(arrived->SetDestination(Sampled({4, 0, -8})));
    // Lets the three settle before their places are recorded.
    Run(5);
    std::vector<std::pair<NavMeshAgent*, Vector3>> standing;
    for (NavMeshAgent* a : {stopped, idle, arrived}) standing.emplace_back(a, a->transform().position());
    // Added last, on the same line z = -8, so all three standing agents lie between it and its
    // goal.
    NavMeshAgent* walker = MakeAgent({-8, 0, -8}, "Walker");
    const Vector3 goal = Sampled({8, 0, -8});
    ASSERT_TRUE(walker->SetDestination(goal));
    // Starts above any real distance, so the first frame replaces it.
    float closest = 1e9f;
    for (int f = 0; f < 60 * 10; ++f) {
        scene.Step(kDt);
        for (const auto& [a, at] : standing) closest = std::min(closest, Vec3::Distance(walker->transform().position(), at));
    }
    EXPECT_LT(Vec3::Distance(walker->transform().position(), goal), kReached);
    // Two agents touch when their centres are the sum of their radii apart; 0.05 of overlap is
    // tolerated.
    EXPECT_GT(closest, walker->radius + idle->radius - 0.05f) << "went round them";
    for (const auto& [a, at] : standing) EXPECT_LT(Vec3::Distance(a->transform().position(), at), 0.05f) << a->gameObject().name;
}

TEST_F(NavMeshAgentTest, CrossingAgentsArriveAndReplayIdentically) {
    // One complete run from a reset clock in a fresh scene, with each agent's position after each
    // frame appended to trace. Anything left over from the first run would show as a difference in
    // the second.
    auto play = [this](std::vector<Vector3>& trace) {
        Time::Reset();
        Scene local("Replay");
        Scene::SetCurrent(&local);  // NavMesh:: queries read the current scene
        EXPECT_TRUE(local.System<NavigationSystem>().Load(NavMeshBuilder::Build(navtest::FloorWithWall(), {}), this));
        const Vector3 starts[] = {{-8, 0, -8}, {8, 0, -8}, {-8, 0, -4}, {8, 0, -4}};
        std::vector<NavMeshAgent*> agents;
        for (const Vector3& s : starts) {
            GameObject* go = local.CreateGameObject("Agent");
            go->transform().SetPosition(s);
            agents.push_back(go->AddComponent<NavMeshAgent>());
        }
        for (size_t i = 0; i < agents.size(); ++i) {
            // Flipping the lowest bit pairs 0 with 1 and 2 with 3, so the two agents of a row walk
            // straight at each other.
            const Vector3 goal = starts[i ^ 1];  // swap places with the neighbour
            NavMeshHit hit;
            EXPECT_TRUE(NavMesh::SamplePosition(goal, hit, 1.0f));
            EXPECT_TRUE(agents[i]->SetDestination(hit.position));
        }
        for (int f = 0; f < 60 * 12; ++f) {
            local.Step(kDt);
            for (NavMeshAgent* a : agents) trace.push_back(a->transform().position());
        }
        for (size_t i = 0; i < agents.size(); ++i)
            EXPECT_LT(Vec3::Distance(agents[i]->transform().position(), agents[i]->destination()), kReached) << i;
    };
    std::vector<Vector3> first, second;
    play(first);
    play(second);
    ASSERT_EQ(first.size(), second.size());
    // Exact equality, without tolerance, since the same inputs must repeat the same arithmetic.
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

}  // namespace

// Standing agents sit out the crowd's update while nothing in reach moves; that must leave every
// agent exactly where the full update would have put it. Each case plays its frames twice, with
// the parking on and off, and compares every agent's position on every frame to the bit. The
// cases are the moments a standing agent has to take part again.
class StandingAgentsTest : public ::testing::Test {
protected:
    // What a case script works on: the scene and its agents in the order they were added, so
    // scripts address them by index.
    struct Stage {
        Scene& scene;
        std::vector<NavMeshAgent*> agents;
        // Returns the agent so that a script can chain SetDestination. The position is set before
        // the component is added, as placement needs it.
        NavMeshAgent* Add(const Vector3& at) {
            GameObject* go = scene.CreateGameObject("Agent");
            go->transform().SetPosition(at);
            agents.push_back(go->AddComponent<NavMeshAgent>());
            return agents.back();
        }
        static Vector3 OnMesh(const Vector3& p) {
            NavMeshHit hit;
            EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 1.0f));
            return hit.position;
        }
        bool At(int agent, const Vector3& p) const {
            return Vec3::Distance(agents[static_cast<size_t>(agent)]->transform().position(), OnMesh(p)) < kReached;
        }
    };
    // A script in three parts held as plain function pointers, so the lambdas below capture
    // nothing and share state through Stage alone.
    struct Case {
        const char* what;
        int frames;
        void (*setUp)(Stage&);
        void (*onFrame)(Stage&, int frame);
        void (*check)(Stage&);
    };

    // Plays a case; the positions of all agents after every frame go to trace. How many agents
    // sat out an update, summed over the frames, goes to parked.
    static void Play(const Case& c, bool park, std::vector<Vector3>& trace, int& parked) {
        Time::Reset();
        Scene local("Standing");
        Scene::SetCurrent(&local);  // NavMesh:: queries read the current scene
        NavigationSystem& nav = local.System<NavigationSystem>();
        // Set before the mesh and the agents exist, so the whole run uses one mode.
        nav.SetParkStandingAgents(park);
        ASSERT_TRUE(nav.Load(NavMeshBuilder::Build(navtest::FloorWithWall(), {}), nullptr));
        Stage stage{local, {}};
        c.setUp(stage);
        parked = 0;
        for (int f = 0; f < c.frames; ++f) {
            // The script acts before the step of its frame, so an order given at frame f already
            // affects sample f.
            c.onFrame(stage, f);
            local.Step(kDt);
            parked += nav.parkedAgents();
            for (NavMeshAgent* a : stage.agents) trace.push_back(a->transform().position());
        }
        // Checking one run is enough: the traces are compared afterwards, so the full run ends in
        // the same places.
        if (park) c.check(stage);
    }
};

TEST_F(StandingAgentsTest, MoveExactlyAsWhenEveryAgentTakesPartInEveryUpdate) {
    const Case cases[] = {
        {"a standing agent sent somewhere new, a walker far off", 420,
         [](Stage& s) {
             s.Add({-6, 0, -8});
             s.Add({-8, 0, 8})->SetDestination(Stage::OnMesh({8, 0, 8}));
         },
         [](Stage& s, int f) {
             // After two seconds the agent has long been standing, so this order has to bring it
             // back into the update.
             if (f == 120) {
                 EXPECT_TRUE(s.agents[0]->SetDestination(Stage::OnMesh({6, 0, -8})));
             }
         },
         [](Stage& s) { EXPECT_TRUE(s.At(0, {6, 0, -8})); }},
        {"a walker heading for a standing agent's spot pushes it off", 360,
         [](Stage& s) {
             s.Add({4, 0, -8});
             s.Add({-6, 0, -8});
         },
         [](Stage& s, int f) {
             if (f == 60) {
                 // Aims at where the agent really stands at that moment, so the walker cannot
                 // arrive without displacing it.
                 EXPECT_TRUE(s.agents[1]->SetDestination(s.agents[0]->transform().position()));
             }
         },
         [](Stage& s) {
             EXPECT_GT(Vec3::Distance(s.agents[0]->transform().position(), Stage::OnMesh({4, 0, -8})), 0.2f)
                 << "pushed from its spot";
         }},
        {"a walker pushes a standing agent into another", 360,
         [](Stage& s) {
             // The first two stand 1.1 apart, close enough for a push on one to be handed on to
             // the other.
             s.Add({4, 0, -8});
             s.Add({5.1f, 0, -8});
             s.Add({-6, 0, -8});
         },
         [](Stage& s, int f) {
             if (f == 60) {
                 EXPECT_TRUE(s.agents[2]->SetDestination(s.agents[1]->transform().position()));
             }
         },
         [](Stage& s) {
             EXPECT_GT(Vec3::Distance(s.agents[1]->transform().position(), Stage::OnMesh({5.1f, 0, -8})), 0.2f)
                 << "pushed on by the one pushed";
         }},
        {"an arrived agent moved by its transform, then warped, then sent off", 420,
         [](Stage& s) { s.Add({-6, 0, 4})->SetDestination(Stage::OnMesh({-4, 0, 4})); },
         [](Stage& s, int f) {
             NavMeshAgent* a = s.agents[0];
             // Three disturbances a second apart, each arriving by a different route: the
             // transform, Warp, and a new destination.
             if (f == 120) a->transform().SetPosition(a->transform().position() + Vector3{0.5f, 0, 0.25f});
             if (f == 180) {
                 EXPECT_TRUE(a->Warp({-6, 0, -6}));
             }
             if (f == 240) {
                 EXPECT_TRUE(a->SetDestination(Stage::OnMesh({-2, 0, -8})));
             }
         },
         [](Stage& s) { EXPECT_TRUE(s.At(0, {-2, 0, -8})); }},
        {"agents placed on top of each other settle in a huddle, a walker passes by", 420,
         [](Stage& s) {
             // The three start 0.3 apart or a little more, well inside each other. The check wants
             // more than 0.9 between each pair once they have settled.
             s.Add({5, 0, 3});
             s.Add({5.3f, 0, 3});
             s.Add({5, 0, 3.3f});
             s.Add({8, 0, -8});
         },
         [](Stage& s, int f) {
             if (f == 150) {
                 EXPECT_TRUE(s.agents[3]->SetDestination(Stage::OnMesh({6.5f, 0, 8})));
             }
         },
         [](Stage& s) {
             for (int i = 0; i < 3; ++i)
                 for (int j = i + 1; j < 3; ++j)
                     EXPECT_GT(Vec3::Distance(s.agents[i]->transform().position(), s.agents[j]->transform().position()), 0.9f)
                         << "pushed apart: " << i << ", " << j;
         }},
        {"the level restarts under standing agents, one is sent off", 420,
         [](Stage& s) {
             s.Add({-6, 0, -3});
             s.Add({-6, 0, 3});
         },
         [](Stage& s, int f) {
             if (f == 90) {
                 // The added box changes the mesh near both agents while they stand, and ten
                 // frames later one of them is given a path on the new mesh.
                 std::vector<NavMeshBuildSource> rebuilt = navtest::FloorWithWall();
                 rebuilt.push_back(navtest::Box({-3, 1.5f, 0}, {1, 3, 1}, false));
                 EXPECT_TRUE(s.scene.System<NavigationSystem>().Load(NavMeshBuilder::Build(rebuilt, {}), nullptr));
             }
             if (f == 100) {
                 EXPECT_TRUE(s.agents[0]->SetDestination(Stage::OnMesh({-6, 0, 6})));
             }
         },
         [](Stage& s) { EXPECT_TRUE(s.At(0, {-6, 0, 6})); }},
        {"a second match on the scene: caught agents come back at new spots and walk", 540,
         [](Stage& s) {
             s.Add({-7, 0, -7})->SetDestination(Stage::OnMesh({-5, 0, -7}));
             s.Add({7, 0, 7})->SetDestination(Stage::OnMesh({5, 0, 7}));
         },
         [](Stage& s, int f) {
             // Both have arrived by now. They are taken off the mesh, moved while disabled and
             // enabled again ten frames later at spots they did not stand on before.
             if (f == 120)
                 for (NavMeshAgent* a : s.agents) a->SetEnabled(false);
             if (f == 130) {
                 s.agents[0]->transform().SetPosition({-7, 0, 7});
                 s.agents[1]->transform().SetPosition({7, 0, -7});
                 for (NavMeshAgent* a : s.agents) a->SetEnabled(true);
             }
             if (f == 200) {
                 EXPECT_TRUE(s.agents[0]->SetDestination(Stage::OnMesh({7, 0, 7})));
                 EXPECT_TRUE(s.agents[1]->SetDestination(Stage::OnMesh({-7, 0, -7})));
             }
         },
         [](Stage& s) {
             EXPECT_TRUE(s.At(0, {7, 0, 7}));
             EXPECT_TRUE(s.At(1, {-7, 0, -7}));
         }},
        {"a stopped walker stands, a walker passes it, it goes on", 600,
         [](Stage& s) {
             s.Add({-8, 0, -8})->SetDestination(Stage::OnMesh({8, 0, -8}));
             s.Add({8, 0, -7});
         },
         [](Stage& s, int f) {
             if (f == 40) s.agents[0]->isStopped = true;
             if (f == 60) {
                 // The passing route runs about half a unit to a unit beside the stopped agent,
                 // near enough to involve it.
                 EXPECT_TRUE(s.agents[1]->SetDestination(Stage::OnMesh({-8, 0, -7.5f})));
             }
             // Resumes with the destination given in the setup; no new one is set.
             if (f == 300) s.agents[0]->isStopped = false;
         },
         [](Stage& s) { EXPECT_TRUE(s.At(0, {8, 0, -8})); }},
        {"walkers cross a crowd of standing agents in contact, two of them leave", 720,
         [](Stage& s) {
             // Eight agents in two rows of four, 1.0 apart: i % 4 gives x from 3 to 6, i / 4 gives
             // z of -3 or -2. Agent 6, for example, stands at (5, -2). The three walkers that
             // follow get indices 8 to 10.
             for (int i = 0; i < 8; ++i)
                 s.Add({3.0f + 1.0f * static_cast<float>(i % 4), 0, -3.0f + 1.0f * static_cast<float>(i / 4)});
             s.Add({2, 0, -8})->SetDestination(Stage::OnMesh({7, 0, 6}));
             s.Add({8, 0, -8})->SetDestination(Stage::OnMesh({2, 0, 6}));
             s.Add({5, 0, 7})->SetDestination(Stage::OnMesh({5, 0, -8}));
         },
         [](Stage& s, int f) {
             if (f == 360) {
                 // One agent leaves from each row, so neighbours that were in contact with them
                 // lose that contact.
                 EXPECT_TRUE(s.agents[1]->SetDestination(Stage::OnMesh({8, 0, 8})));
                 EXPECT_TRUE(s.agents[6]->SetDestination(Stage::OnMesh({2, 0, -8})));
             }
         },
         [](Stage& s) {
             EXPECT_TRUE(s.At(8, {7, 0, 6}));
             EXPECT_TRUE(s.At(9, {2, 0, 6}));
             EXPECT_TRUE(s.At(10, {5, 0, -8}));
             EXPECT_TRUE(s.At(1, {8, 0, 8}));
             EXPECT_TRUE(s.At(6, {2, 0, -8}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vector3> parkedTrace, fullTrace;
        int parked = 0, none = 0;
        Play(c, true, parkedTrace, parked);
        Play(c, false, fullTrace, none);
        // If nothing had been parked, both runs would be the same full update and the comparison
        // would prove nothing.
        EXPECT_GT(parked, 0) << "the case has agents standing";
        EXPECT_EQ(none, 0);
        ASSERT_EQ(parkedTrace.size(), fullTrace.size());
        // Samples lie frame by frame, agent by agent: the frame is i divided by the number of
        // agents, the agent is the remainder. With two agents, sample 241 is agent 1 in frame 120.
        for (size_t i = 0; i < fullTrace.size(); ++i) ASSERT_EQ(parkedTrace[i], fullTrace[i]) << "sample " << i;
    }
}
