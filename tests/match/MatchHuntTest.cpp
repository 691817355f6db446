// The hunt over several matches in a row on one scene: the seekers' cones keep sighting after every
// reset, never sight their own seeker, a cone catch is the whole catch (cage, rescue, the seeker's
// pause) and no catch state outlives its match.
#include <vector>

#include "characters/BasicMovementController.h"
#include "characters/HiderController.h"
#include "characters/RadarHandler.h"
#include "characters/SeekerController.h"
#include "characters/ai/SeekerFOV.h"
#include "engine/navigation/NavMeshAgent.h"
#include "match/MatchFixture.h"
#include "shared/GameLayers.h"

namespace match_test {

class MatchHunt : public MatchScene {
protected:
    struct Catch {
        MovementController* catcher;
        MovementController* hider;
        MovementController::CatchBy by;
    };

    void SetUp() override {
        MatchScene::SetUp();
        listener_ = MovementController::HiderCaught().AddListener(
            [this](MovementController& catcher, MovementController& hider, MovementController::CatchBy by) {
                catches.push_back({&catcher, &hider, by});
            });
    }
    void TearDown() override {
        MovementController::HiderCaught().RemoveListener(listener_);
        MatchScene::TearDown();
    }

    NpcController* Seeker() { return gm->npcSeeker ? gm->npcSeeker->GetComponent<NpcController>() : nullptr; }
    MovementController* PlayerSeeker() { return made.seekerBody->GetComponent<MovementController>(); }

    // A computer hider of this match that is free and playing.
    NpcController* FreeHider() {
        for (auto& mc : gm->levelObjectives)
            if (auto* npc = dynamic_cast<NpcController*>(mc.get());
                npc && npc->gameObject().activeInHierarchy() && npc->CheckPlayerAlive())
                return npc;
        return nullptr;
    }

    // The player's hider out of the seeker's sight, so that the match runs on while we watch.
    void HidePlayer() { made.hiderBody->SetLayer(hideseek::layers::Invisible); }

    // Keeps `hider` (its agent off, so it stays where it is put) `distance` metres in front of
    // `seeker` until something catches it; false when nothing did within `limit` seconds.
    bool HoldInFront(MovementController& seeker, NpcController& hider, float distance, float limit = 3.0f) {
        if (hider.navMesh) hider.navMesh->SetEnabled(false);
        return RunUntil(
            [&] {
                if (!hider.CheckPlayerAlive()) return true;
                hider.transform().SetPosition(seeker.transform().position() + seeker.transform().forward() * distance);
                return false;
            },
            limit);
    }

    void EndMatch(bool won) {
        gm->StartCoroutine(gm->GameOver(0.25f, won));
        if (won) {
            ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
            ASSERT_TRUE(Press(made.ui->nextLevelBtn));
        } else {
            ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::ReviveScreen; }, 5.0f));
            ASSERT_TRUE(Press(made.ui->noThanks));
            ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Fail; }, 5.0f));
            ASSERT_TRUE(Press(made.ui->restartBtn));
        }
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::MainMenu && !gm->GameOverCheck; }, 5.0f));
    }

    // A cone catch of `hider` by `seeker` is the whole catch: counted, caged, the seeker's catch
    // played out and over.
    void ExpectConeCatch(MovementController& seeker, NpcController& hider, int match) {
        ASSERT_FALSE(catches.empty()) << "match " << match;
        EXPECT_EQ(catches.back().catcher, &seeker) << "match " << match;
        EXPECT_EQ(catches.back().hider, &hider) << "match " << match;
        EXPECT_EQ(catches.back().by, MovementController::CatchBy::Cone) << "match " << match;
        EXPECT_TRUE(seeker.isCatching) << "match " << match;
        ASSERT_TRUE(RunUntil([&] { return hider.bustedCage && hider.bustedCage->activeSelf(); }, 2.0f))
            << "match " << match << ": the caught hider stands in its cage";
        ASSERT_TRUE(RunUntil([&] { return !seeker.isCatching; }, 3.0f)) << "match " << match << ": the catch ends";
    }

    // The flag of the loaded level is read when the level loads: load it again.
    void EndMatchBeforeItStarts() {
        gm->NextLevelModifyFunction();
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::MainMenu; }, 5.0f));
    }

    std::vector<Catch> catches;

