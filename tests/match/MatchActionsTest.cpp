// What the result-screen actions do to the saved progress, and the key of a lost match.
#include <limits>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSurface.h"
#include "level/Collectables.h"
#include "progression/DailyMission.h"
#include "level/KeyRewardHandler.h"
#include "match/MatchFixture.h"

namespace match_test {

class MatchActions : public MatchScene {
protected:
    void Win() {
        gm->StartCoroutine(gm->GameOver(0.5f, true));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    }
    void Lose() {
        gm->StartCoroutine(gm->GameOver(0.25f, false));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::ReviveScreen; }, 5.0f));
        ASSERT_TRUE(Press(made.ui->noThanks));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Fail; }, 5.0f));
    }
    KeyRewardHandler* LevelKey() {
        auto keys = gm->currentLevelObject->GetComponentsInChildren<KeyRewardHandler>(true);
        return keys.empty() ? nullptr : keys.front();
    }
    // The player's hider walks onto the level's key.
    void WalkOntoKey() {
        KeyRewardHandler* key = LevelKey();
        ASSERT_NE(key, nullptr) << "level without a key";
        ASSERT_TRUE(key->gameObject().activeSelf());
        gm->mainPlayer->transform().SetPosition(key->transform().position());
        ASSERT_TRUE(RunUntil([&] { return !key->gameObject().activeSelf(); }, 1.0f));
    }
    void TakeKey() {
        WalkOntoKey();
        ASSERT_TRUE(gm->keyTaken);
    }
};

TEST_F(MatchActions, NextLevelKeepsTheAdvanceAndSavesTheKey) {
    keys::LevelKey.Set(1);
    BuildAtLevel(1);
    StartAsHider();
    gm->keyTaken = true;
    gm->keyCount = 1;
    Win();
    EXPECT_EQ(keys::CurrentLevel.Get(), 2);
    ASSERT_TRUE(Press(made.ui->nextLevelBtn));
    Run(1.0f);
    EXPECT_EQ(keys::CurrentLevel.Get(), 2);
    EXPECT_EQ(keys::LevelKey.Get(), 0);
    EXPECT_EQ(keys::Keys.Get(), 1);
    EXPECT_FALSE(gm->keyTaken);
    // The level is rebuilt in the same scene, back on the menu.
    EXPECT_EQ(gm->currentLevel, 2);
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
    EXPECT_FALSE(gm->GameOverCheck);
    EXPECT_FALSE(gm->isGameStarted);
}

TEST_F(MatchActions, LevelCoinsCountUpOnTheResultScreenAndTheMultiplierStopsTheCount) {
    BuildAtLevel(1);
    StartAsHider();
    gm->collectablesScore = 1234;
    Win();
    // The count runs over 3.5 s from 0.
    EXPECT_NE(gm->levelCoins->text, "1,234");
    Run(gm->duration + 0.2f);
    EXPECT_EQ(gm->levelCoins->text, "1,234");
    EXPECT_EQ(keys::GameCoins.Get(), 1234);

    ASSERT_TRUE(Press(made.ui->nextLevelBtn));
    Run(1.0f);
    StartAsHider();
    gm->collectablesScore = 50;
    Win();
    Run(0.5f);
    gm->GiveReward(RewardsType::RewardMultiplier);
    EXPECT_EQ(gm->levelCoins->text, "50");
    Run(gm->duration);
    EXPECT_EQ(gm->levelCoins->text, "50");
    EXPECT_FALSE(gm->coinTween.IsActive());
}

// The caged pet offered in a match: freed by walking up to it, kept only by a win.
class MatchLockedPet : public MatchActions, public ::testing::WithParamInterface<bool> {};

