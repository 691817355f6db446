/*
 * Pins down the conventions of the math and random helpers that other code relies on: Euler angles
 * in degrees with yaw turning +Z towards +X, angle differences by the shorter way, smoothing
 * without overshoot, and the bounds of random ranges. Results are compared within a tolerance,
 * except where exact bits, exact bounds or an exact replay are the point. The random generator is
 * shared state, so the tests seed it before drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 180, 0}, {350, 5, 0}, {0, 0, 90}};
    for (const Vector3& e : cases) {
        const Quaternion q = Quat::Euler(e);
        const Quaternion back = Quat::Euler(Quat::EulerAngles(q));
        // Compares the rotations and not the angles, because different Euler triples can describe
        // one rotation: a yaw of 270 is the same as -90.
        EXPECT_LT(Quat::Angle(q, back), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
    // Yaw +90 turns forward (+Z) to the right (+X).
    const Vector3 f = Quat::Euler(0, 90, 0) * Vec3::forward;
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
}

TEST(MathTest, LookRotationFacesTheDirection) {
    const Vector3 dir = Vec3::Normalized({1, 0, -1});
    const Vector3 f = Quat::LookRotation(dir) * Vec3::forward;
    EXPECT_NEAR(glm::dot(f, dir), 1.0f, 1e-5f);
    // The direction points equally to +X and -Z, which is 90 degrees of yaw to reach +X and 45
    // more beyond it.
    EXPECT_NEAR(Quat::EulerAngles(Quat::LookRotation(dir)).y, 135.0f, 1e-3f);
}

TEST(MathTest, AnglesTakeTheShortWayRound) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // A half turn could go either way; the helper picks the positive sign.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    float v = 0;
    float a = 350;
    // The velocity v is carried from call to call and must not be reset inside the loop. The 200
    // steps cover 4 s against a smoothing time of 0.1 s, ample time to settle.
    for (int i = 0; i < 200; ++i) a = Mathf::SmoothDampAngle(a, 10, v, 0.1f, 0.02f);
    EXPECT_NEAR(a, 370.0f, 0.01f) << "350 -> 10 turns up by 20, not down by 340";
}

TEST(MathTest, QuaternionProductHasTheBitsOfGlmsProduct) {
    // Turns, tiny and huge components, a negative zero: any lane, sign or order slip shows.
    std::vector<Quaternion> qs = {Quat::identity, {-0.0f, 0.0f, -0.0f, 1.0f}, {1e-30f, 3e20f, -7.5f, 0.125f}};
    uint32_t bits = 12345u;
    auto next = [&bits] {
        // Unsigned arithmetic wraps by definition, so the sequence is the same in each run. Read
        // as a signed number and divided by 2147483648, it gives values from -1 to 1, scaled to -3
        // to 3.
        bits = bits * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(bits)) / 2147483648.0f * 3.0f;
    };
    for (int i = 0; i < 200; ++i) qs.push_back({next(), next(), next(), next()});
    for (int i = 0; i < 20; ++i) qs.push_back(Quat::Euler(next() * 120.0f, next() * 120.0f, next() * 120.0f));
    for (const Quaternion& a : qs) {
        for (const Quaternion& b : qs) {
            const Quaternion want = a * b, got = Quat::Product(a, b);
            // A byte comparison tells -0.0 from 0.0, which == treats as equal. It is fatal so that
            // one slip does not report thousands of the 223 * 223 pairs.
            ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0)
                << a.w << " " << a.x << " " << a.y << " " << a.z << " * " << b.w << " " << b.x << " " << b.y << " " << b.z;
        }
    }
}

TEST(MathTest, SmoothDampNeverOvershoots) {
    float v = 0, x = 0;
    float maxSeen = 0;
    for (int i = 0; i < 500; ++i) {
        x = Mathf::SmoothDamp(x, 1.0f, v, 0.3f, 0.02f);
        // Keeps the highest value of the whole run, since an overshoot that settles again would
        // not show in the final x. The bound of 1 is checked without tolerance.
        maxSeen = std::max(maxSeen, x);
    }
    EXPECT_LE(maxSeen, 1.0f);
    EXPECT_NEAR(x, 1.0f, 1e-3f);
}

TEST(RandomTest, RangesMatchTheEngineConventions) {
    Random::InitState(7);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        const int r = Random::Range(0, 3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);  // upper bound excluded for ints
        ints.insert(r);
    }
    // The values 0, 1 and 2 must all have come up, so a range that misses one end fails too.
    EXPECT_EQ(ints.size(), 3u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed int range returns its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 2000; ++i) {
        const float f = Random::Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
    }
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
    auto draw = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> v;
        // Each entry mixes a float and an int draw, so both overloads have to follow the seed for
        // two runs to be equal.
        for (int i = 0; i < 50; ++i) v.push_back(Random::Range(0.0f, 1.0f) + static_cast<float>(Random::Range(0, 100)));
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

}  // namespace
