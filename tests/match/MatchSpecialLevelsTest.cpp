// The bonus and boss roads as the menu offers them, through the buttons a player presses.
#include "engine/ui/Image.h"
#include "level/Collectables.h"
#include "match/MatchFixture.h"

namespace match_test {

TEST_F(MatchScene, MatchBonusOfferPlaysTheBonusAndThenTheNormalLevel) {
    BuildAtLevel(7);
    ASSERT_EQ(made.ui->currentPanel, Panel::BonusLevel);
    ASSERT_TRUE(Press(made.ui->bonusPlay));
    EXPECT_TRUE(gm->isGameStarted);
    EXPECT_EQ(gm->currentMode, mode::bonus);
    EXPECT_EQ(gm->mainPlayer.get(), made.hiderBody);
    ASSERT_TRUE(RunUntil([&] { return gm->GameOverCheck; }, Content().bonus().matchClock / gm->timmerValue + 2.0f));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    EXPECT_TRUE(Sent("Gameplay:BonusLevel7:Started"));
    EXPECT_TRUE(Sent("Gameplay:BonusLevel7:Completed"));
    // A bonus level does not advance the saved level: the normal level 7 follows.
    EXPECT_EQ(keys::CurrentLevel.Get(), 7);
    ASSERT_TRUE(Press(made.ui->nextLevelBtn));
    Run(1.0f);
    EXPECT_EQ(gm->currentLevelObject->name, gm->LevelInfo[7].level->name + "(Clone)");
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
    // The player's bodies stand on the normal level's start, not on the bonus arena's.
    const engine::Vector3 start = gm->LevelInfo[7].seekerPosition->transform().position();
    ASSERT_GT(glm::distance(start, gm->bonusPlayerStart->transform().position()), 0.1f);
    EXPECT_LT(glm::distance(made.hiderBody->transform().position(), start), 0.01f);
    EXPECT_LT(glm::distance(made.seekerBody->transform().position(), start), 0.01f);
}

TEST_F(MatchScene, MatchBossOfferPaidByTheAdvertStartsTheBossAsHider) {
    BuildAtLevel(5);
    ASSERT_EQ(made.ui->currentPanel, Panel::BossLevel);
    ASSERT_TRUE(Press(made.ui->bossPlay));
    ASSERT_TRUE(RunUntil([&] { return made.hud->waitingForTouch; }, 10.0f));
    EXPECT_EQ(made.ads->rewardedShown, 1);
    EXPECT_EQ(keys::BossAlreadyPlay.Get(), 1);
    EXPECT_TRUE(gm->bossMode);
    EXPECT_EQ(gm->currentMode, mode::hider);
    // Hider 4 sits the boss level out.
    EXPECT_FALSE(made.hiders[4]->gameObject().activeSelf());
    made.hud->Touch();
    ASSERT_TRUE(RunUntil([&] { return gm->isGameStarted; }, 10.0f));
    EXPECT_EQ(gm->npcSeeker.get(), &made.boss->gameObject());
    EXPECT_TRUE(made.boss->gameObject().activeSelf());
    EXPECT_TRUE(Sent("Gameplay:Level5:ModeSelectedboss"));
    EXPECT_TRUE(Sent("Gameplay:BossLevel5:Started"));
}

TEST_F(MatchScene, MatchATicketPaysForTheBossInsteadOfAnAdvert) {
    keys::Tickets.Set(1);
    BuildAtLevel(5);
    ASSERT_TRUE(Press(made.ui->bossPlay));
    Run(0.1f);
    EXPECT_EQ(made.ads->rewardedShown, 0);
    EXPECT_EQ(keys::Tickets.Get(), 0);
    EXPECT_EQ(keys::BossAlreadyPlay.Get(), 1);
}

TEST_F(MatchScene, MatchReviveCountdownNoThanksEndsOnTheFailPanel) {
    BuildAtLevel(1);
    StartAsSeeker();
    gm->StartCoroutine(gm->GameOver(0.25f, false));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::ReviveScreen; }, 5.0f));
    Run(1.0f);
    ASSERT_TRUE(Press(made.ui->noThanks));
    Run(4.0f);
    // The ring was stopped by the button: the revive it would fire never came.
    EXPECT_EQ(made.ui->currentPanel, Panel::Fail);
    EXPECT_TRUE(gm->GameOverCheck);
    EXPECT_EQ(made.ads->rewardedShown, 0);
}

