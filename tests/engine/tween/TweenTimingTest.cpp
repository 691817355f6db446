/*
 * Pins down when tweens start, advance, loop, pause and end, and which callbacks fire on the way.
 * Most tests start a tween on a local float, step the fixture's scene by hand and compare the
 * float and some callback counters with values worked out from elapsed time. Others start or kill
 * tweens from inside callbacks, destroy their targets, or keep using handles whose tween has
 * ended. The locals are captured by reference, so they have to outlive the frames that drive the
 * tweens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Component.h"

namespace engine::testing {
namespace {

using TweenTiming = TweenFixture;

// Steps to one frame short of the end, checks that the tween is still under way, then takes the
// last frame. A duration of 0.25 s in frames of 0.1 s ends on the third, at 0.3 s; a zero duration
// ends on the first frame and not at creation.
TEST_F(TweenTiming, EndValueLandsExactlyOnTheFrameThatPassesTheDuration) {
    struct Case {
        float duration;
        float dt;
        int frames;  // the frame that ends it
    };
    // 0.3 s in frames of 0.1 s sums to a hair under 0.3f; 1/60 s frames to a hair over 1 s.
    const Case cases[] = {{1.0f, 0.1f, 10}, {0.5f, 0.25f, 2}, {0.3f, 0.1f, 3}, {1.0f, 1.0f / 60.0f, 60},
                          {0.25f, 0.1f, 3}, {0.0f, 0.1f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + " dt " + std::to_string(c.dt));
        float value = 0.3f;
        int completes = 0;
        Tween t = Tween::To([&] { return value; }, [&](float v) { value = v; }, 7.9f, c.duration)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { ++completes; });
        Frames(c.frames - 1, c.dt);
        EXPECT_EQ(completes, 0);
        EXPECT_TRUE(t.IsActive());
        // When a single frame ends the tween, nothing has been stepped yet and the value still
        // equals its start, so the strict comparison would fail.
        if (c.frames > 1) {
            EXPECT_LT(value, 7.9f);
            EXPECT_GT(value, 0.3f);
        }
        Frames(1, c.dt);
        EXPECT_EQ(value, 7.9f);  // bit for bit, not 0.3 + 7.6 * 1.0000001
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
        // Further frames must neither fire the completion again nor move the value.
        Frames(3, c.dt);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(value, 7.9f);
    }
}

TEST_F(TweenTiming, KillWithoutCompletingFreezesTheValueAndFiresNothing) {
    float value = 0.0f;
    int completes = 0, updates = 0;
    Tween t = Tween::To(value, 10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completes;
    });
    Frames(3, 0.1f);
    ASSERT_NEAR(value, 3.0f, 1e-4f);
    const int updatesBefore = updates;
    // Stops at 0.3 s, where the linear value is 3. The 20 frames that follow run well past the 1 s
    // duration, so a tween that was still alive would have completed.
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Frames(20, 0.1f);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(updates, updatesBefore);
}

// Covers a forced end from different states. An even yoyo finishes at its start value, 2. An
// endless loop has no final cycle, so it finishes the current one: after 1.3 s that is the second,
// which ends at 10 with restart and, running backward, at 2 with yoyo.
TEST_F(TweenTiming, KillWithCompletingJumpsToTheEndAndFiresOnce) {
    struct Case {
        const char* name;
        float delay;
        int framesBefore;
        int loops;
        LoopType type;
        float expected;
    };
    const Case cases[] = {
        {"mid-way", 0.0f, 3, 1, LoopType::Restart, 10.0f},
        {"still in its delay", 1.0f, 2, 1, LoopType::Restart, 10.0f},
        {"never advanced", 0.0f, 0, 1, LoopType::Restart, 10.0f},
        {"even yoyo ends where it began", 0.0f, 3, 2, LoopType::Yoyo, 2.0f},
        {"infinite finishes its cycle", 0.0f, 13, -1, LoopType::Restart, 10.0f},
        {"infinite yoyo on a backward cycle", 0.0f, 13, -1, LoopType::Yoyo, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 2.0f;
        int completes = 0, starts = 0;
        Tween t = Tween::To(value, 10.0f, 1.0f)
                      .SetDelay(c.delay)
                      .SetLoops(c.loops, c.type)
                      .OnStart([&] { ++starts; })
                      .OnComplete([&] {
                          ++completes;
                          // The final value has to be written before the completion callback runs,
                          // so that the callback can read it.
                          EXPECT_EQ(value, c.expected);
                      });
        Frames(c.framesBefore, 0.1f);
        t.Kill(true);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(completes, 1);
        // Holds even for the rows killed during the delay or before any frame: completing a tween
        // that hasn't begun still fires its start callback first.
        EXPECT_EQ(starts, 1);
        // The handle refers to an ended tween by now, so neither call may complete it a second
        // time.
        t.Complete();
        t.Kill(true);
        Frames(15, 0.1f);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(TweenTiming, LoopsFollowTheirTypeFrameByFrame) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        // Gives the value at a moment inside the run. On a cycle boundary it belongs to the next
        // cycle, so restart gives 0 at t = 1, not 8.
        double (*expected)(double time);  // linear 0 -> 8 over 1 s per cycle
        // Kept apart from the formula, because a restarting tween rests on 8 at t = 3, where the
        // formula would already have wrapped to 0.
        float end;
    };
    const Case cases[] = {
        {"restart", 3, LoopType::Restart, [](double t) { return 8.0 * (t - std::floor(t)); }, 8.0f},
        {"yoyo even", 2, LoopType::Yoyo,
         [](double t) {
             // Progress within the current cycle; odd cycles run backward. At t = 1.25 p is 0.25
             // and the value is 8 * 0.75 = 6.
             const double p = t - std::floor(t);
             return (static_cast<int>(std::floor(t)) % 2) ? 8.0 * (1 - p) : 8.0 * p;
         },
         0.0f},
        {"yoyo odd", 3, LoopType::Yoyo,
         [](double t) {
             const double p = t - std::floor(t);
             return (static_cast<int>(std::floor(t)) % 2) ? 8.0 * (1 - p) : 8.0 * p;
         },
         8.0f},
        {"incremental", 3, LoopType::Incremental, [](double t) { return 8.0 * t; }, 24.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.0f;
        int steps = 0, completes = 0;
        Tween t = Tween::To(value, 8.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completes; });
        // Frames of 0.25 s; stop one short of the end.
        for (int frame = 1; frame < 4 * c.loops; ++frame) {
            scene.Step(0.25f);
            EXPECT_NEAR(value, c.expected(0.25 * frame), 1e-4) << "frame " << frame;
            // Integer division counts the finished cycles: frames 1 to 3 give 0 and frame 4 gives
            // 1. Multiples of 0.25 are exact in binary, so the boundaries don't drift.
            EXPECT_EQ(steps, frame / 4) << "frame " << frame;
        }
        EXPECT_EQ(completes, 0);
        scene.Step(0.25f);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTiming, InfiniteLoopsNeverCompleteAndCountEveryCycle) {
    float value = 0.0f;
    int steps = 0, completes = 0;
    Tween t = Tween::To(value, 1.0f, 0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    Frames(100, 0.1f);  // 10 s: 20 cycles
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(completes, 0);

    // One frame longer than several cycles still counts each of them.
    int shortSteps = 0;
    Tween::To(value, 1.0f, 0.1f).SetLoops(-1).OnStepComplete([&] { ++shortSteps; });
    scene.Step(0.1f);
    // 0.3 s spans three cycles of 0.1 s, which with the one from the frame before makes 4. Both
    // endless tweens write to the same float here, so only the counter is checked.
    scene.Step(0.3f);
    EXPECT_EQ(shortSteps, 4);
}

TEST_F(TweenTiming, DelayLeavesTheTargetAloneAndStartsFromItsValueThen) {
    float value = 0.0f;
    int starts = 0, completes = 0;
    Tween::To(value, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([&] { ++starts; })
        .OnComplete([&] { ++completes; });
    scene.Step(0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(starts, 0);
    value = 2.0f;  // changed by someone else while the tween waits
    scene.Step(0.25f);  // the delay is over exactly: start values are read now
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(value, 2.0f);
    // Having read 2 as its start, the tween is at 2 + 8 * 0.25 = 4. A start value read at creation
    // would give 2.5.
    scene.Step(0.25f);
    EXPECT_NEAR(value, 4.0f, 1e-5f);
    Frames(2, 0.25f);
    EXPECT_EQ(completes, 0);
    scene.Step(0.25f);  // 0.5 + 1.0 s
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(starts, 1);
}

// Two frames make 0.5 s, of which the delay takes 0.3 s. The remaining 0.2 s must already count,
// giving 10 * 0.2 = 2 and not 0.
TEST_F(TweenTiming, TimeLeftOverFromTheDelayGoesIntoTheTween) {
    float value = 0.0f;
    Tween::To(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.3f);
    scene.Step(0.25f);
    EXPECT_EQ(value, 0.0f);
    scene.Step(0.25f);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
}

// The first ten frames run at time scale 0, so only the tween and the delayed call that ignore the
// scale make progress, and both finish within them.
TEST_F(TweenTiming, UnscaledTweensRunThroughAPausedGameScaledOnesWait) {
    float scaled = 0.0f, unscaled = 0.0f;
    int scaledDone = 0, unscaledDone = 0, delayedCalls = 0;
    Tween::To(scaled, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++scaledDone; });
    Tween::To(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] { ++unscaledDone; });
    Tween::DelayedCall(0.5f, [&] { ++delayedCalls; }, true);
    Time::SetTimeScale(0.0f);
    Frames(10, 0.1f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(scaledDone, 0);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(unscaledDone, 1);
    EXPECT_EQ(delayedCalls, 1);

    // Half speed: 1 s of tween needs 2 s of frames.
    Time::SetTimeScale(0.5f);
    // 19 frames of 0.1 s at half speed are 0.95 s of tween time; the twentieth frame completes it.
    Frames(19, 0.1f);
    EXPECT_NEAR(scaled, 0.95f, 1e-4f);
    EXPECT_EQ(scaledDone, 0);
    Frames(1, 0.1f);
    EXPECT_EQ(scaledDone, 1);
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTiming, PausedTweensHoldAndResumeWhereTheyStopped) {
    float value = 0.0f;
    Tween t = Tween::To(value, 10.0f, 1.0f).SetEase(Ease::Linear);
    Frames(3, 0.1f);
    t.Pause();
    // A paused tween keeps its handle valid; only IsPlaying tells it apart from a running one.
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Frames(10, 0.1f);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    t.Play();
    // One more frame goes from 3 to 4, so the second spent paused has not been counted.
    Frames(1, 0.1f);
    EXPECT_NEAR(value, 4.0f, 1e-4f);
}

// Starts a tween from one of its frame callbacks, once.
class TweenStarter : public Component {
public:
    enum class When { Update, LateUpdate } when = When::Update;
    // Must be set before the first frame, since Begin dereferences it without a check.
    float* value = nullptr;
    bool done = false;
    void Update() override {
        if (when == When::Update) Begin();
    }
    void LateUpdate() override {
        if (when == When::LateUpdate) Begin();
    }
    void Begin() {
        if (done) return;
        done = true;
        Tween::To(*value, 1.0f, 1.0f).SetEase(Ease::Linear).SetTarget(this);
    }
};

// Expects tweens to advance after Update and before LateUpdate. The one made in Update is
// therefore at 0.1 after the first frame, and the one made in LateUpdate stays a frame behind.
TEST_F(TweenTiming, ATweenMadeInUpdateAdvancesThatFrameOneMadeInLateUpdateTheNext) {
    float fromUpdate = 0.0f, fromLateUpdate = 0.0f;
    auto* a = scene.CreateGameObject("a")->AddComponent<TweenStarter>();
    a->value = &fromUpdate;
    auto* b = scene.CreateGameObject("b")->AddComponent<TweenStarter>();
    b->value = &fromLateUpdate;
    b->when = TweenStarter::When::LateUpdate;
    scene.Step(0.1f);
    EXPECT_NEAR(fromUpdate, 0.1f, 1e-5f);
    EXPECT_EQ(fromLateUpdate, 0.0f);
    scene.Step(0.1f);
    EXPECT_NEAR(fromUpdate, 0.2f, 1e-5f);
    EXPECT_NEAR(fromLateUpdate, 0.1f, 1e-5f);
}

// The delayed call fires while tweens are being advanced. The tween it creates is active at once
// but keeps its value at 0 until the next frame, so it doesn't depend on where in that pass it was
// added.
TEST_F(TweenTiming, ATweenMadeInACallbackFirstAdvancesTheNextFrame) {
    float second = 0.0f;
    Tween follower;
    Tween::DelayedCall(0.1f, [&] { follower = Tween::To(second, 1.0f, 1.0f).SetEase(Ease::Linear); });
    scene.Step(0.1f);
    ASSERT_TRUE(follower.IsActive());
    EXPECT_EQ(second, 0.0f);
    scene.Step(0.1f);
    EXPECT_NEAR(second, 0.1f, 1e-5f);
}

TEST_F(TweenTiming, CallbacksMayKillAndCreateTweensMidFrame) {
    // Sized up front and not resized afterwards, because the tweens hold references to its
    // elements.
    std::vector<float> values(600, 0.0f);
    int victimCompletes = 0, spawnedCompletes = 0, selfKillerCompletes = 0;
    // Declared before the tweens so the callbacks can capture the handles by reference. They are
    // assigned before the first frame, when the callbacks can first run.
    Tween victim;
    Tween selfKiller;
    // Heap-stored callback state: it must survive the storage growing under it.
    const std::string label(200, 'x');
    Tween::To(values[0], 1.0f, 1.0f).OnUpdate([&, label] {
        // True only on the first update, since the kill makes the victim inactive. Without this
        // check every update would spawn another 599 tweens.
        if (victim.IsActive()) {
            victim.Kill();
            for (int k = 1; k < 600; ++k) Tween::To(values[k], 1.0f, 0.5f).OnComplete([&] { ++spawnedCompletes; });
        }
        // Reads the copied string after the new tweens were added, which would expose a callback
        // destroyed or moved while it was running.
        EXPECT_EQ(label.size(), 200u);
    });
    victim = Tween::To(values[1], 1.0f, 1.0f).OnComplete([&] { ++victimCompletes; });
    selfKiller = Tween::To(values[2], 1.0f, 1.0f).OnUpdate([&] { selfKiller.Kill(); }).OnComplete([&] {
        ++selfKillerCompletes;
    });
    Frames(12, 0.1f);
    EXPECT_EQ(victimCompletes, 0);
    EXPECT_EQ(selfKillerCompletes, 0);
    EXPECT_EQ(spawnedCompletes, 599);
    EXPECT_EQ(values[599], 1.0f);
    EXPECT_EQ(scene.System<TweenManager>().AliveCount(), 0u);
}

// The calls through the old handle come after a new tween exists. Had any of them reached it, the
// new tween would be killed early, paused, or left looping after ten frames, and the last two
// checks would fail.
TEST_F(TweenTiming, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    float a = 0.0f, b = 0.0f;
    Tween first = Tween::To(a, 1.0f, 0.1f);
    Frames(2, 0.1f);
    ASSERT_FALSE(first.IsActive());
    Tween second = Tween::To(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    first.Kill();
    first.Pause();
    first.SetLoops(5);
    Frames(10, 0.1f);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(b, 1.0f);
}

TEST_F(TweenTiming, ATweenWhoseTargetWasDestroyedEndsSilently) {
    GameObject* holder = scene.CreateGameObject("holder");
    float owned = 0.0f, free = 0.0f;
    int completes = 0;
    // Bound to the transform's object without a SetTarget call, whereas the tween on a float and
    // the sequence below have to name the holder.
    Tween shape = Tween::Move(holder->transform(), Vector3(5, 0, 0), 1.0f).OnComplete([&] { ++completes; });
    Tween generic = Tween::To(owned, 1.0f, 1.0f).SetTarget(holder).OnComplete([&] { ++completes; });
    // The control: it has no target, so it must run to its end although the holder is gone.
    Tween untargeted = Tween::To(free, 1.0f, 1.0f).SetEase(Ease::Linear);
    Sequence seq = Sequence::Create().AppendInterval(1.0f).OnComplete([&] { ++completes; });
    seq.SetTarget(holder);
    Frames(3, 0.1f);
    scene.Destroy(holder);
    scene.Step(0.1f);  // the object lives until the end of this frame
    EXPECT_TRUE(shape.IsActive());
    // Read after the last frame in which the object still existed. The next frame has to notice
    // the loss before writing, or the value would have moved on.
    const float ownedAtDeath = owned;
    scene.Step(0.1f);
    EXPECT_FALSE(shape.IsActive());
    EXPECT_FALSE(generic.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(owned, ownedAtDeath);
    // Even a completing kill must not fire the callback once the tween has ended this way.
    shape.Kill(true);
    Frames(10, 0.1f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(free, 1.0f);
}

TEST_F(TweenTiming, KillAllOfTouchesOnlyThatTargetsTweens) {
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    int completes = 0;
    Tween::Scale(a, 2.0f, 1.0f).OnComplete([&] { ++completes; });
    Tween::Move(a, Vector3(1, 2, 3), 1.0f).OnComplete([&] { ++completes; });
    Tween other = Tween::Scale(b, 2.0f, 1.0f);
    scene.Step(0.1f);
    EXPECT_TRUE(Tween::IsTweening(a.gameObject()));
    // Returns how many tweens it ended. With completion requested, both jump to their end values
    // after a single frame and fire their callbacks, while the tween on b goes on.
    EXPECT_EQ(Tween::KillAllOf(a.gameObject(), true), 2);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(a.localScale(), Vector3(2.0f));
    EXPECT_EQ(a.position(), Vector3(1, 2, 3));
    EXPECT_FALSE(Tween::IsTweening(a.gameObject()));
    EXPECT_TRUE(other.IsActive());
}

// Tries a negative and a NaN duration, an empty getter, a null callback and a missing current
// scene. Each returns an inactive handle instead of failing.
TEST_F(TweenTiming, BadInputIsRefusedWithoutSideEffects) {
    float value = 1.0f;
    EXPECT_FALSE(Tween::To(value, 5.0f, -1.0f).IsActive());
    EXPECT_FALSE(Tween::To(value, 5.0f, std::nanf("")).IsActive());
    EXPECT_FALSE(Tween::To(std::function<float()>(), [&](float v) { value = v; }, 5.0f, 1.0f).IsActive());
    EXPECT_FALSE(Tween::DelayedCall(1.0f, nullptr).IsActive());
    Scene::SetCurrent(nullptr);
    Tween orphan = Tween::To(value, 5.0f, 1.0f);
    EXPECT_FALSE(orphan.IsActive());
    // Chained calls on a refused tween have to be harmless, as callers don't test the handle
    // between them.
    orphan.SetEase(Ease::InBack).SetLoops(3).Kill(true);
    Scene::SetCurrent(&scene);
    // Long enough for a tween that was registered by mistake to change the value.
    Frames(20, 0.1f);
    EXPECT_EQ(value, 1.0f);
}

}  // namespace
}  // namespace engine::testing
