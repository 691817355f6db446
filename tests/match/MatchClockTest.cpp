// The match clock, the catches and how a match ends.
#include "characters/RadarHandler.h"
#include "characters/ai/SeekerFOV.h"
#include "engine/ui/Text.h"
#include "match/MatchFixture.h"

namespace match_test {

struct TimerCase {
    float secondsLeft;
    const char* shown;
};

class MatchTimerText : public MatchScene, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(MatchTimerText, ShowsTheSecondStillRunning) {
    BuildAtLevel(0);
    gm->UpdateTimer(GetParam().secondsLeft);
    EXPECT_EQ(gm->TimerTxt->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Clock, MatchTimerText,
                         ::testing::Values(TimerCase{9.2f, "00:10"}, TimerCase{9.0f, "00:10"}, TimerCase{8.99f, "00:09"},
                                           TimerCase{0.0f, "00:01"}, TimerCase{58.9f, "00:59"},
                                           TimerCase{59.0f, "01:00"}, TimerCase{125.5f, "02:06"}));

// A seeker match where the player's own catching is switched off, so only the test catches.
class MatchSeekerOutcome : public MatchScene {
protected:
    void StartBlindSeeker(int level, int threshold) {
        BuildAtLevel(level);
        for (auto& d : gm->LevelInfo) d.levelThreshold = threshold;
        StartAsSeeker();
        MovementController* player = gm->PlayerCharacter();
        ASSERT_NE(player, nullptr);
        if (RadarHandler* radar = player->Radar()) radar->isStop = true;
        if (auto* fov = player->GetComponent<SeekerFOV>()) fov->targetMask = 0;
        if (made.seeker)
            if (auto* fov = made.seeker->GetComponent<SeekerFOV>()) fov->targetMask = 0;
    }

    // What the vision cone does to a sighted hider.
    void Catch(int count) {
        int caught = 0;
        for (NpcController* hider : made.hiders) {
            if (caught == count) break;
            if (!hider->gameObject().activeInHierarchy() || !hider->CheckPlayerAlive()) continue;
            hider->StopAgent();
            ++caught;
        }
        ASSERT_EQ(caught, count);
    }
};

TEST_F(MatchSeekerOutcome, ThresholdOneWinsWithOneHiderFreeAndLosesWithTwo) {
    struct Case {
        int caught;
        bool wins;
    };
    for (Case c : {Case{4, true}, Case{3, false}}) {
        SCOPED_TRACE(c.caught);
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        StartBlindSeeker(4, 1);
        Catch(c.caught);
        ASSERT_EQ(gm->totalObjectives, 5 - c.caught);
        ASSERT_TRUE(RunUntil([&] { return gm->GameOverCheck; }, 40.0f));
        Run(1.0f);
        EXPECT_EQ(Sent("Gameplay:Level4:Completed"), c.wins);
        EXPECT_EQ(Sent("Gameplay:Level4:Failed"), !c.wins);
        EXPECT_EQ(keys::CurrentLevel.Get(), c.wins ? 5 : 4);
    }
}

TEST_F(MatchSeekerOutcome, TheLastHiderCaughtWinsOneSecondLater) {
    StartBlindSeeker(4, 1);
    Run(2.0f);
    Catch(5);
    EXPECT_TRUE(gm->GameOverCheck);
    const float left = gm->TimeLeft;
    Run(0.95f);
    EXPECT_FALSE(Sent("Gameplay:Level4:Completed"));
    Run(0.1f);
    EXPECT_TRUE(Sent("Gameplay:Level4:Completed"));
    EXPECT_FALSE(Sent("Gameplay:Level4:Failed"));
    // The clock stopped with the catch, well before it ran out.
    EXPECT_FLOAT_EQ(gm->TimeLeft, left);
    EXPECT_GT(left, 10.0f);
}

TEST_F(MatchSeekerOutcome, AfterAllLevelsATimeOutStillEndsOnThePlayedDescription) {
    // "CurrentLevel" runs past the table once every level is done; the level shown is random.
    keys::AllLevelsCompleted.Set(1);
    StartBlindSeeker(12, 1);
    ASSERT_GE(gm->currentLevel, static_cast<int>(gm->LevelInfo.size()));
    // Description 0, the fall-back for an index outside the table, must not be the one played,
    // or the test could not tell the two apart.
    ASSERT_NE(gm->randomLevel, 0);
    gm->LevelInfo[static_cast<size_t>(gm->randomLevel)].levelThreshold = 4;
    Catch(1);
    ASSERT_TRUE(RunUntil([&] { return gm->GameOverCheck; }, 40.0f));
    Run(1.0f);
    EXPECT_TRUE(Sent("Gameplay:Level12:Completed"));
}

TEST_F(MatchScene, MatchAHiderWinsWhenTheClockRunsOutUncaught) {
    BuildAtLevel(1);
    StartAsHider();
    // Nobody hunts: the computer seeker stands still for this match.
    if (made.seeker) made.seeker->gameObject().SetActive(false);
    ASSERT_TRUE(RunUntil([&] { return gm->GameOverCheck; }, 40.0f));
    EXPECT_FLOAT_EQ(gm->TimeLeft, 0.0f);
    Run(1.0f);
    EXPECT_TRUE(Sent("Gameplay:Level1:Completed"));
    EXPECT_EQ(keys::CurrentLevel.Get(), 2);
}

TEST_F(MatchScene, MatchASecondStartGameChangesNothing) {
    BuildAtLevel(1);
    StartAsSeeker();
    Run(1.0f);
    const float left = gm->TimeLeft;
    const size_t events = Events().size();
    gm->StartGame();
    EXPECT_EQ(Events().size(), events);
    EXPECT_FLOAT_EQ(gm->TimeLeft, left);
    EXPECT_TRUE(gm->TimerOn);
}

TEST_F(MatchScene, MatchASecondGameOverIsIgnored) {
    BuildAtLevel(1);
    StartAsSeeker();
    gm->StartCoroutine(gm->GameOver(0.5f, true));
    gm->StartCoroutine(gm->GameOver(0.25f, false));
    Run(1.0f);
    EXPECT_TRUE(Sent("Gameplay:Level1:Completed"));
    EXPECT_FALSE(Sent("Gameplay:Level1:Failed"));
    EXPECT_EQ(keys::CurrentLevel.Get(), 2);
}

TEST_F(MatchScene, MatchColourAndCountdownCuesComeOncePerMatch) {
    BuildAtLevel(1);
    StartAsSeeker();
    gm->TimeLeft = 10.5f;
    Run(0.2f);  // 10.1 s left
    EXPECT_FALSE(gm->shownColorAlert);
    Run(0.1f);  // 9.9 s left
    EXPECT_TRUE(gm->shownColorAlert);
    EXPECT_EQ(gm->TimerTxt->color, (engine::Vector4{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(gm->playedCountDown);
    Run(2.6f);  // 4.7 s left
    EXPECT_TRUE(gm->playedCountDown);
}

}  // namespace match_test