TEST_F(MatchScene, MatchReviveRingRunningOutRevivesASeekerWithMoreTime) {
    BuildAtLevel(1);
    StartAsSeeker();
    gm->TimeLeft = 1.0f;
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::ReviveScreen; }, 5.0f));
    // Left alone, the ring fires the rewarded revive, the simulated advert pays, 3 s count down.
    ASSERT_TRUE(RunUntil([&] { return gm->TimerOn; }, 8.0f));
    EXPECT_FALSE(gm->GameOverCheck);
    EXPECT_EQ(made.ads->rewardedShown, 1);
    EXPECT_NEAR(gm->TimeLeft, 25.0f, 0.1f);
    EXPECT_FALSE(gm->shownColorAlert);
    EXPECT_FALSE(made.ui->reviveMe);
}

TEST_F(MatchScene, MatchPauseStopsTheClockAndResumeRestartsIt) {
    BuildAtLevel(1);
    StartAsSeeker();
    ASSERT_TRUE(Press(made.ui->pauseBtn));
    const float left = gm->TimeLeft;
    Run(2.0f);
    EXPECT_FLOAT_EQ(gm->TimeLeft, left);
    EXPECT_TRUE(Sent("Gameplay:Level1:Paused"));
    // The pause screen carries the resume button the player presses.
    ASSERT_TRUE(made.ui->resumeBtn->gameObject().activeInHierarchy());
    ASSERT_TRUE(Press(made.ui->resumeBtn));
    EXPECT_FALSE(made.ui->resumeBtn->gameObject().activeInHierarchy());
    Run(1.0f);
    EXPECT_LT(gm->TimeLeft, left);
    EXPECT_TRUE(Sent("Gameplay:Level1:Resumed"));
}

TEST_F(MatchScene, MatchPauseRestartLoadsTheSceneAgainAndTheLevelPlaysFromItsMenu) {
    BuildAtLevel(1);
    for (int restart = 1; restart <= 2; ++restart) {
        SCOPED_TRACE(testing::Message() << "restart " << restart);
        StartAsHider();
        Run(1.0f);
        ASSERT_TRUE(Press(made.ui->pauseBtn));
        ASSERT_TRUE(made.ui->pauseRestartBtn->gameObject().activeInHierarchy()) << "the pause screen offers Restart";
        const int asked = gm->sceneReloadRequests;
        ASSERT_TRUE(Press(made.ui->pauseRestartBtn));
        EXPECT_EQ(gm->sceneReloadRequests, asked + 1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the game runs again";
        EXPECT_EQ(keys::CurrentLevel.Get(), 1) << "the level is not changed";
        // The program answers the request with a new scene: the same level, from its menu.
        scene.reset();
        Build();
        Run(0.6f);
        EXPECT_EQ(gm->currentLevel, 1);
        EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
    }
    StartAsHider();
    const float left = gm->TimeLeft;
    Run(1.0f);
    EXPECT_LT(gm->TimeLeft, left);
}

}  // namespace match_test

namespace match_test {

// A power-up bought before the match fires at its start: its widget drains over 15 s, and the
// pickups of its kind stay hidden while it runs.
TEST_F(MatchScene, MatchStartPowerUpRunsItsWidgetForFifteenSecondsAndHidesItsKind) {
    BuildAtLevel(1);
    engine::GameObject* pickupObject = scene->CreateGameObject("SpeedPickup", &gm->currentLevelObject->transform());
    auto* pickup = pickupObject->AddComponent<Collectables>();
    pickup->collectablesType = MyCollectables::powerups;
    pickup->currentPowerUp = PowerUps::speedbooster;
    gm->GiveReward(RewardsType::StartPowerUp);
    EXPECT_TRUE(Sent("Gameplay:Level1:StartPowerUpspeedbooster"));
    EXPECT_EQ(gm->startingPowerUp, PowerUps::speedbooster);
    ASSERT_TRUE(Press(made.ui->BtnSeek));
    gm->activePowerUps.emplace_back(pickup);
    ASSERT_TRUE(RunUntil([&] { return gm->isGameStarted; }, 10.0f));
    EXPECT_EQ(gm->startingPowerUp, PowerUps::none);
    engine::GameObject* widget = made.ui->powerUpsTimer[static_cast<size_t>(ToIndex(PowerUps::speedbooster))].get();
    auto* fill = widget->GetComponent<engine::Image>();
    ASSERT_TRUE(widget->activeSelf());
    EXPECT_FALSE(pickupObject->activeSelf());
    Run(7.5f);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.05f);
    EXPECT_TRUE(widget->activeSelf());
    Run(7.7f);
    EXPECT_FALSE(widget->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_TRUE(pickupObject->activeSelf());
}

}  // namespace match_test
