#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;  // Penner's overshoot constant

struct EaseCase {
    Ease ease;
    const char* name;
    double half;     // closed form at t = 0.5
    double quarter;  // closed form at t = 0.25
};

double OutBounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

const std::vector<EaseCase>& Cases() {
    static const std::vector<EaseCase> cases = {
        {Ease::Linear, "Linear", 0.5, 0.25},
        {Ease::InQuad, "InQuad", 0.25, 0.0625},
        {Ease::OutQuad, "OutQuad", 0.75, 1 - 0.75 * 0.75},
        {Ease::InOutQuad, "InOutQuad", 0.5, 2 * 0.25 * 0.25},
        {Ease::InCubic, "InCubic", 0.125, std::pow(0.25, 3)},
        {Ease::OutCubic, "OutCubic", 0.875, 1 - std::pow(0.75, 3)},
        {Ease::InOutCubic, "InOutCubic", 0.5, 4 * std::pow(0.25, 3)},
        {Ease::InQuart, "InQuart", 0.0625, std::pow(0.25, 4)},
        {Ease::OutQuart, "OutQuart", 0.9375, 1 - std::pow(0.75, 4)},
        {Ease::InOutQuart, "InOutQuart", 0.5, 8 * std::pow(0.25, 4)},
        {Ease::InQuint, "InQuint", 0.03125, std::pow(0.25, 5)},
        {Ease::OutQuint, "OutQuint", 0.96875, 1 - std::pow(0.75, 5)},
        {Ease::InOutQuint, "InOutQuint", 0.5, 16 * std::pow(0.25, 5)},
        {Ease::InSine, "InSine", 1 - std::cos(kPi / 4), 1 - std::cos(kPi / 8)},
        {Ease::OutSine, "OutSine", std::sin(kPi / 4), std::sin(kPi / 8)},
        {Ease::InOutSine, "InOutSine", 0.5, (1 - std::cos(kPi / 4)) / 2},
        {Ease::InExpo, "InExpo", std::pow(2.0, -5), std::pow(2.0, -7.5)},
        {Ease::OutExpo, "OutExpo", 1 - std::pow(2.0, -5), 1 - std::pow(2.0, -2.5)},
        {Ease::InOutExpo, "InOutExpo", 0.5, std::pow(2.0, -5) / 2},
        {Ease::InCirc, "InCirc", 1 - std::sqrt(0.75), 1 - std::sqrt(1 - 0.0625)},
        {Ease::OutCirc, "OutCirc", std::sqrt(0.75), std::sqrt(1 - 0.75 * 0.75)},
        {Ease::InOutCirc, "InOutCirc", 0.5, (1 - std::sqrt(0.75)) / 2},
        // Period 0.3, amplitude 1: 2^(10(t-1)) sin((t - 1 - 0.075) 2pi / 0.3), negated.
        {Ease::InElastic, "InElastic", -std::pow(2.0, -5) * std::sin((-0.575) * 2 * kPi / 0.3),
         -std::pow(2.0, -7.5) * std::sin((-0.825) * 2 * kPi / 0.3)},
        {Ease::OutElastic, "OutElastic", 1 + std::pow(2.0, -5) * std::sin(0.425 * 2 * kPi / 0.3),
         1 + std::pow(2.0, -2.5) * std::sin(0.175 * 2 * kPi / 0.3)},
        {Ease::InOutElastic, "InOutElastic", 0.5,
         -0.5 * std::pow(2.0, -5) * std::sin((-0.5 - 0.1125) * 2 * kPi / 0.45)},
        {Ease::InBack, "InBack", 0.25 * ((kBack + 1) * 0.5 - kBack), 0.0625 * ((kBack + 1) * 0.25 - kBack)},
        {Ease::OutBack, "OutBack", 1 + 0.25 * ((kBack + 1) * -0.5 + kBack), 1 + 0.5625 * ((kBack + 1) * -0.75 + kBack)},
        {Ease::InOutBack, "InOutBack", 0.5, 0.5 * 0.25 * ((kBack * 1.525 + 1) * 0.5 - kBack * 1.525)},
        {Ease::InBounce, "InBounce", 1 - OutBounce(0.5), 1 - OutBounce(0.75)},
        {Ease::OutBounce, "OutBounce", OutBounce(0.5), OutBounce(0.25)},
        {Ease::InOutBounce, "InOutBounce", 0.5, (1 - OutBounce(0.5)) / 2},
    };
    return cases;
}

TEST(TweenEase, MatchesTheClosedFormsAndHitsBothEndsExactly) {
    for (const EaseCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The ends are exact for every curve, tweeny's exponential and elastic ones included.
        EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-5);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.quarter, 1e-5);
    }
}

TEST(TweenEase, ClampsProgressOutsideZeroToOne) {
    for (const EaseCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.0f);
        EXPECT_EQ(EvaluateEase(c.ease, std::nanf("")), 0.0f);
    }
}

}  // namespace
}  // namespace engine
