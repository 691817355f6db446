/*
 * Checks an Animator by attaching it to an object, feeding it a controller written as JSON and
 * stepping a Scene by fixed frame lengths. The fixture makes the animator and logs the events
 * heard by listeners together with the frame count; the tests then compare that log, the current
 * state and the normalized time with values worked out by hand. Time is global, so it is reset
 * around each test and frame numbers start from 1 at the first step. A controller has to be set
 * before listeners, parameters and frames mean anything, which is why the tests begin with Make.
 * Parameterized suites cover event timing, frozen time and transition conditions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/AnimationEventHandler.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// A parse failure is recorded with the parser's messages but does not stop the test, because
// EXPECT is not fatal; the caller then gets a null controller.
std::shared_ptr<const AnimatorController> Controller(const std::string& json) {
    std::string errors;
    auto c = AnimatorController::Parse(json, "test.json", errors);
    EXPECT_TRUE(c) << errors;
    return c ? std::make_shared<const AnimatorController>(std::move(*c)) : nullptr;
}

// One state with a single event; the state loops or not.
std::shared_ptr<const AnimatorController> OneEvent(float length, bool loop, float eventTime) {
    // std::to_string writes six decimals, so 0.125 and 0.25 survive the trip through JSON exactly,
    // and 0.49 arrives as 0.490000. A time finer than a millionth would be rounded here.
    return Controller(R"({"states": [{"name": "S", "length": )" + std::to_string(length) + R"(, "loop": )" +
                      (loop ? "true" : "false") + R"(, "events": [{"time": )" + std::to_string(eventTime) +
                      R"(, "function": "Hit"}]}]})");
}

// The catcher's state machine: idle until the Catch trigger, the catch clip stops and restarts
// movement, then back to idle at the clip's end.
const char* kCatcher = R"({
  "parameters": [ {"name": "Catch", "type": "trigger"} ],
  "states": [
    {"name": "Idle", "length": 0.5, "loop": true, "events": [ {"time": 0, "function": "IdleStart"} ]},
    {"name": "Catch", "length": 1.0, "events": [ {"time": 0.25, "function": "DisableMovement"},
                                                 {"time": 0.75, "function": "EnableMovement"} ]}
  ],
  "transitions": [
    {"from": "AnyState", "to": "Catch", "conditions": [ {"parameter": "Catch"} ]},
    {"from": "Catch", "to": "Idle", "exitTime": 1.0}
  ]
})";

struct AnimatorTest : ::testing::Test {
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    // Each call adds another object to the same scene and points the animator member at the new
    // one. Listen and the tests work on that member, so Make must come first, and an animator made
    // earlier stays in the scene.
    Animator* Make(std::shared_ptr<const AnimatorController> controller) {
        animator = scene.CreateGameObject("catcher")->AddComponent<Animator>();
        animator->SetController(std::move(controller));
        return animator;
    }
    // Logs "<function>@<frame>" for each name.
    void Listen(std::initializer_list<const char*> names) {
        // The listener reads the frame count when it is called, not when it is registered, so the
        // log shows the frame of delivery. It captures the fixture by pointer and appends to
        // fired, in the order of delivery across the different names.
        for (const char* n : names)
            animator->AddEventListener(n, [this](const AnimationEvent& e) {
                fired.push_back(e.functionName + "@" + std::to_string(Time::frameCount()));
            });
    }
    // Runs n equal frames; the scene moves both Time and the animator forward, so the total clip
    // time is n * dt * speed * time scale.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) scene.Step(dt);
    }

    Scene scene{"anim"};
    Animator* animator = nullptr;
    std::vector<std::string> fired;
};

// One clip with one event, the frame length to step it by, and the frames in which the event has
// to be heard.
struct TimingCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case name on failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
    float length;
    bool loop;
    float eventTime;
    float dt;
    int frames;
    std::vector<int> fireFrames;  // frames (1-based) in which the event fires, once per entry
};

class AnimatorEventTiming : public AnimatorTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(AnimatorEventTiming, FiresOncePerCrossingInTheRightFrame) {
    const TimingCase& c = GetParam();
    Make(OneEvent(c.length, c.loop, c.eventTime));
    Listen({"Hit"});
    Frames(c.frames, c.dt);
    std::vector<std::string> expected;
    // A frame listed more than once demands that many calls in that frame. With a 0.1 s loop, an
    // event at 0.05 and one step of 0.3 s, the event is crossed at 0.05, 0.15 and 0.25, so {1, 1,
    // 1} becomes three "Hit@1" entries. With an event at 0 in a 0.25 s loop and steps of 0.125 s,
    // the start fires in frame 1 and then at the wraps in frames 2, 4, 6 and 8.
    for (int f : c.fireFrames) expected.push_back("Hit@" + std::to_string(f));
    EXPECT_EQ(fired, expected);
}

// Steps of 0.25 s and 0.125 s are exact in binary, so a frame can end exactly on an event.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorEventTiming,
    ::testing::Values(
        // 0.25 ends before the event, 0.5 ends on it (fires), 0.75 is past it (no repeat).
        TimingCase{"OnceAtTheFrameReachingIt", 1.0f, false, 0.5f, 0.25f, 6, {2}},
        TimingCase{"FrameJustShortDoesNotFire", 1.0f, false, 0.51f, 0.25f, 2, {}},
        TimingCase{"FrameJustPastFires", 1.0f, false, 0.49f, 0.25f, 2, {2}},
        TimingCase{"AtStartFiresOnFirstFrame", 1.0f, false, 0.0f, 0.25f, 3, {1}},
        TimingCase{"AtEndOfHeldClipFiresOnce", 1.0f, false, 1.0f, 0.25f, 8, {4}},
        TimingCase{"LoopFiresEveryLoop", 0.5f, true, 0.25f, 0.125f, 16, {2, 6, 10, 14}},
        TimingCase{"LoopStartFiresAtEachWrap", 0.25f, true, 0.0f, 0.125f, 8, {1, 2, 4, 6, 8}},
        TimingCase{"LoopEndFiresAtEachWrap", 0.25f, true, 0.25f, 0.125f, 8, {2, 4, 6, 8}},
        TimingCase{"OneFrameCrossingThreeLoops", 0.1f, true, 0.05f, 0.3f, 1, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The JSON lists C before A and B on purpose: delivery has to follow the event times, not the
// order of the list.
TEST_F(AnimatorTest, EventsCrossedInOneFrameFireInTimelineOrderWithTheirArguments) {
    Make(Controller(R"({"states": [{"name": "S", "length": 1, "events": [
        {"time": 0.3, "function": "C"}, {"time": 0.1, "function": "A", "string": "grab", "int": 3, "float": 0.5},
        {"time": 0.2, "function": "B"}, {"time": 0.9, "function": "Late"}]}]})"));
    std::vector<AnimationEvent> got;
    for (const char* n : {"A", "B", "C", "Late"})
        animator->AddEventListener(n, [&](const AnimationEvent& e) { got.push_back(e); });
    // One step of 0.3 s passes A at 0.1 and B at 0.2 and ends on C at 0.3, which counts as
    // reached. Late at 0.9 stays ahead.
    scene.Step(0.3f);
    // Fatal, because the lines below index the vector and would read past its end if fewer events
    // had arrived.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].functionName, "A");
    EXPECT_EQ(got[0].stringParameter, "grab");
    EXPECT_EQ(got[0].intParameter, 3);
    EXPECT_FLOAT_EQ(got[0].floatParameter, 0.5f);
    EXPECT_EQ(got[1].functionName, "B");
    EXPECT_EQ(got[2].functionName, "C");
}

// Stands in for the gameplay receiver: movement goes off and on with the catch clip.
struct MovementProbe : Component, AnimationEventHandler {
    bool canMove = true;
    std::vector<std::string> seen;
    // Reached without registering a listener: being a component on the animator's object that
    // implements the handler is enough. Names are logged before the flag changes, and names other
    // than the two movement events leave canMove as it is.
    void OnAnimationEvent(const AnimationEvent& e) override {
        seen.push_back(e.functionName);
        if (e.functionName == "DisableMovement") canMove = false;
        if (e.functionName == "EnableMovement") canMove = true;
    }
};

TEST_F(AnimatorTest, CatchClipStopsAndResumesTheCatcherThenReturnsToIdle) {
    Make(Controller(kCatcher));
    auto* probe = animator->gameObject().AddComponent<MovementProbe>();
    scene.Step(0.25f);
    // The first frame has already fired IdleStart at time 0. Clearing the log makes the final
    // comparison start with the frame that takes the transition.
    probe->seen.clear();

    animator->SetTrigger("Catch");
    // Idle goes from 0.25 to 0.5 here, so its loop wraps and fires IdleStart once more before
    // Catch begins at time 0. None of Catch's own events is reached yet, hence canMove is still
    // true below.
    scene.Step(0.25f);  // the transition is taken at the end of this frame
    EXPECT_TRUE(animator->IsInState("Catch"));
    EXPECT_FALSE(animator->GetBool("Catch")) << "taking the transition consumes the trigger";
    EXPECT_TRUE(probe->canMove);

    scene.Step(0.25f);  // Catch 0 -> 0.25 reaches DisableMovement
    EXPECT_FALSE(probe->canMove);
    // Two more steps take Catch from 0.25 to 0.75, which lands exactly on EnableMovement. The exit
    // time of 1.0 is not reached, so the state stays Catch.
    Frames(2, 0.25f);  // 0.75: EnableMovement
    EXPECT_TRUE(probe->canMove);
    EXPECT_TRUE(animator->IsInState("Catch"));
    scene.Step(0.25f);  // 1.0: the clip has ended exactly, Idle starts next frame
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Idle starts from 0 with no time left over from Catch. Its four frames end at 0.25, 0.5, 0.75
    // and 1.0 s, so IdleStart fires in the first one for the start and in the second and fourth
    // for the wraps of the 0.5 s loop.
    Frames(4, 0.25f);
    EXPECT_TRUE(animator->IsInState("Idle")) << "a consumed trigger must not catch again";
    // Idle's loop restarts once before the catch, and three times in the four frames after it.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"IdleStart", "DisableMovement", "EnableMovement", "IdleStart",
                                                     "IdleStart", "IdleStart"}));
}

TEST_F(AnimatorTest, ExitTimeCarriesTheRestOfTheFrameIntoTheNextState) {
    Make(Controller(kCatcher));
    Listen({"IdleStart", "EnableMovement", "DisableMovement"});
    // Leaves Idle before the first step, so Idle's start event does not appear in the log. Steps
    // of 0.3 s then pass DisableMovement (0.25) in frame 1 and EnableMovement (0.75) in frame 3.
    animator->Play("Catch");
    Frames(3, 0.3f);  // 0.9: still catching, one side of the boundary
    EXPECT_TRUE(animator->IsInState("Catch"));
    EXPECT_NEAR(animator->normalizedTime(), 0.9f, 1e-5f);
    scene.Step(0.3f);  // 1.2: exits at 1.0, 0.2 s into Idle, whose start fires in this same frame
    EXPECT_TRUE(animator->IsInState("Idle"));
    // The clip is 0.5 s long, so the 0.2 s left over from the frame reads as 0.4 in normalized
    // time. The comparison allows a small error because repeated steps of 0.3 are not exact in
    // binary.
    EXPECT_NEAR(animator->normalizedTime(), 0.2f / 0.5f, 1e-5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"DisableMovement@1", "EnableMovement@3", "IdleStart@4"}));
}

TEST_F(AnimatorTest, ReceiverThatSwitchesStateDropsTheOldStatesRemainingEvents) {
    Make(Controller(R"({"states": [
        {"name": "A", "length": 1, "events": [{"time": 0.1, "function": "First"}, {"time": 0.2, "function": "Second"}]},
        {"name": "B", "length": 1}]})"));
    // Both events lie inside the single 0.3 s step. Calling Play from the first callback changes
    // the state while the animator is still delivering that frame's events, and Second belongs to
    // a state that is no longer current.
    animator->AddEventListener("First", [&](const AnimationEvent&) {
        fired.push_back("First");
        animator->Play("B");
    });
    animator->AddEventListener("Second", [&](const AnimationEvent&) { fired.push_back("Second"); });
    scene.Step(0.3f);
    EXPECT_EQ(fired, (std::vector<std::string>{"First"}));
    EXPECT_TRUE(animator->IsInState("B"));
    // Unlike a transition by exit time, a Play from a receiver carries no remainder: the 0.2 s of
    // the frame after First is not given to B.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f) << "B starts from 0 and advances from the next frame";
}

// Two independent ways to stop the clip: the animator's own speed, where a negative value holds it
// just as zero does, and the global time scale.
struct FreezeCase {
    const char* name;
    friend void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }
    float speed;
    float timeScale;
};

class AnimatorFreeze : public AnimatorTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(AnimatorFreeze, NothingMovesUntilTimeFlowsAgain) {
    Make(Controller(kCatcher));
    Listen({"DisableMovement", "EnableMovement", "IdleStart"});
    // Starts in the middle of the 1 s clip, past DisableMovement at 0.25 and before EnableMovement
    // at 0.75. The skipped event must not be fired late, which the empty log after the frozen
    // frames confirms.
    animator->Play("Catch", 0.5f);
    animator->speed = GetParam().speed;
    Time::SetTimeScale(GetParam().timeScale);
    Frames(10, 0.25f);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(animator->IsInState("Catch")) << "the exit time is not reached while frozen";
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);

    // Both settings are restored, since a case may have frozen either of them.
    animator->speed = 1.0f;
    Time::SetTimeScale(1.0f);
    scene.Step(0.25f);
    // From 0.5 a single 0.25 s step lands on 0.75. The frame number is 11 because the ten frozen
    // frames still counted, even with a time scale of zero.
    EXPECT_EQ(fired, (std::vector<std::string>{"EnableMovement@11"}));
}

INSTANTIATE_TEST_SUITE_P(Animator, AnimatorFreeze,
                         ::testing::Values(FreezeCase{"SpeedZero", 0.0f, 1.0f}, FreezeCase{"NegativeSpeed", -1.0f, 1.0f},
                                           FreezeCase{"GamePaused", 1.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, SpeedScalesClipTime) {
    Make(OneEvent(1.0f, false, 0.5f));
    Listen({"Hit"});
    animator->speed = 2.0f;
    Frames(2, 0.125f);  // 0.25 s at double speed: on the event
    EXPECT_EQ(fired, (std::vector<std::string>{"Hit@2"}));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, TriggerSetWhilePausedWaitsAndIsConsumedOnce) {
    Make(Controller(kCatcher));
    Time::SetTimeScale(0.0f);
    animator->SetTrigger("Catch");
    // Paused frames take no transition, so the trigger is neither lost nor consumed and acts on
    // the first frame in which time moves again.
    Frames(3, 0.25f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->GetBool("Catch"));
    Time::SetTimeScale(1.0f);
    scene.Step(0.25f);
    EXPECT_TRUE(animator->IsInState("Catch"));
    EXPECT_FALSE(animator->GetBool("Catch"));
    animator->ResetTrigger("Catch");
    // Returns to Idle by hand. A trigger that was still pending would take the AnyState transition
    // back to Catch within the next frames.
    animator->Play("Idle");
    Frames(3, 0.25f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

// One parameter named P of the given type, a condition on it, the way it is set, and whether the
// transition is expected after one frame.
struct ConditionCase {
    const char* name;
    friend void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }
    const char* type;
    const char* condition;  // JSON of the condition on parameter "P"
    // A plain function pointer: the lambdas in the table convert to it because they capture
    // nothing, and a lambda with captures would not compile here.
    void (*set)(Animator&);
    bool moves;
};

class AnimatorCondition : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorCondition, TransitionFollowsTheParameter) {
    const ConditionCase& c = GetParam();
    // The type and the condition are spliced in as raw JSON text, so a case has to supply a
    // complete condition object. The transition has no exit time, which leaves the condition as
    // the only thing that decides the move.
    Make(Controller(std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type + R"("}],
        "states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1, "loop": true}],
        "transitions": [{"from": "A", "to": "B", "conditions": [)" + c.condition + "]}]}"));
    c.set(*animator);
    scene.Step(0.1f);
    // After one short frame the state answers for the condition. The comparisons are strict: with
    // a threshold of 2, "greater" fails for the value 2, and with 0.1, "less" holds for 0.09 but
    // not for 0.1.
    EXPECT_EQ(animator->IsInState("B"), c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorCondition,
    ::testing::Values(
        ConditionCase{"BoolIfSet", "bool", R"({"parameter": "P"})", [](Animator& a) { a.SetBool("P", true); }, true},
        ConditionCase{"BoolIfUnset", "bool", R"({"parameter": "P"})", [](Animator&) {}, false},
        ConditionCase{"BoolIfNotUnset", "bool", R"({"parameter": "P", "mode": "ifNot"})", [](Animator&) {}, true},
        ConditionCase{"IntEquals", "int", R"({"parameter": "P", "mode": "equals", "value": 2})",
                      [](Animator& a) { a.SetInteger("P", 2); }, true},
        ConditionCase{"IntEqualsOther", "int", R"({"parameter": "P", "mode": "equals", "value": 2})",
                      [](Animator& a) { a.SetInteger("P", 3); }, false},
        ConditionCase{"IntNotEqual", "int", R"({"parameter": "P", "mode": "notEqual", "value": 0})",
                      [](Animator& a) { a.SetInteger("P", -1); }, true},
        ConditionCase{"IntGreaterAtThreshold", "int", R"({"parameter": "P", "mode": "greater", "value": 2})",
                      [](Animator& a) { a.SetInteger("P", 2); }, false},
        ConditionCase{"FloatLessJustUnder", "float", R"({"parameter": "P", "mode": "less", "value": 0.1})",
                      [](Animator& a) { a.SetFloat("P", 0.09f); }, true},
        ConditionCase{"FloatLessAtThreshold", "float", R"({"parameter": "P", "mode": "less", "value": 0.1})",
                      [](Animator& a) { a.SetFloat("P", 0.1f); }, false},
        // The wrong setter is refused, so the int stays 0 and the transition waits.
        ConditionCase{"WrongSetterRefused", "int", R"({"parameter": "P", "mode": "equals", "value": 1})",
                      [](Animator& a) { a.SetFloat("P", 1.0f); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessGivenATime) {
    Make(Controller(kCatcher));
    animator->Play("Catch");
    scene.Step(0.25f);
    animator->Play("Catch");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f) << "Play of the current state must not restart it";
    // Giving a time makes the same call seek, even to the current state: the clip goes from 0.25
    // back to 0.
    animator->Play("Catch", 0.0f);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
    // An unknown name is ignored and the running state is kept.
    animator->Play("NoSuchState");
    EXPECT_TRUE(animator->IsInState("Catch"));
}

TEST_F(AnimatorTest, UnknownParametersReadAsDefaultAndSettersCreateThem) {
    Make(Controller(kCatcher));
    EXPECT_FALSE(animator->GetBool("Hiding"));
    EXPECT_EQ(animator->GetInteger("Hiding"), 0);
    animator->SetInteger("Level", 4);
    // The type is fixed by the setter that created the parameter. The refused write leaves the 4
    // in place, and reading the int as a bool gives false, not "non-zero".
    animator->SetBool("Level", true);  // already an int: refused
    EXPECT_EQ(animator->GetInteger("Level"), 4);
    EXPECT_FALSE(animator->GetBool("Level"));
}

// A read through a cache answers as a read by name whatever happened since the cache was filled:
// the value set, the parameter created by a setter, the parameters reset, another animator.
TEST_F(AnimatorTest, CachedReadsFollowTheParameterAcrossResetsCreationAndCopies) {
    Make(Controller(kCatcher));
    Animator::ParameterCache catchRead, hidingRead;
    // These first reads fill the caches before anything has changed: one with a parameter that
    // exists, the other with a name that does not. The later reads reuse them, so a remembered
    // slot or a remembered absence must not outlive the change that makes it wrong.
    EXPECT_FALSE(animator->GetBool("Catch", catchRead));
    EXPECT_FALSE(animator->GetBool("Hiding", hidingRead)) << "no such parameter";
    animator->SetTrigger("Catch");
    animator->SetBool("Hiding", true);  // created now
    EXPECT_TRUE(animator->GetBool("Catch", catchRead));
    EXPECT_TRUE(animator->GetBool("Hiding", hidingRead));
    GameObject* copy = scene.Instantiate(animator->gameObject());
    Animator* other = copy->GetComponent<Animator>();
    ASSERT_NE(other, nullptr);
    other->SetBool("Hiding", false);
    // The cache was last used with the original, and the two animators now hold different values
    // under the same name. Reading the copy and then the original shows that the cache does not
    // tie the answer to one animator.
    EXPECT_FALSE(other->GetBool("Hiding", hidingRead)) << "the copy's own value";
    EXPECT_TRUE(animator->GetBool("Hiding", hidingRead));
    animator->SetController(Controller(kCatcher));  // back to the controller's parameters
    EXPECT_FALSE(animator->GetBool("Catch", catchRead));
    EXPECT_FALSE(animator->GetBool("Hiding", hidingRead));
    // The name exists again after the reset but as an int, so the cache must notice the new type
    // as well as the new parameter.
    animator->SetInteger("Hiding", 3);
    EXPECT_FALSE(animator->GetBool("Hiding", hidingRead)) << "an int reads false, as by name";
}

// A write through a cache does what a write by name does: the value read back, a transition that
// waits on it (after frames in which nothing was set), a parameter created by it, another
// animator's own parameter, the parameters reset, a parameter of another type refused.
TEST_F(AnimatorTest, CachedWritesActAsWritesByName) {
    Make(Controller(R"({"parameters": [{"name": "P", "type": "float"}, {"name": "N", "type": "int"}],
        "states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1, "loop": true}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", "mode": "greater", "value": 0.5}]}]})"));
    Animator::ParameterCache p, q, n;
    // Lets frames pass with no parameter written, so a later cached write has to be noticed by an
    // animator that had nothing new to evaluate.
    Frames(3, 0.1f);
    // 0.2 is below the 0.5 threshold, so the value is stored while the state stays A; 0.7 further
    // down is above it and moves to B in the next frame.
    animator->SetFloat("P", 0.2f, p);
    Frames(2, 0.1f);
    EXPECT_FLOAT_EQ(animator->GetFloat("P"), 0.2f);
    EXPECT_TRUE(animator->IsInState("A"));
    animator->SetFloat("P", 0.7f, p);
    scene.Step(0.1f);
    EXPECT_TRUE(animator->IsInState("B")) << "the animator saw the write";

    animator->SetFloat("Q", 1.5f, q);  // no such parameter: created, as by name
    EXPECT_FLOAT_EQ(animator->GetFloat("Q"), 1.5f);
    animator->SetFloat("Q", 2.5f, q);
    EXPECT_FLOAT_EQ(animator->GetFloat("Q"), 2.5f);

    Animator* other = scene.Instantiate(animator->gameObject())->GetComponent<Animator>();
    ASSERT_NE(other, nullptr);
    // The same cache goes from the original to the copy and, a few lines on, back again. Each
    // write has to land in the animator it is called on, which the paired reads check on both
    // sides.
    other->SetFloat("P", 0.1f, p);
    EXPECT_FLOAT_EQ(other->GetFloat("P"), 0.1f);
    EXPECT_FLOAT_EQ(animator->GetFloat("P"), 0.7f) << "the copy's write is its own";
    animator->SetFloat("P", 0.9f, p);
    EXPECT_FLOAT_EQ(animator->GetFloat("P"), 0.9f);
    EXPECT_FLOAT_EQ(other->GetFloat("P"), 0.1f);

    animator->SetController(Controller(R"({"parameters": [{"name": "P", "type": "float"}, {"name": "N", "type": "int"}],
        "states": [{"name": "A", "length": 1, "loop": true}]})"));
    EXPECT_FLOAT_EQ(animator->GetFloat("P"), 0.0f) << "reset to the controller's default";
    // The cache was filled under the former controller; the write still has to reach P in the new
    // set of parameters.
    animator->SetFloat("P", 0.3f, p);
    EXPECT_FLOAT_EQ(animator->GetFloat("P"), 0.3f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Q"), 0.0f) << "gone with the reset";

    animator->SetFloat("N", 1.0f, n);  // an int: refused, as by name
    EXPECT_EQ(animator->GetInteger("N"), 0);
}

TEST_F(AnimatorTest, ReenabledObjectStartsOverUnlessAskedToKeepItsState) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep" : "reset");
        Make(Controller(kCatcher));
        animator->keepAnimatorStateOnDisable = keep;
        animator->Play("Catch");
        // Set while Catch is already playing: the AnyState transition does not enter the state it
        // is in, so the trigger survives the step and can serve as the parameter to check after
        // re-enabling.
        animator->SetTrigger("Catch");
        scene.Step(0.25f);
        animator->gameObject().SetActive(false);
        animator->gameObject().SetActive(true);
        // With keep false, the off and on cycle returns to Idle and clears the trigger; with keep
        // true, both are still there. The checks follow SetActive directly, with no frame in
        // between.
        EXPECT_EQ(animator->IsInState("Catch"), keep);
        EXPECT_EQ(animator->GetBool("Catch"), keep);
    }
}

TEST_F(AnimatorTest, InstantiatedCopyDeliversToItsOwnComponentsOnly) {
    Make(Controller(kCatcher));
    auto* originalProbe = animator->gameObject().AddComponent<MovementProbe>();
    int listenerCalls = 0;
    animator->AddEventListener("DisableMovement", [&](const AnimationEvent&) { ++listenerCalls; });
    animator->speed = 0.0f;  // the template itself stays put

    GameObject* copy = scene.Instantiate(animator->gameObject());
    auto* copyAnimator = copy->GetComponent<Animator>();
    auto* copyProbe = copy->GetComponent<MovementProbe>();
    ASSERT_NE(copyAnimator, nullptr);
    ASSERT_NE(copyProbe, nullptr);
    // Set explicitly so that the copy runs whatever speed it took over from the stopped template.
    copyAnimator->speed = 1.0f;
    copyAnimator->Play("Catch");
    // Ends at 0.5 s of Catch, past DisableMovement at 0.25 but before EnableMovement at 0.75, so
    // the copy's probe stays off and a wrong delivery to the template's probe would show.
    Frames(2, 0.25f);
    EXPECT_FALSE(copyProbe->canMove);
    EXPECT_TRUE(originalProbe->canMove);
    EXPECT_EQ(listenerCalls, 0) << "listeners of the template must not hear the copy";
}

TEST_F(AnimatorTest, RemovedListenerIsNotCalled) {
    Make(OneEvent(0.25f, true, 0.0f));
    int calls = 0;
    const ListenerId id = animator->AddEventListener("Hit", [&](const AnimationEvent&) { ++calls; });
    scene.Step(0.125f);
    EXPECT_TRUE(animator->RemoveEventListener("Hit", id));
    EXPECT_FALSE(animator->RemoveEventListener("Other", id));
    // Four more steps of 0.125 s wrap the 0.25 s loop twice, so a listener still registered would
    // raise the count from 1 to 3.
    Frames(4, 0.125f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
