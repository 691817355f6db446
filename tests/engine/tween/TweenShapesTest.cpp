/*
 * Runs tweens that change a transform, a text, a colour or a plain float, and checks the values
 * they pass through and the ones they finish on. A test builds its objects in the fixture's scene,
 * starts the tween, then steps just enough frames to reach the moment it wants to inspect. Where
 * the expected value is worked out from elapsed time, the ease is linear, so half the duration
 * means half the way. Tests that loop over a table share one scene and make a new transform for
 * each row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace engine::testing {
namespace {

using TweenShapes = TweenFixture;

float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quat::Angle(a, b); }

// Four frames of 0.1 s leave a 0.5 s tween at 0.4 s, still active; the fifth ends it. Each row
// then checks the final value, with exact equality except for the quaternion, which gets a small
// angular tolerance.
TEST_F(TweenShapes, EveryShapeEndsExactlyOnItsEndValue) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> start;
        std::function<void(const Transform&)> check;
    };
    // No component is zero and all three differ, so an axis that was wrongly touched, or a punch
    // or shake that fails to come back, shows up in the comparison.
    const Vector3 origin(1.0f, 2.0f, 3.0f);
    const Case cases[] = {
        {"Move", [](Transform& t) { return Tween::Move(t, Vector3(4, -5, 6), 0.5f); },
         [](const Transform& t) { EXPECT_EQ(t.position(), Vector3(4, -5, 6)); }},
        {"LocalMove", [](Transform& t) { return Tween::LocalMove(t, Vector3(-1, 0, 9), 0.5f); },
         [](const Transform& t) { EXPECT_EQ(t.localPosition(), Vector3(-1, 0, 9)); }},
        {"MoveY leaves x and z", [](Transform& t) { return Tween::MoveY(t, 7.5f, 0.5f); },
         [&](const Transform& t) { EXPECT_EQ(t.position(), Vector3(origin.x, 7.5f, origin.z)); }},
        {"LocalMoveZ", [](Transform& t) { return Tween::LocalMoveZ(t, -2.0f, 0.5f); },
         [&](const Transform& t) { EXPECT_EQ(t.localPosition(), Vector3(origin.x, origin.y, -2.0f)); }},
        {"Scale", [](Transform& t) { return Tween::Scale(t, 0.2f, 0.5f).SetEase(Ease::OutBack); },
         [](const Transform& t) { EXPECT_EQ(t.localScale(), Vector3(0.2f)); }},
        {"RotateQuaternion", [](Transform& t) { return Tween::RotateQuaternion(t, Quat::Euler(10, 20, 30), 0.5f); },
         [](const Transform& t) { EXPECT_LT(AngleBetween(t.rotation(), Quat::Euler(10, 20, 30)), 1e-3f); }},
        {"Jump", [](Transform& t) { return Tween::Jump(t, Vector3(0, 0, 0), 3.0f, 2, 0.5f); },
         [](const Transform& t) { EXPECT_EQ(t.position(), Vector3(0, 0, 0)); }},
        {"PunchPosition", [](Transform& t) { return Tween::PunchPosition(t, Vector3(0, 1, 0), 0.5f); },
         [&](const Transform& t) { EXPECT_EQ(t.localPosition(), origin); }},
        {"PunchScale", [](Transform& t) { return Tween::PunchScale(t, Vector3(0.5f), 0.5f); },
         [](const Transform& t) { EXPECT_EQ(t.localScale(), Vector3(1.0f)); }},
        {"ShakePosition", [](Transform& t) { return Tween::ShakePosition(t, 0.5f, 0.8f); },
         [&](const Transform& t) { EXPECT_EQ(t.localPosition(), origin); }},
        {"ShakeScale", [](Transform& t) { return Tween::ShakeScale(t, 0.5f, Vector3(0.3f, 0.3f, 0.0f)); },
         [](const Transform& t) { EXPECT_EQ(t.localScale(), Vector3(1.0f)); }},
        {"ShakeRotation", [](Transform& t) { return Tween::ShakeRotation(t, 0.5f, 45.0f); },
         [](const Transform& t) { EXPECT_EQ(t.localRotation(), Quat::identity); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = MakeTransform(c.name);
        t.SetLocalPosition(origin);
        // Latches over the frames instead of being sampled once, because a punch or shake may pass
        // through its starting pose on a given frame. Position, scale and rotation are all
        // compared, so one test fits every row.
        bool moved = false;
        Tween tween = c.start(t);
        tween.OnUpdate([&] { moved = moved || t.localPosition() != origin || t.localScale() != Vector3(1.0f) ||
                                    t.localRotation() != Quat::identity; });
        Frames(4, 0.1f);
        EXPECT_TRUE(moved);
        EXPECT_TRUE(tween.IsActive());
        Frames(1, 0.1f);
        EXPECT_FALSE(tween.IsActive());
        c.check(t);
    }
}

// The target is a world position, so the tween has to convert it through the parent. With the
// parent at x = 10 and scale 2, world (0, 4, 0) is local ((0 - 10) / 2, 4 / 2, 0) = (-5, 2, 0).
TEST_F(TweenShapes, MoveReachesTheWorldTargetUnderAnOffsetScaledParent) {
    Transform& parent = MakeTransform("parent");
    parent.SetLocalPosition(Vector3(10, 0, 0));
    parent.SetLocalScale(Vector3(2.0f));
    Transform& child = MakeTransform("child");
    child.SetParent(&parent, false);
    Tween::Move(child, Vector3(0, 4, 0), 0.2f);
    Frames(2, 0.1f);
    EXPECT_NEAR(glm::distance(child.position(), Vector3(0, 4, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(child.localPosition(), Vector3(-5, 2, 0)), 0.0f, 1e-5f);
}

// Start and end share y = 1, so the straight path is flat and y - 1 is the height of the hop
// alone. 120 steps of 0.01 s cover the 1.2 s duration.
TEST_F(TweenShapes, JumpFollowsHopsThatPeakAtItsPower) {
    struct Case {
        int jumps;
        Ease ease;
    };
    const Case cases[] = {{1, Ease::Linear}, {3, Ease::Linear}, {2, Ease::OutQuad}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.jumps) + " jumps");
        Transform& t = MakeTransform();
        t.SetPosition(Vector3(0, 1, 0));
        const float power = 2.0f;
        Tween::Jump(t, Vector3(6, 1, 0), power, c.jumps, 1.2f).SetEase(c.ease);
        std::vector<float> heights;
        for (int k = 0; k < 120; ++k) {
            scene.Step(0.01f);
            heights.push_back(t.position().y - 1.0f);
        }
        EXPECT_EQ(t.position(), Vector3(6, 1, 0));
        const float highest = *std::max_element(heights.begin(), heights.end());
        EXPECT_LE(highest, power + 1e-5f);
        // Frames sample the curve at fixed times and can miss the exact top, hence the 2%
        // allowance below the power and almost none above it.
        EXPECT_GE(highest, power * 0.98f);
        int apexes = 0;
        // An apex is higher than the sample before it and not lower than the one after, so two
        // equal samples at the top count once. The 90% threshold drops small bumps near the
        // ground, and the first and last samples are left out because they lack a neighbour.
        for (size_t k = 1; k + 1 < heights.size(); ++k)
            if (heights[k] > heights[k - 1] && heights[k] >= heights[k + 1] && heights[k] > power * 0.9f) ++apexes;
        EXPECT_EQ(apexes, c.jumps);
        EXPECT_GE(*std::min_element(heights.begin(), heights.end()), -1e-5f);  // never below the path
    }
}

TEST_F(TweenShapes, ShakeStraysWithinItsStrengthAndReplaysFromTheSameSeed) {
    // Seeds before the shake starts, so the random draws depend on the seed alone, and uses a new
    // transform at the origin, so each recorded position is itself the shake's offset. 50 steps of
    // 0.02 s cover the full second, which is why the last entry must be zero.
    auto record = [&](uint64_t seed) {
        Random::InitState(seed);
        Transform& t = MakeTransform();
        Tween::ShakePosition(t, 1.0f, 0.5f, 10, 90.0f, true);
        std::vector<Vector3> path;
        for (int k = 0; k < 50; ++k) {
            scene.Step(0.02f);
            path.push_back(t.localPosition());
        }
        return path;
    };
    const std::vector<Vector3> a = record(7);
    const std::vector<Vector3> b = record(7);
    const std::vector<Vector3> c = record(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    float farthest = 0.0f;
    for (const Vector3& p : a) farthest = std::max(farthest, glm::length(p));
    // Guards against a shake that would pass the upper limit only because it hardly moves.
    EXPECT_GT(farthest, 0.2f);
    EXPECT_LE(farthest, 0.5f + 1e-4f);
    EXPECT_EQ(a.back(), Vector3(0.0f));
}

TEST_F(TweenShapes, RotateTakesTheShortWayUnlessToldOtherwise) {
    struct Case {
        const char* name;
        // Starting heading in degrees. Headings are compared as rotations, so whole turns drop
        // out: 540 ends at 180, and 30 + 360 ends at 30 again.
        float fromY;
        std::function<Tween(Transform&)> start;
        // Tells the direction of travel apart, which the end value can't. From 350 to 10 the short
        // way is 20 degrees and passes 0 at half-time, while the long way would pass 180.
        float yAtHalf;  // heading half-way, degrees
        float yAtEnd;
    };
    const Case cases[] = {
        {"Fast 350 -> 10 crosses 0", 350.0f,
         [](Transform& t) { return Tween::Rotate(t, Vector3(0, 10, 0), 1.0f); }, 0.0f, 10.0f},
        {"Fast 10 -> 350 crosses 0", 10.0f,
         [](Transform& t) { return Tween::LocalRotate(t, Vector3(0, 350, 0), 1.0f); }, 0.0f, 350.0f},
        {"FastBeyond360 0 -> 540", 0.0f,
         [](Transform& t) { return Tween::Rotate(t, Vector3(0, 540, 0), 1.0f, RotateMode::FastBeyond360); }, 270.0f,
         180.0f},
        {"RotateBy 360 comes back round", 30.0f,
         [](Transform& t) { return Tween::RotateBy(t, Vector3(0, 360, 0), 1.0f); }, 210.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = MakeTransform();
        t.SetEulerAngles(Vector3(0, c.fromY, 0));
        c.start(t).SetEase(Ease::Linear);
        Frames(5, 0.1f);
        EXPECT_LT(AngleBetween(t.rotation(), Quat::Euler(0, c.yAtHalf, 0)), 0.5f);
        Frames(5, 0.1f);
        EXPECT_LT(AngleBetween(t.rotation(), Quat::Euler(0, c.yAtEnd, 0)), 0.5f);
    }
}

// From (1, 0, 1) to (1, 0, -5) the offset is (0, 0, -6), which normalises to the expected forward
// vector (0, 0, -1).
TEST_F(TweenShapes, LookAtEndsFacingThePoint) {
    Transform& t = MakeTransform();
    t.SetPosition(Vector3(1, 0, 1));
    Tween::LookAt(t, Vector3(1, 0, -5), 0.3f);
    Frames(3, 0.1f);
    EXPECT_NEAR(glm::distance(t.forward(), Vector3(0, 0, -1)), 0.0f, 1e-4f);
}

TEST_F(TweenShapes, TextIsRevealedOneUtf8CharacterAtATime) {
    std::vector<std::string> shown;
    // "h", "é" (2 bytes), "l", "l", "o", "→" (3 bytes)
    Tween::Text([&](std::string_view s) { shown.emplace_back(s); }, "h\xC3\xA9llo\xE2\x86\x92", 0.6f)
        .SetEase(Ease::Linear);
    // Six characters over 0.6 s give 0.1 s each, or four frames of 0.025 s. The setter must
    // therefore stay silent on frames that reveal nothing new, or prefixes would repeat in the
    // list.
    Frames(24, 0.025f);
    const std::vector<std::string> expected = {"",          "h",          "h\xC3\xA9",
                                               "h\xC3\xA9l", "h\xC3\xA9ll", "h\xC3\xA9llo",
                                               "h\xC3\xA9llo\xE2\x86\x92"};
    // The setter sees each prefix once, in order; the first frame may already show "h".
    ASSERT_FALSE(shown.empty());
    // Drops the empty prefix from the expected list when the first recorded text is already "h".
    const size_t skip = shown.front().empty() ? 0 : 1;
    EXPECT_EQ(shown, std::vector<std::string>(expected.begin() + skip, expected.end()));
}

TEST_F(TweenShapes, FadeChangesOnlyTheAlphaAndColourTweensReachTheirEnd) {
    Vector4 colour(1.0f, 0.5f, 0.25f, 1.0f);
    Vector4 tint(0.0f);
    // The setter receives the whole colour, so the fade has to take r, g and b from the getter
    // while it runs. If it wrote back the channels it saw at the start, the red changed mid-fade
    // would return to 1.
    Tween::Fade([&] { return colour; }, [&](const Vector4& c) { colour = c; }, 0.0f, 0.4f);
    Tween::To(tint, Vector4(0.2f, 0.4f, 0.6f, 0.8f), 0.4f);
    Frames(2, 0.1f);
    EXPECT_GT(colour.a, 0.0f);
    EXPECT_LT(colour.a, 1.0f);
    colour.r = 0.1f;  // someone else recolours it mid-fade
    Frames(2, 0.1f);
    EXPECT_EQ(colour, Vector4(0.1f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(tint, Vector4(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST_F(TweenShapes, VirtualFloatHandsEveryValueToItsCallback) {
    std::vector<float> seen;
    Tween::Virtual(10.0f, 20.0f, 0.4f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // Two frames more than the 0.4 s tween needs, to show that the callback isn't called after the
    // end. The four values are 12.5, 15, 17.5 and exactly 20.
    Frames(6, 0.1f);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 12.5f, 1e-4f);
    EXPECT_NEAR(seen[1], 15.0f, 1e-4f);
    EXPECT_EQ(seen.back(), 20.0f);
}

}  // namespace
}  // namespace engine::testing
