// The characters' bodies over several matches on one scene: the player's hider stands on the arena
// floor and a throwable's hit shoves it; the computer characters' animators follow the model they
// wear and hear the run, hit and power-up parameters; the player's character is always the body's
// own, as the body changes between roles and matches and its character goes.
#include "characters/BasicMovementController.h"
#include "characters/HiderController.h"
#include "characters/Joystick.h"
#include "engine/animation/Animator.h"
#include "match/MatchFixture.h"

namespace match_test {

class MatchBodies : public MatchScene {
protected:
    void NextMatch() {
        gm->StartCoroutine(gm->GameOver(0.25f, true));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
        ASSERT_TRUE(Press(made.ui->nextLevelBtn));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::MainMenu && !gm->GameOverCheck; }, 5.0f));
    }
};

TEST_F(MatchBodies, ThePlayersHiderStandsOnTheFloorAndAHitShovesItInEveryMatch) {
    BuildAtLevel(1);
    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE(testing::Message() << "match " << match);
        StartAsHider();
        auto* hider = made.hiderBody->GetComponent<HiderController>();
        auto* loco = hider->Locomotion();
        Run(0.5f);
        ASSERT_TRUE(loco->isGrounded()) << "the ground check finds the arena floor";

        engine::GameObject* thrown = scene->CreateGameObject("Thrown");
        const engine::Vector3 start = hider->transform().position();
        thrown->transform().SetPosition(start - engine::Vector3(2.0f, 0.0f, 0.0f));
        hider->ThrowableHit(thrown, false);
        Run(0.1f);
        const engine::Vector3 moved = hider->transform().position() - start;
        EXPECT_GT(moved.x, 0.5f) << "one impulse away from the thrower";
        EXPECT_NEAR(moved.z, 0.0f, 0.1f);
        scene->Destroy(thrown);
        NextMatch();
    }
}

TEST_F(MatchBodies, ComputerCharactersAnimatorsFollowTheirModelInEveryMatch) {
    BuildAtLevel(1);
    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE(testing::Message() << "match " << match);
        StartAsHider();
        auto* seeker = gm->npcSeeker->GetComponent<NpcController>();
        NpcController* hider = made.hiders[0];
        for (NpcController* npc : {seeker, hider}) {
            ASSERT_TRUE(npc->playerModel) << npc->gameObject().name;
            EXPECT_EQ(npc->myAnimator.get(), npc->playerModel->GetComponent<engine::Animator>())
                << npc->gameObject().name << " animates the model it wears";
        }
        ASSERT_TRUE(RunUntil([&] { return seeker->myAnimator && seeker->myAnimator->GetBool("AIRun"); }, 3.0f));
        ASSERT_TRUE(RunUntil([&] { return seeker->myAnimator->IsInState("Run"); }, 1.0f)) << "the seeker runs";
        NextMatch();
    }
}

// The player's character is what the body's lookup finds, whatever changed since the last ask:
// another role's body, a match later, another body set by hand, the character being destroyed (at
// once, not at the frame's end) with another one behind it, no body at all.
TEST_F(MatchBodies, ThePlayersCharacterIsAlwaysTheBodysOwn) {
    auto bodysOwn = [&]() -> MovementController* {
        return gm->mainPlayer ? gm->mainPlayer->GetComponent<MovementController>() : nullptr;
    };
    BuildAtLevel(1);
    StartAsHider();
    ASSERT_NE(gm->PlayerCharacter(), nullptr);
    EXPECT_EQ(gm->PlayerCharacter(), bodysOwn());
    EXPECT_EQ(&gm->PlayerCharacter()->gameObject(), made.hiderBody);
    NextMatch();
    StartAsSeeker();
    EXPECT_EQ(gm->PlayerCharacter(), bodysOwn());
    EXPECT_NE(&gm->PlayerCharacter()->gameObject(), made.hiderBody) << "the seeker's body now";

    const engine::Ref<engine::GameObject> played = gm->mainPlayer;
    engine::GameObject* other = gm->npcSeeker.get();
    gm->mainPlayer = other;
    EXPECT_EQ(gm->PlayerCharacter(), other->GetComponent<MovementController>());
    gm->mainPlayer = played;
    MovementController* first = gm->PlayerCharacter();
    ASSERT_EQ(first, bodysOwn());
    auto* second = played->AddComponent<MovementController>();
    EXPECT_EQ(gm->PlayerCharacter(), first) << "the first one found stays";
    scene->Destroy(first);
    EXPECT_EQ(gm->PlayerCharacter(), second) << "a character being destroyed is passed over";
    scene->Destroy(second);
    EXPECT_EQ(gm->PlayerCharacter(), nullptr);
    gm->mainPlayer = nullptr;
    EXPECT_EQ(gm->PlayerCharacter(), nullptr);
}

}  // namespace match_test
