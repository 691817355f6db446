// Cages on the real gameplay scene: who frees a caged hider by walking into its cage, what the
// player earns for it, leaving the cage, and the timed self-release.
#include <gtest/gtest.h>

#include "../match/MatchFixture.h"
#include "characters/HiderController.h"
#include "characters/ai/NpcController.h"
#include "engine/ui/Text.h"
#include "level/EscapeHider.h"
#include "level/ItemsPooler.h"
#include "progression/DailyMission.h"

namespace {

using namespace match_test;

// Puts hiders into their cages in a running match and checks who can open a cage, what that adds
// to the score and the mission count, and how a cage ends by its own timer. The fixture's tests
// call Start first, cage somebody, and let frames run before they take baselines, since contact
// and release show up only as frames pass. Results are read from the shared match state in gm,
// from DailyMission and from the caged character's isBusted. The pool test at the end uses none of
// this: it builds a small scene of its own and has to set and clear the current scene itself.
class Cages : public MatchScene {
protected:
    // A level past the tutorial, the role chosen, and the seeker taken off the arena so that nobody
    // but the test catches anybody.
    void Start(mode role) {
        BuildAtLevel(2);
        if (role == mode::seeker) StartAsSeeker();
        else StartAsHider();
        // The tests index made.hiders directly, so a short list must stop here. An ASSERT returns
        // from the function it stands in, which is why Start has to stay void.
        ASSERT_GE(made.hiders.size(), 3u);
        for (NpcController* npc : {made.seeker, made.boss})
            if (npc) npc->gameObject().SetActive(false);
        Run(0.2f);
    }

    // What the seeker's catch does to a hider: stopped and shown in its cage.
    static void Catch(NpcController* hider) {
        // No frame passes in here, so a test can cage several hiders and then run frames once for
        // all of them.
        hider->StopAgent();
        hider->SetBustedCage();
    }

    // Places the body 0.3 units beside the caged hider instead of steering it there, then runs
    // frames so that the contact is noticed.
    void WalkInto(engine::GameObject& who, NpcController* caged) {
        who.transform().SetPosition(caged->transform().position() + engine::Vector3(0.3f, 0.0f, 0.0f));
        Run(0.1f);
    }

    // Null when the hider has no cage object and also when that object carries no EscapeHider, so
    // callers assert on the result before using it.
    static EscapeHider* CageOf(NpcController* hider) {
        return hider->bustedCage ? hider->bustedCage->GetComponent<EscapeHider>() : nullptr;
    }