private:
    engine::ListenerId listener_ = 0;
};

TEST_F(MatchHunt, TheComputerSeekersConeCatchesInEveryMatch) {
    BuildAtLevel(1);
    for (int match = 1; match <= 3; ++match) {
        StartAsHider();
        HidePlayer();
        NpcController* seeker = Seeker();
        ASSERT_NE(seeker, nullptr);
        if (RadarHandler* radar = seeker->Radar()) radar->isStop = true;  // only the cone may catch
        NpcController* hider = FreeHider();
        ASSERT_NE(hider, nullptr);
        if (match > 1) {
            EXPECT_EQ(seeker->gameObject().layer(), hideseek::layers::Victim)
                << "after a reset the seeker stands on the hiders' layer, in reach of its own cone";
        }
        const size_t before = catches.size();
        ASSERT_TRUE(HoldInFront(*seeker, *hider, 2.2f)) << "match " << match << ": the cone never caught";
        ASSERT_EQ(catches.size(), before + 1);
        EXPECT_TRUE(seeker->isBusted) << "match " << match << ": the seeker pauses for its catch";
        ExpectConeCatch(*seeker, *hider, match);
        EXPECT_FALSE(seeker->isBusted) << "match " << match << ": and hunts on afterwards";
        EXPECT_TRUE(seeker->startedMoving);
        EndMatch(match % 2 == 0);
    }
}

TEST_F(MatchHunt, AConeCatchCanBeFreedByATeamMate) {
    BuildAtLevel(1);
    StartAsHider();
    HidePlayer();
    NpcController* seeker = Seeker();
    if (RadarHandler* radar = seeker->Radar()) radar->isStop = true;
    NpcController* hider = FreeHider();
    ASSERT_TRUE(HoldInFront(*seeker, *hider, 2.2f));
    ExpectConeCatch(*seeker, *hider, 1);
    const int free = gm->totalObjectives;
    // The seeker walks off; the player's hider walks into the cage.
    seeker->gameObject().SetActive(false);
    made.hiderBody->SetLayer(hideseek::layers::Victim);
    made.hiderBody->transform().SetPosition(hider->bustedCage->transform().position());
    ASSERT_TRUE(RunUntil([&] { return hider->CheckPlayerAlive(); }, 2.0f)) << "the cone's catch stays caged";
    EXPECT_EQ(gm->totalObjectives, free + 1);
    EXPECT_FALSE(hider->bustedCage->activeSelf());
}

TEST_F(MatchHunt, ThePlayersSeekerConeCatchesInEveryMatch) {
    BuildAtLevel(2);
    for (int match = 1; match <= 2; ++match) {
        StartAsSeeker();
        MovementController* seeker = PlayerSeeker();
        if (RadarHandler* radar = seeker->Radar()) radar->isStop = true;
        NpcController* hider = FreeHider();
        ASSERT_NE(hider, nullptr);
        const int free = gm->totalObjectives;
        ASSERT_TRUE(HoldInFront(*seeker, *hider, 2.2f)) << "match " << match << ": the cone never caught";
        EXPECT_EQ(gm->totalObjectives, free - 1);
        ExpectConeCatch(*seeker, *hider, match);
        EXPECT_TRUE(seeker->Locomotion()->CanControl) << "match " << match << ": control comes back after the catch";
        EndMatch(false);
    }
}

TEST_F(MatchHunt, ACatchCutShortByTheEndOfAMatchLeavesNoTrace) {
    BuildAtLevel(1);
    StartAsHider();
    HidePlayer();
    NpcController* seeker = Seeker();
    NpcController* hider = FreeHider();
    ASSERT_TRUE(HoldInFront(*seeker, *hider, 2.2f));
    ASSERT_TRUE(seeker->isCatching);
    // Lost at once: the end of this catch comes after the match is over and is ignored.
    EndMatch(false);

    StartAsHider();
    HidePlayer();
    seeker = Seeker();
    EXPECT_FALSE(seeker->isCatching);
    EXPECT_FALSE(seeker->catchingTarget);
    seeker->GetComponent<SeekerFOV>()->FOVCheck = false;  // only the radar may catch
    NpcController* next = FreeHider();
    ASSERT_NE(next, nullptr);
    const size_t before = catches.size();
    ASSERT_TRUE(HoldInFront(*seeker, *next, 0.5f)) << "the radar refused every catch";
    ASSERT_EQ(catches.size(), before + 1);
    EXPECT_EQ(catches.back().by, MovementController::CatchBy::Radar);
    ASSERT_TRUE(RunUntil([&] { return next->bustedCage && next->bustedCage->activeSelf(); }, 2.0f));
}