TEST_P(MatchLockedPet, FreedPetFollowsThePlayerAndIsUnlockedOnlyByAWin) {
    const bool win = GetParam();
    BuildAtLevel(1);
    gm->enableCageInGamePlayTime = 0.5f;
    StartAsHider();
    EXPECT_FALSE(gm->lockedGamePlayPet.hasLockedPet);
    Run(0.6f);
    ASSERT_TRUE(gm->lockedGamePlayPet.hasLockedPet);
    const int index = gm->lockedGamePlayPet.index;
    engine::GameObject* pet = gm->lockedGamePlayPet.petPlayerGamePlay.get();
    ASSERT_NE(pet, nullptr);
    EXPECT_NE(pet->transform().Find("Cage"), nullptr);
    EXPECT_NE(keys::Pet.At(index).Get(), "Unlocked");

    // Just outside the reach nothing happens; at the pet it is freed.
    engine::Vector3 beside = pet->transform().position() + engine::Vector3(gm->petFreeRadius + 0.3f, 0.0f, 0.0f);
    gm->mainPlayer->transform().SetPosition(beside);
    Run(0.05f);
    EXPECT_FALSE(gm->isPetRewarded);
    gm->mainPlayer->transform().SetPosition(pet->transform().position());
    Run(0.05f);
    ASSERT_TRUE(gm->isPetRewarded);
    EXPECT_EQ(pet->transform().Find("Cage"), nullptr);
    const engine::Vector3 from = pet->transform().position();
    gm->mainPlayer->transform().SetPosition(from + engine::Vector3(4.0f, 0.0f, 0.0f));
    Run(1.0f);
    EXPECT_GT(glm::distance(pet->transform().position(), from), 2.0f);

    if (win) Win();
    else Lose();
    EXPECT_EQ(keys::Pet.At(index).Get() == "Unlocked", win);
    // The next level starts without an offer until its own cage time.
    ASSERT_TRUE(Press(win ? made.ui->nextLevelBtn : made.ui->restartBtn));
    Run(1.0f);
    EXPECT_FALSE(gm->lockedGamePlayPet.hasLockedPet);
    EXPECT_FALSE(gm->isPetRewarded);
}

INSTANTIATE_TEST_SUITE_P(WinOrLoss, MatchLockedPet, ::testing::Bool());

TEST_F(MatchActions, PlayAgainAfterAWinReplaysThatLevel) {
    BuildAtLevel(4);
    StartAsHider();
    Win();
    ASSERT_EQ(keys::CurrentLevel.Get(), 5);
    ASSERT_TRUE(Press(made.ui->playAgainBtn));
    Run(1.0f);
    EXPECT_EQ(keys::CurrentLevel.Get(), 4);
    EXPECT_EQ(gm->currentLevel, 4);
}

// The arena's navmesh is built once in the run: a restart, a replay and a rebuilt scene on that
// level load the kept tile, and the computer hiders still walk on it.
TEST_F(MatchActions, RestartReplayAndRebuiltSceneBuildNoNavmesh) {
    BuildAtLevel(3);
    const size_t built = engine::NavMeshCache::BuildCount();
    StartAsHider();
    Lose();
    ASSERT_TRUE(Press(made.ui->restartBtn));
    Run(1.0f);
    EXPECT_TRUE(gm->surface->hasData());
    StartAsHider();
    Win();
    ASSERT_TRUE(Press(made.ui->playAgainBtn));
    Run(1.0f);
    EXPECT_EQ(gm->currentLevel, 3);
    BuildAtLevel(3);
    EXPECT_EQ(engine::NavMeshCache::BuildCount(), built);
    ASSERT_TRUE(gm->surface->hasData());
    StartAsHider();
    Run(1.0f);
    int onMesh = 0;
    for (engine::NavMeshAgent* a : scene->FindObjectsOfType<engine::NavMeshAgent>()) onMesh += a->isOnNavMesh() ? 1 : 0;
    EXPECT_GT(onMesh, 0);
}

TEST_F(MatchActions, SkipLevelOnTheLastLevelWrapsToTheFirst) {
    keys::BossLevelCheck.Set(11);  // played as the normal level 11, not its boss
    BuildAtLevel(11);
    ASSERT_FALSE(gm->bossMode);
    StartAsHider();
    Lose();
    gm->SkipLevel();
    Run(1.0f);
    EXPECT_EQ(keys::CurrentLevel.Get(), 0);
    EXPECT_EQ(gm->currentLevel, 0);
}

TEST_F(MatchActions, ChickenOutDeclinesTheBossAndAsksForTheScene) {
    BuildAtLevel(5);
    ASSERT_TRUE(gm->bossMode);
    ASSERT_EQ(made.ui->currentPanel, Panel::BossLevel);
    ASSERT_TRUE(Press(made.ui->chickenOutBtn));
    EXPECT_EQ(keys::BossLevelCheck.Get(), 5);
    EXPECT_EQ(keys::CurrentBoss.Get(), 1);
    EXPECT_EQ(gm->sceneReloadRequests, 1);
    // The reloaded scene plays the normal level 5.
    Build();
    Run(0.6f);
    EXPECT_FALSE(gm->bossMode);
    EXPECT_EQ(gm->currentLevelObject->name, gm->LevelInfo[5].level->name + "(Clone)");
}