    // Without a DailyMission the answer is -1 each time, so a test that expects one more step
    // compares -1 with 0 and fails.
    int FreedMissionSteps() const {
        return DailyMission::instance ? DailyMission::instance->taskProgress[ToIndex(MissionTypes::FreePlayers)] : -1;
    }
};

TEST_F(Cages, AFreeHiderWalkingIntoACageFreesItAndPaysThePlayerHider) {
    Start(mode::hider);
    NpcController* caged = made.hiders[0];
    Catch(caged);
    Run(0.1f);
    ASSERT_TRUE(caged->isBusted);
    ASSERT_NE(CageOf(caged), nullptr);
    EXPECT_TRUE(caged->bustedCage->activeSelf());
    // Baselines are taken after the catch and before the rescue, so the differences below come
    // from the rescue alone.
    const int coins = gm->collectablesScore;
    const int steps = FreedMissionSteps();

    WalkInto(made.hiders[1]->gameObject(), caged);  // a computer hider does the rescuing
    EXPECT_FALSE(caged->isBusted);
    EXPECT_FALSE(caged->bustedCage->activeSelf());
    EXPECT_EQ(gm->collectablesScore, coins + EscapeHider::kRescueCoins);
    EXPECT_EQ(FreedMissionSteps(), steps + 1);

    // Caught again later (the rescuer gone), the same cage is used again and the player's own hider
    // frees it.
    made.hiders[1]->transform().SetPosition(caged->transform().position() + engine::Vector3(8.0f, 0.0f, 0.0f));
    // These frames end the rescuer's contact before the cage is shown again; a rescuer still
    // beside it could free the hider before the player's own gets there.
    Run(0.1f);
    Catch(caged);
    Run(0.1f);
    ASSERT_TRUE(caged->isBusted);
    WalkInto(*made.hiderBody, caged);
    EXPECT_FALSE(caged->isBusted);
    // Measured from the first baseline, so it holds only if both rescues paid the same amount,
    // once each.
    EXPECT_EQ(gm->collectablesScore, coins + 2 * EscapeHider::kRescueCoins);
}

TEST_F(Cages, NeitherTheSeekerNorACaughtHiderFreesAnybody) {
    Start(mode::hider);
    NpcController* caged = made.hiders[0];
    // A computer hider like the rescuer in the test above; being caught is the difference that has
    // to stop it.
    NpcController* alsoCaught = made.hiders[1];
    Catch(caged);
    Catch(alsoCaught);
    Run(0.1f);
    const int coins = gm->collectablesScore;

    WalkInto(alsoCaught->gameObject(), caged);
    EXPECT_TRUE(caged->isBusted);
    // Start switched the seeker off, and it must be active again for its contact to mean anything.
    made.seeker->gameObject().SetActive(true);
    WalkInto(made.seeker->gameObject(), caged);
    EXPECT_TRUE(caged->isBusted);
    EXPECT_EQ(gm->collectablesScore, coins);
}

TEST_F(Cages, WhenThePlayerSeeksAComputerHiderFreesItsTeamMateForNothing) {
    Start(mode::seeker);
    NpcController* caged = made.hiders[0];
    Catch(caged);
    Run(0.1f);
    ASSERT_TRUE(caged->isBusted);
    const int coins = gm->collectablesScore;
    const int steps = FreedMissionSteps();

    // The caged hider's team mate is the player's opponent here, so the cage opens while the score
    // and the mission stay as they were.
    WalkInto(made.hiders[1]->gameObject(), caged);
    EXPECT_FALSE(caged->isBusted);
    EXPECT_EQ(gm->collectablesScore, coins);
    EXPECT_EQ(FreedMissionSteps(), steps);
}

TEST_F(Cages, ThePlayersHiderCaughtAfterTheMatchStaysCagedYetTheContactStillPaysAndLeavingResetsTheCage) {
    Start(mode::hider);
    // Catch and CageOf take an NpcController; the player's hider is handled through its
    // HiderController, so the same steps are written out by hand.
    auto* player = made.hiderBody->GetComponent<HiderController>();
    ASSERT_NE(player, nullptr);
    player->StopAgent();
    player->SetBustedCage();
    ASSERT_TRUE(RunUntil([&] { return gm->GameOverCheck; }, 2.0f));
    ASSERT_TRUE(player->bustedCage);
    EscapeHider* cage = player->bustedCage->GetComponent<EscapeHider>();
    ASSERT_NE(cage, nullptr);
    ASSERT_TRUE(cage->TimerTxt);
    // A value the cage would not show at rest: the "3" expected at the end then has to come from a
    // reset and not from a label nobody touched.
    cage->TimerTxt->text = "1";
    const int coins = gm->collectablesScore;

    NpcController* rescuer = made.hiders[0];
    rescuer->transform().SetPosition(made.hiderBody->transform().position() + engine::Vector3(0.3f, 0.0f, 0.0f));
    Run(0.1f);
    EXPECT_TRUE(player->isBusted);  // the match is over: nobody comes out any more
    EXPECT_EQ(gm->collectablesScore, coins + EscapeHider::kRescueCoins);

    // Six units away ends the contact, which is what resets the label and hides the bar.
    rescuer->transform().SetPosition(made.hiderBody->transform().position() + engine::Vector3(6.0f, 0.0f, 0.0f));
    Run(0.1f);
    EXPECT_EQ(cage->TimerTxt->text, "3");
    ASSERT_TRUE(cage->loadingBar);
    EXPECT_FALSE(cage->loadingBar->activeSelf());
}

TEST_F(Cages, ATimedCageOpensByItselfOnceAfterItsTime) {
    Start(mode::hider);
    NpcController* caged = made.hiders[0];
    Catch(caged);
    Run(0.1f);
    EscapeHider* cage = CageOf(caged);
    ASSERT_NE(cage, nullptr);
    cage->TimerOn = true;
    const int coins = gm->collectablesScore;

    // Nobody comes near the cage. It is still shut after 3.0 s and open after 3.4 s, which
    // brackets its time; the single payment below would expose a second opening.
    Run(3.0f);
    EXPECT_TRUE(caged->isBusted);
    Run(0.4f);
    EXPECT_FALSE(caged->isBusted);
    EXPECT_FALSE(cage->TimerOn);
    EXPECT_EQ(gm->collectablesScore, coins + EscapeHider::kRescueCoins);
}

TEST(ItemsPoolerSlots, HandsOutFreeCopiesAndTakesThemBackWhenTheSlotAutoReturns) {
    engine::Scene scene("pool");
    engine::Scene::SetCurrent(&scene);
    engine::GameObject* templates = scene.CreateGameObject("Templates");
    templates->SetActive(false);
    engine::GameObject* burst = scene.CreateGameObject("Burst", &templates->transform());
    engine::GameObject* pooler = scene.CreateGameObject("Pooler");
    // The object is off while its slots are filled, so whatever ItemsPooler does on becoming
    // active finds them complete.
    pooler->SetActive(false);
    auto* pool = pooler->AddComponent<ItemsPooler>();
    pool->poolerItems.resize(3);
    // Slot 2 gets a template, a limit of two copies and automatic return after one second. Slots 0
    // and 1 stay as resize made them, which gives the case without a template below.
    pool->poolerItems[2] = {burst, 2, true, 1.0f, {}};
    pooler->SetActive(true);

    engine::GameObject* a = pool->AvailableItem(2);
    engine::GameObject* b = pool->AvailableItem(2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->AvailableItem(2), nullptr);  // both out
    EXPECT_EQ(pool->AvailableItem(0), nullptr);  // a slot without a template
    EXPECT_EQ(pool->AvailableItem(-1), nullptr);
    EXPECT_EQ(pool->AvailableItem(99), nullptr);
    a->SetActive(true);
    // 70 frames of 1/60 s are about 1.17 s, clear of the one-second limit, so rounding in the
    // summed steps cannot decide the result.
    for (int i = 0; i < 70; ++i) scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(a->activeSelf());  // back after its second
    EXPECT_EQ(pool->poolerItems[2].itemPool.size(), 2u);
    pool->ReturnToPool(2, a);  // already back: the slot does not grow past its limit
    EXPECT_EQ(pool->poolerItems[2].itemPool.size(), 2u);
    // The scene is a local variable, so the current-scene pointer must be cleared before it goes
    // out of scope.
    engine::Scene::SetCurrent(nullptr);
}

}  // namespace
