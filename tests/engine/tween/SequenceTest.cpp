#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

namespace engine::testing {
namespace {

using TweenSequence = TweenFixture;

Tween Linear(float& value, float end, float duration) { return Tween::To(value, end, duration).SetEase(Ease::Linear); }

TEST_F(TweenSequence, AppendJoinInsertIntervalAndCallbackLandOnTheirTimes) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int calls = 0, done = 0;
    Sequence seq = Sequence::Create();
    seq.Append(Linear(x, 1.0f, 1.0f))          // [0, 1]
        .Join(Linear(y, 1.0f, 0.5f))           // [0, 0.5]
        .Append(Linear(x, 3.0f, 1.0f))         // [1, 2], starting from wherever x is at 1 s
        .Insert(0.5f, Linear(z, 1.0f, 1.0f))   // [0.5, 1.5]
        .AppendInterval(0.5f)                  // to 2.5
        .AppendCallback([&] { ++calls; })      // at 2.5
        .OnComplete([&] { ++done; });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    struct Expect {
        float x, y, z;
        int calls, done;
    };
    const Expect frames[] = {
        {0.25f, 0.5f, 0.0f, 0, 0}, {0.5f, 1.0f, 0.0f, 0, 0}, {0.75f, 1.0f, 0.25f, 0, 0},
        {1.0f, 1.0f, 0.5f, 0, 0},  {1.5f, 1.0f, 0.75f, 0, 0}, {2.0f, 1.0f, 1.0f, 0, 0},
        {2.5f, 1.0f, 1.0f, 0, 0},  {3.0f, 1.0f, 1.0f, 0, 0},  {3.0f, 1.0f, 1.0f, 0, 0},
        {3.0f, 1.0f, 1.0f, 1, 1},  {3.0f, 1.0f, 1.0f, 1, 1},
    };
    int frame = 0;
    for (const Expect& e : frames) {
        scene.Step(0.25f);
        ++frame;
        SCOPED_TRACE("t = " + std::to_string(0.25 * frame));
        EXPECT_NEAR(x, e.x, 1e-5f);
        EXPECT_NEAR(y, e.y, 1e-5f);
        EXPECT_NEAR(z, e.z, 1e-5f);
        EXPECT_EQ(calls, e.calls);
        EXPECT_EQ(done, e.done);
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequence, AChildsDelayShiftsItAlongTheTimeline) {
    float v = 0.0f;
    Sequence seq = Sequence::Create();
    seq.Append(Linear(v, 10.0f, 1.0f)).Append(Linear(v, 20.0f, 1.0f).SetDelay(0.5f));
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    Frames(5, 0.25f);
    EXPECT_EQ(v, 10.0f);
    Frames(1, 0.25f);
    EXPECT_EQ(v, 10.0f);  // exactly at its start: still the start value
    Frames(2, 0.25f);
    EXPECT_NEAR(v, 15.0f, 1e-4f);
    Frames(2, 0.25f);
    EXPECT_EQ(v, 20.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequence, RestartLoopsRewindTheChildrenAndRepeatTheCallbacks) {
    float x = 0.0f;
    int calls = 0, steps = 0, done = 0, childDone = 0;
    Sequence seq = Sequence::Create();
    seq.Append(Linear(x, 4.0f, 1.0f).OnComplete([&] { ++childDone; }))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    Frames(3, 0.25f);
    EXPECT_NEAR(x, 3.0f, 1e-5f);
    scene.Step(0.25f);  // 1 s: the first cycle ends, the second begins at its start value
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(childDone, 1);
    EXPECT_EQ(steps, 1);
    scene.Step(0.25f);
    EXPECT_NEAR(x, 1.0f, 1e-5f);
    Frames(6, 0.25f);
    EXPECT_NEAR(x, 3.0f, 1e-5f);
    EXPECT_EQ(done, 0);
    scene.Step(0.25f);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(childDone, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenSequence, YoyoPlaysTheTimelineBackwardsWithoutItsCallbacks) {
    float x = 0.0f, y = 0.0f;
    int calls = 0, done = 0;
    Sequence seq = Sequence::Create();
    seq.Append(Linear(x, 4.0f, 1.0f))
        .Append(Linear(y, 4.0f, 1.0f))
        .InsertCallback(1.0f, [&] { ++calls; })
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++done; });
    struct Expect {
        float x, y;
    };
    const Expect halfSeconds[] = {{2, 0}, {4, 0}, {4, 2}, {4, 4}, {4, 2}, {4, 0}, {2, 0}, {0, 0}};
    int frame = 0;
    for (const Expect& e : halfSeconds) {
        Frames(2, 0.25f);
        ++frame;
        SCOPED_TRACE("t = " + std::to_string(0.5 * frame));
        EXPECT_NEAR(x, e.x, 1e-5f);
        EXPECT_NEAR(y, e.y, 1e-5f);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenSequence, KillingItEndsItsChildrenTooCompletingPlaysTheRestAtOnce) {
    struct Case {
        bool complete;
        float x, y;
        int calls, childDone, done;
    };
    const Case cases[] = {{false, 0.5f, 0.0f, 0, 0, 0}, {true, 1.0f, 2.0f, 2, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete ? "Kill(true)" : "Kill(false)");
        float x = 0.0f, y = 0.0f;
        int calls = 0, childDone = 0, done = 0;
        Tween first = Linear(x, 1.0f, 1.0f).OnComplete([&] { ++childDone; });
        Tween second = Linear(y, 2.0f, 1.0f).OnComplete([&] { ++childDone; });
        Sequence seq = Sequence::Create();
        seq.Append(first)
            .AppendCallback([&] { ++calls; })
            .Append(second)
            .AppendCallback([&] { ++calls; })
            .OnComplete([&] { ++done; });
        Frames(2, 0.25f);
        seq.Kill(c.complete);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_FALSE(first.IsActive());
        EXPECT_FALSE(second.IsActive());
        Frames(10, 0.25f);
        EXPECT_NEAR(x, c.x, 1e-5f);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(childDone, c.childDone);
        EXPECT_EQ(done, c.done);
    }
}

TEST_F(TweenSequence, ANestedSequencePlaysAndRewindsInsideItsParent) {
    float x = 0.0f, y = 0.0f;
    Sequence inner = Sequence::Create();
    inner.Append(Linear(x, 1.0f, 0.5f)).Append(Linear(x, 2.0f, 0.5f));
    Sequence outer = Sequence::Create();
    outer.AppendInterval(0.5f).Append(inner).Append(Linear(y, 1.0f, 0.5f)).SetLoops(2);
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    struct Expect {
        float x, y;
    };
    // Quarter seconds; the second cycle starts at 2 s with everything rewound.
    const Expect frames[] = {{0, 0},   {0, 0}, {0.5f, 0}, {1, 0}, {1.5f, 0}, {2, 0}, {2, 0.5f}, {0, 0},
                             {0, 0},   {0, 0}, {0.5f, 0}, {1, 0}, {1.5f, 0}, {2, 0}, {2, 0.5f}, {2, 1}};
    int frame = 0;
    for (const Expect& e : frames) {
        scene.Step(0.25f);
        ++frame;
        SCOPED_TRACE("t = " + std::to_string(0.25 * frame));
        EXPECT_NEAR(x, e.x, 1e-5f);
        EXPECT_NEAR(y, e.y, 1e-5f);
    }
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenSequence, CallbacksFireInTimelineOrderAndAnEmptyTimelineEndsAtOnce) {
    std::vector<std::string> fired;
    Sequence seq = Sequence::Create();
    seq.AppendCallback([&] { fired.push_back("a"); })
        .AppendInterval(0.2f)
        .AppendCallback([&] { fired.push_back("b"); })
        .InsertCallback(0.1f, [&] { fired.push_back("c"); });
    Sequence instant = Sequence::Create();
    instant.AppendCallback([&] { fired.push_back("i1"); })
        .AppendCallback([&] { fired.push_back("i2"); })
        .OnComplete([&] { fired.push_back("i-done"); });
    scene.Step(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "c", "i1", "i2", "i-done"}));
    scene.Step(0.1f);
    EXPECT_EQ(fired.back(), "b");
    EXPECT_EQ(fired.size(), 6u);
    Frames(3, 0.1f);
    EXPECT_EQ(fired.size(), 6u);
}

TEST_F(TweenSequence, RefusesToReshapeWhatIsAlreadyPlaying) {
    float early = 0.0f, late = 0.0f, child = 0.0f;
    int childDone = 0;
    Tween running = Linear(early, 1.0f, 1.0f);
    scene.Step(0.1f);
    Sequence seq = Sequence::Create();
    seq.Append(running);  // has played a frame already: stays on its own
    Tween nested = Linear(child, 1.0f, 0.5f).OnComplete([&] { ++childDone; });
    seq.Append(nested);
    nested.Kill();   // belongs to the sequence: refused
    nested.Pause();  // refused too
    scene.Step(0.1f);
    seq.Append(Linear(late, 1.0f, 0.5f));  // the sequence plays now: refused
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    Frames(10, 0.1f);
    EXPECT_EQ(early, 1.0f);
    EXPECT_EQ(child, 1.0f);
    EXPECT_EQ(childDone, 1);
    EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace engine::testing