TEST_F(MatchActions, AKeyTakenInALostMatchIsNotKept) {
    BuildAtLevel(1);
    StartAsHider();
    TakeKey();
    EXPECT_EQ(gm->keyCount, 1);
    Lose();
    EXPECT_FALSE(gm->keyTaken);
    ASSERT_TRUE(Press(made.ui->restartBtn));
    Run(1.0f);
    // Win the replay without touching the key, and go on: the lost key must not come back.
    StartAsHider();
    Win();
    ASSERT_TRUE(Press(made.ui->nextLevelBtn));
    Run(1.0f);
    EXPECT_EQ(keys::Keys.Get(), 0);
    EXPECT_EQ(gm->keyCount, 0);
}

TEST_F(MatchActions, AKeyTakenInAWonMatchIsSavedByNextLevel) {
    BuildAtLevel(1);
    StartAsHider();
    TakeKey();
    Win();
    ASSERT_TRUE(Press(made.ui->nextLevelBtn));
    Run(1.0f);
    EXPECT_EQ(keys::Keys.Get(), 1);
}

TEST_F(MatchActions, AThirdKeyCountsAndAFourthDoesNot) {
    struct Case {
        int held;
        int after;
    };
    for (Case c : {Case{2, 3}, Case{3, 3}}) {
        SCOPED_TRACE(c.held);
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        keys::Keys.Set(c.held);
        BuildAtLevel(1);
        // Three keys open the chest panel at the set-up; closing it keeps the keys.
        if (c.held == 3) {
            ASSERT_EQ(made.ui->currentPanel, Panel::KeyRewardPanel);
            ASSERT_TRUE(Press(made.ui->closeKeyRewardPanel));
        }
        StartAsHider();
        WalkOntoKey();
        EXPECT_EQ(gm->keyCount, c.after);
        EXPECT_EQ(gm->keyTaken, c.after > c.held);
        KeyRewardHandler* key = LevelKey();
        ASSERT_NE(key, nullptr);
        EXPECT_FALSE(key->gameObject().activeSelf());
    }
}

}  // namespace match_test

namespace match_test {

// The end of a match stops its hiders after a delay; a quick Restart must not let that stop reach
// the hiders of the next match, where it would count them as caught.
TEST_F(MatchScene, MatchLeftoverHiderStopFromTheLastMatchSparesTheNextOne) {
    BuildAtLevel(2);
    StartAsSeeker();
    const int before = gm->totalObjectives;
    ASSERT_GT(before, 0);
    gm->StartCoroutine(gm->StopAllHiderNpc(0.2f));  // as left running by the previous match
    Run(0.5f);
    EXPECT_EQ(gm->totalObjectives, before);
    EXPECT_FALSE(gm->GameOverCheck);
}

}  // namespace match_test

namespace match_test {

// Saved counts near the int limit stay at the limit instead of wrapping round to the negative end.
TEST_F(MatchActions, CoinsTicketsAndMissionCountsStopAtTheLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    keys::GameCoins.Set(kMax - 7);
    keys::Tickets.Set(kMax);
    BuildAtLevel(1);
    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE(testing::Message() << "match " << match);
        StartAsHider();
        gm->collectablesScore = 130;
        Win();
        EXPECT_EQ(keys::GameCoins.Get(), kMax);
        EXPECT_EQ(gm->totalCoins, kMax);
        ASSERT_TRUE(Press(made.ui->nextLevelBtn));
        Run(1.0f);
    }
    gm->CheckTickets(1, "");
    EXPECT_EQ(keys::Tickets.Get(), kMax);
    gm->CheckCoins(-10, "");
    EXPECT_EQ(keys::GameCoins.Get(), kMax - 10) << "spending still works";

    DailyMission* missions = DailyMission::instance;
    ASSERT_NE(missions, nullptr);
    missions->TaskCompleted(MissionTypes::Levels, kMax);
    missions->TaskCompleted(MissionTypes::Levels, 5);
    EXPECT_EQ(missions->taskProgress[static_cast<size_t>(ToIndex(MissionTypes::Levels))], kMax);
}

}  // namespace match_test