TEST_F(MatchHunt, NobodyIsCaughtDuringTheCountdownOrAfterTheEnd) {
    BuildAtLevel(1);
    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE(testing::Message() << "match " << match);
        ASSERT_TRUE(Press(made.ui->BtnHide));
        ASSERT_TRUE(RunUntil([&] { return made.hud->waitingForTouch; }, 5.0f));
        made.hud->Touch();
        NpcController* seeker = nullptr;
        ASSERT_TRUE(RunUntil([&] { return (seeker = Seeker()) && seeker->gameObject().activeInHierarchy(); }, 5.0f));
        ASSERT_FALSE(gm->isGameStarted) << "the countdown runs with the seeker in the arena";
        NpcController* hider = made.hiders[0];
        const size_t before = catches.size();
        EXPECT_FALSE(HoldInFront(*seeker, *hider, 2.2f, 1.0f)) << "caught before the match started";
        ASSERT_TRUE(RunUntil([&] { return gm->isGameStarted; }, 10.0f));
        HidePlayer();
        ASSERT_TRUE(HoldInFront(*seeker, *hider, 2.2f)) << "the match runs: the cone catches";
        EXPECT_EQ(catches.size(), before + 1);

        gm->StartCoroutine(gm->GameOver(0.25f, true));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
        NpcController* late = FreeHider();
        if (late) {
            late->gameObject().SetActive(true);
            EXPECT_FALSE(seeker->CanCatch(*late)) << "the match is over";
        }
        ASSERT_TRUE(Press(made.ui->nextLevelBtn));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::MainMenu && !gm->GameOverCheck; }, 5.0f));
    }
}

// A level in hard mode sends its computer seeker straight at the player's hider, in every match
// on that level; the next level without it hunts as usual.
TEST_F(MatchHunt, AHardModeLevelChasesThePlayersHiderInEveryMatch) {
    for (const auto& arena : Content().levels()) EXPECT_FALSE(arena.hardMode) << arena.name << ": shipped levels hunt as usual";
    BuildAtLevel(1);
    ASSERT_GT(gm->LevelInfo.size(), 2u);
    gm->LevelInfo[1].hardMode = true;  // as the level's content would set it
    EndMatchBeforeItStarts();
    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE(testing::Message() << "match " << match);
        StartAsHider();
        NpcController* seeker = Seeker();
        EXPECT_TRUE(seeker->hardMode);
        // The player's hider is the nearest, behind the seeker's back: the chase is on.
        made.hiderBody->transform().SetPosition(seeker->transform().position() - seeker->transform().forward() * 2.5f);
        ASSERT_TRUE(RunUntil([&] { return seeker->playerTarget.get() == made.hiderBody; }, 2.0f));
        EXPECT_FALSE(seeker->assigningTarget) << "the chase runs";
        const float from = engine::Vec3::Distance(seeker->transform().position(), made.hiderBody->transform().position());
        Run(1.0f);
        const float to = engine::Vec3::Distance(seeker->transform().position(), made.hiderBody->transform().position());
        EXPECT_LT(to, from - 1.0f) << "the seeker closes in on the player's hider";
        EndMatch(false);
    }
    // Won on level 1: level 2 hunts as usual.
    StartAsHider();
    EndMatch(true);
    EXPECT_EQ(gm->currentLevel, 2);
    StartAsHider();
    NpcController* seeker = Seeker();
    EXPECT_FALSE(seeker->hardMode);
    made.hiderBody->transform().SetPosition(seeker->transform().position() - seeker->transform().forward() * 2.5f);
    Run(1.0f);
    EXPECT_FALSE(seeker->playerTarget);
}

}  // namespace match_test
