// The confetti burst's pieces: each frame turns a piece by its own spin over that frame's step, a
// frame of another length by its own turn, and a burst shown again by its new spins.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "level/ConfettiBurst.h"

namespace {

using engine::Quaternion;
using hideseek::ConfettiBurst;

constexpr int kPieces = 12;

class ConfettiBurstTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Scene::SetCurrent(&scene);
    }
    void TearDown() override { engine::Scene::SetCurrent(nullptr); }

    // A burst shown with the generator at `seed`: the same seed draws the same spins.
    ConfettiBurst* Shown(unsigned seed) {
        ConfettiBurst* burst = ConfettiBurst::Build(scene, nullptr, kPieces);
        engine::Random::InitState(seed);
        burst->gameObject().SetActive(true);
        return burst;
    }
    static void Show(ConfettiBurst& burst, unsigned seed) {
        burst.gameObject().SetActive(false);
        engine::Random::InitState(seed);
        burst.gameObject().SetActive(true);
    }
    static std::vector<Quaternion> Turns(const ConfettiBurst& burst) {
        std::vector<Quaternion> out;
        for (int i = 0; i < kPieces; ++i) out.push_back(burst.transform().GetChild(i)->localRotation());
        return out;
    }
    // Each piece's rotation after `first`, then turned by the turn a lone frame gives `lone`.
    static std::vector<Quaternion> Then(const std::vector<Quaternion>& first, const std::vector<Quaternion>& lone) {
        std::vector<Quaternion> out;
        for (size_t i = 0; i < first.size(); ++i) out.push_back(first[i] * lone[i]);
        return out;
    }

    engine::Scene scene{"confetti"};
};

TEST_F(ConfettiBurstTest, EachFrameTurnsThePiecesByTheirSpinOverItsOwnStep) {
    const float a = 1.0f / 60.0f, b = 1.0f / 24.0f;
    // Bursts of the same spins that make one frame each from rest: the turn of one frame.
    ConfettiBurst* alone = Shown(11);
    scene.Step(a);
    const std::vector<Quaternion> turnA = Turns(*alone);
    alone->gameObject().SetActive(false);
    ConfettiBurst* aloneB = Shown(11);
    scene.Step(b);
    const std::vector<Quaternion> turnB = Turns(*aloneB);
    aloneB->gameObject().SetActive(false);
    ASSERT_NE(turnA, turnB);

    ConfettiBurst* burst = Shown(11);
    scene.Step(a);
    ASSERT_EQ(Turns(*burst), turnA);
    std::vector<Quaternion> expected = Then(turnA, turnA);
    scene.Step(a);
    EXPECT_EQ(Turns(*burst), expected) << "the same step again";
    expected = Then(expected, turnB);
    scene.Step(b);
    EXPECT_EQ(Turns(*burst), expected) << "a longer step";
    expected = Then(expected, turnA);
    scene.Step(a);
    EXPECT_EQ(Turns(*burst), expected) << "back to the first step";

    // Shown again with other spins, at the step it had before: the new spins turn it.
    alone->gameObject().SetActive(false);
    ConfettiBurst* other = Shown(29);
    scene.Step(a);
    const std::vector<Quaternion> otherTurn = Turns(*other);
    other->gameObject().SetActive(false);
    ASSERT_NE(otherTurn, turnA);
    Show(*burst, 29);
    scene.Step(a);
    EXPECT_EQ(Turns(*burst), otherTurn);
}

}  // namespace
