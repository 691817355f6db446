/*
 * Tests coroutines that components start and the scene resumes as it steps. A sequence runs at
 * once up to its first wait, then goes on in a later frame when its wait is over, and it ends
 * early when it is stopped, or its object is deactivated or destroyed. The tests share a scene
 * with one host object and observe progress through flags, logs and counters that the coroutines
 * write to. Since a coroutine outlives the call that made it, whatever it points to has to live as
 * long as it does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// An empty component, needed because coroutines are started on a component and belong to it.
struct Host : Component {};

struct CoroutineTest : ::testing::Test {
    void SetUp() override { Time::Reset(); }
    Scene scene{"test"};
    // Built from scene, so it has to stay declared after it: members are initialized in order of
    // declaration.
    Host* host = scene.CreateGameObject("host")->AddComponent<Host>();

    // Steps until `flag` turns true; returns the frame count it took, or -1.
    int FramesUntil(const bool& flag, float dt, int limit = 1000) {
        // The flag is a reference and is read again after each step, so a coroutine that sets it
        // is noticed in that same frame. The limit ends the loop for a sequence that never
        // finishes.
        for (int i = 1; i <= limit; ++i) {
            scene.Step(dt);
            if (flag) return i;
        }
        return -1;
    }
};

// The coroutine keeps a reference to done, not a copy, so the caller's bool must still exist when
// the wait ends.
Coroutine WaitThenSet(float seconds, bool& done) {
    co_await WaitForSeconds{seconds};
    done = true;
}

Coroutine RealtimeWaitThenSet(float seconds, bool& done) {
    co_await WaitForSecondsRealtime{seconds};
    done = true;
}

TEST_F(CoroutineTest, ScaledWaitResumesOnFirstFrameAfterItsTime) {
    struct Case {
        float wait, dt;
        int frames;
    } cases[] = {
        {0.5f, 0.1f, 5},     // exactly 0.5 s after five frames
        {0.5f, 0.12f, 5},    // 0.48 after four frames is not enough
        {0.5f, 1 / 60.f, 30},
        {0.0f, 0.1f, 1},     // a zero wait still yields to the next frame
    };
    for (const Case& c : cases) {
        // Restarts the clock for each case, so the frame counts do not depend on rounding in a
        // time that earlier cases have already advanced.
        Time::Reset();
        bool done = false;
        host->StartCoroutine(WaitThenSet(c.wait, done));
        // Starting runs the body only up to the wait; even a wait of zero seconds does not finish
        // inside StartCoroutine.
        EXPECT_FALSE(done);
        EXPECT_EQ(FramesUntil(done, c.dt), c.frames) << "wait " << c.wait << " dt " << c.dt;
    }
}

TEST_F(CoroutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeOnes) {
    bool scaled = false, realtime = false;
    host->StartCoroutine(WaitThenSet(0.5f, scaled));
    host->StartCoroutine(RealtimeWaitThenSet(0.5f, realtime));
    Time::SetTimeScale(0.0f);
    // One second of real time passes, enough for the 0.5 s realtime wait, while scaled time stands
    // still.
    for (int i = 0; i < 10; ++i) scene.Step(0.1f);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(realtime);
    Time::SetTimeScale(1.0f);
    // The full five frames are still needed, so the paused second has not been counted towards the
    // scaled wait.
    EXPECT_EQ(FramesUntil(scaled, 0.1f), 5);
}

TEST_F(CoroutineTest, DeactivatingTheObjectStopsItsSequences) {
    bool done = false;
    host->StartCoroutine(WaitThenSet(0.2f, done));
    scene.Step(0.1f);
    host->gameObject().SetActive(false);
    // Checked without a step in between: deactivating the object drops its sequences at once.
    EXPECT_EQ(scene.coroutines().RunningCount(), 0u);
    host->gameObject().SetActive(true);
    for (int i = 0; i < 5; ++i) scene.Step(0.1f);
    EXPECT_FALSE(done) << "reactivation does not bring a stopped sequence back";
    // Starting on an inactive object is refused, as in the original engine.
    host->gameObject().SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(WaitThenSet(0.1f, done)));
}

TEST_F(CoroutineTest, DisablingOnlyTheComponentKeepsSequencesRunning) {
    bool done = false;
    host->StartCoroutine(WaitThenSet(0.2f, done));
    host->SetEnabled(false);
    // Two frames of 0.1 s, the same as for an enabled component: it is the object's active state
    // that stops sequences, not the component's enabled flag.
    EXPECT_EQ(FramesUntil(done, 0.1f), 2);
}

TEST_F(CoroutineTest, DestroyedOwnerCancelsWithoutResuming) {
    // Counts live instances, so the test can see whether the locals of a suspended coroutine are
    // destroyed.
    struct Counted {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() { --*alive; }
    };
    int alive = 0;
    bool resumed = false;
    // The pointers are passed as parameters because those are copied into the coroutine's frame.
    // Captures would stay in the lambda object and be valid only as long as it lives.
    auto routine = [](int* aliveCount, bool* resumedFlag) -> Coroutine {
        Counted guard(aliveCount);
        co_await WaitForSeconds{1.0f};
        *resumedFlag = true;
    };
    host->StartCoroutine(routine(&alive, &resumed));
    EXPECT_EQ(alive, 1);
    Destroy(host->gameObject().transform().root() ? &host->gameObject() : nullptr);
    // After this step the guard's destructor has run, although the routine never got past its
    // wait. The steps that follow cover 2 s, longer than the 1 s wait, to show that nothing
    // resumes it.
    scene.Step(0.1f);
    EXPECT_EQ(alive, 0) << "the frame is freed with its owner";
    for (int i = 0; i < 20; ++i) scene.Step(0.1f);
    EXPECT_FALSE(resumed);
}

TEST_F(CoroutineTest, StopAllFromInsideTheSequenceEndsItAtItsNextWait) {
    std::vector<int> steps;
    auto routine = [](Host* h, std::vector<int>* s) -> Coroutine {
        s->push_back(1);
        co_await NextFrame{};
        s->push_back(2);
        // Called from within the running sequence, whose frame therefore has to stay alive until
        // it suspends again; that is why 3 is logged and 4 is not.
        h->StopAllCoroutines();
        s->push_back(3);  // runs on to the next wait, like the original engine
        co_await NextFrame{};
        s->push_back(4);
    };
    host->StartCoroutine(routine(host, &steps));
    for (int i = 0; i < 5; ++i) scene.Step(0.1f);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(scene.coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, NestedSequencesRunInOrderAndStopTogether) {
    std::vector<std::string> log;
    auto inner = [](std::vector<std::string>* l) -> Coroutine {
        l->push_back("inner start");
        co_await WaitForSeconds{0.2f};
        l->push_back("inner end");
    };
    // Here a capture is fine: the lambda object outer lives to the end of the test, longer than
    // the coroutines made from it.
    auto outer = [inner](std::vector<std::string>* l) -> Coroutine {
        l->push_back("outer start");
        co_await inner(l);
        l->push_back("outer end");
    };
    host->StartCoroutine(outer(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    scene.Step(0.1f);
    EXPECT_EQ(log.size(), 2u);
    // The second 0.1 s step completes the inner wait of 0.2 s, and the outer sequence goes on in
    // the same frame instead of losing one.
    scene.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));

    log.clear();
    auto handle = host->StartCoroutine(outer(&log));
    // Stops the outer sequence while the inner one is waiting. Had the inner one kept running,
    // "inner end" would appear in the log during the next five steps.
    host->StopCoroutine(handle);
    for (int i = 0; i < 5; ++i) scene.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
}

TEST_F(CoroutineTest, NextFrameFromUpdateResumesOnTheFollowingFrame) {
    struct Starter : Component {
        int* resumedOnFrame;
        bool started = false;
        void Update() override {
            // Without this guard each Update would start another sequence, and the later ones
            // would overwrite the recorded frame number.
            if (started) return;
            started = true;
            StartCoroutine([](int* out) -> Coroutine {
                co_await NextFrame{};
                *out = Time::frameCount();
            }(resumedOnFrame));
        }
    };
    int frame = 0;
    auto* s = scene.CreateGameObject("s")->AddComponent<Starter>();
    // Has to be set before the first step, because Update hands the pointer on to the coroutine.
    s->resumedOnFrame = &frame;
    scene.Step(0.1f);
    // The sequence starts during Update of frame 1. Resuming it later in that same frame would
    // have stored 1 here.
    EXPECT_EQ(frame, 0);
    scene.Step(0.1f);
    EXPECT_EQ(frame, 2);
}

TEST_F(CoroutineTest, WaitUntilChecksEachFrame) {
    int counter = 0;
    bool done = false;
    host->StartCoroutine([](int* c, bool* d) -> Coroutine {
        co_await WaitUntil{[c] { return *c >= 3; }};
        *d = true;
    }(&counter, &done));
    for (int i = 0; i < 3; ++i) {
        scene.Step(0.1f);
        EXPECT_FALSE(done);
        // Raised after the step, so the third step still sees 2. The condition becomes true
        // between frames and is noticed in the fourth.
        ++counter;
    }
    scene.Step(0.1f);
    EXPECT_TRUE(done);
}

}  // namespace
