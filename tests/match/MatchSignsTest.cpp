// What a player reads off a running match: the clock each arena starts with, the seeker's alert
// sign and the computer hiders' trail hints, over several matches on one scene.
#include "characters/ai/NpcController.h"
#include "engine/navigation/NavMeshAgent.h"
#include "match/MatchFixture.h"

namespace match_test {

class MatchSigns : public MatchScene {
protected:
    // Ends the match as a win unless it already ended, then takes the result screen's way on.
    void WinAndGoOn() {
        if (!gm->GameOverCheck) gm->StartCoroutine(gm->GameOver(0.5f, true));
        const auto result = [&] {
            const Panel p = made.ui->currentPanel;
            return p == Panel::Complete || p == Panel::ReviveScreen;
        };
        ASSERT_TRUE(RunUntil(result, 5.0f));
        if (made.ui->currentPanel == Panel::ReviveScreen) {
            ASSERT_TRUE(Press(made.ui->noThanks));
            ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Fail; }, 5.0f));
            ASSERT_TRUE(Press(made.ui->restartBtn));
        } else {
            ASSERT_TRUE(Press(made.ui->nextLevelBtn));
        }
        Run(1.0f);
        ASSERT_EQ(made.ui->currentPanel, Panel::MainMenu);
    }
};

// Each arena brings its own clock; the next level's replaces the last one's, and the clock's
// fill starts full.
TEST_F(MatchSigns, EveryLevelStartsWithTheClockOfItsArena) {
    BuildAtLevel(2);
    const auto& levels = Content().levels();
    ASSERT_GT(levels.size(), 4u);
    ASSERT_NE(levels[2].matchClock, levels[3].matchClock);
    EXPECT_FLOAT_EQ(gm->TimeLeft, levels[2].matchClock);
    EXPECT_FLOAT_EQ(gm->timerInitValue, levels[2].matchClock);
    StartAsHider();
    Run(2.0f);
    EXPECT_LT(gm->TimeLeft, levels[2].matchClock);
    gm->StartCoroutine(gm->GameOver(0.5f, true));
    WinAndGoOn();
    EXPECT_EQ(gm->currentLevel, 3);
    EXPECT_FLOAT_EQ(gm->TimeLeft, levels[3].matchClock);
    EXPECT_FLOAT_EQ(gm->timerInitValue, levels[3].matchClock);
}

TEST_F(MatchSigns, TheBonusAndBossArenasKeepTheirOwnClocks) {
    BuildAtLevel(7);  // the eighth level: bonus first
    EXPECT_FLOAT_EQ(gm->TimeLeft, Content().bonus().matchClock);
    keys::CurrentLevel.Set(5);  // the sixth level: the boss
    Build();
    Run(0.6f);
    ASSERT_TRUE(gm->bossMode);
    EXPECT_FLOAT_EQ(gm->TimeLeft, Content().boss().matchClock);
}

// The sign over the seeker shows exactly while it runs at its alert speed, in every match.
TEST_F(MatchSigns, TheAlertSignShowsExactlyWhileTheSeekerRunsFaster) {
    BuildAtLevel(1);
    NpcController* seeker = made.seeker;
    ASSERT_TRUE(seeker->Alert);
    for (int match = 0; match < 2; ++match) {
        StartAsHider();
        int alerted = 0;
        for (int f = 0; f < 60 * 20 && !gm->GameOverCheck; ++f) {
            scene->Step(kFrame);
            if (!seeker->gameObject().activeInHierarchy() || seeker->isBusted) continue;
            const bool fast = seeker->navMesh->speed == seeker->movingSpeed * NpcController::kAlertSpeedFactor;
            ASSERT_EQ(seeker->Alert->activeSelf(), fast) << "match " << match << " frame " << f;
            alerted += fast ? 1 : 0;
        }
        EXPECT_GT(alerted, 0) << "the seeker never came near a hider in match " << match;
        WinAndGoOn();
        EXPECT_FALSE(seeker->Alert->activeSelf());
    }
}

// A computer hider hints where it runs: its trail copy lights up now and then while it is free.
TEST_F(MatchSigns, AComputerHidersHintAppearsOnItsTrail) {
    BuildAtLevel(1);
    for (int match = 0; match < 2; ++match) {
        StartAsSeeker();
        std::vector<bool> hinted(made.hiders.size(), false);
        for (size_t i = 0; i < made.hiders.size(); ++i) {
            NpcController* h = made.hiders[i];
            ASSERT_TRUE(h->hintParticle) << h->gameObject().name;
            EXPECT_EQ(h->hintParticle->transform().parent(), &h->transform());
            EXPECT_EQ(h->hintParticle->name.rfind("Trail", 0), 0u);
        }
        for (int f = 0; f < 60 * 6; ++f) {
            scene->Step(kFrame);
            for (size_t i = 0; i < made.hiders.size(); ++i)
                if (made.hiders[i]->hintParticle->activeInHierarchy()) hinted[i] = true;
        }
        for (size_t i = 0; i < hinted.size(); ++i)
            EXPECT_TRUE(hinted[i] || made.hiders[i]->isBusted) << "hider " << i << " in match " << match;
        WinAndGoOn();
    }
}

}  // namespace match_test
