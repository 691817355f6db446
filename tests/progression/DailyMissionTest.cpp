// Daily missions on the real scene: counting, completing once, collecting, the skip advert, the
// big prize and the day's renewal.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "match/MatchFixture.h"
#include "progression/DailyMission.h"
#include "progression/DailyMissionUI.h"
#include "progression/DailyTimeTracker.h"
#include "progression/InventoryManager.h"
#include "runner/UiScript.h"

namespace {

using namespace match_test;

class Missions : public MatchScene {
protected:
    void BuildWithClock() {
        Build();
        // The clock is set before the first frame: the first day starts with the game.
        DailyTimeTracker::instance->clock = [this] { return now; };
        Run(0.6f);
        dm = DailyMission::instance;
        ASSERT_NE(dm, nullptr);
    }
    // Opens and closes the panel the way a player does: the first opening renews the day.
    void OpenPanel() {
        engine::Button* open = runner::UiScript::FindButton("DailyMissions");
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(open->Invoke());
        ASSERT_TRUE(dm->PanelOpen());
        Run(0.1f);
    }
    int Count(const std::string& event) const {
        const auto e = Events();
        return static_cast<int>(std::count(e.begin(), e.end(), event));
    }
    DailyMission* dm = nullptr;
    DailyTimeTracker::TimePoint now = DailyTimeTracker::ParseRoundTrip("2026-06-10T12:00:00Z").value();
};

TEST_F(Missions, ACounterPassingItsAmountCompletesTheMissionOnce) {
    BuildWithClock();
    OpenPanel();
    ASSERT_EQ(dm->currentMissions.size(), 3u);
    const Mission easy = dm->currentMissions[0];
    const std::string done =
        "DailyMission:" + std::string(NameOf(easy.missionType)) + std::to_string(easy.requiredAmount) + ":Completed";
    DailyMission::Report(easy.missionType, easy.requiredAmount - 1);
    EXPECT_FALSE(dm->currentMissions[0].completed);
    EXPECT_EQ(Count(done), 0);
    // One step past the amount, then more: complete once, one task counted.
    DailyMission::Report(easy.missionType, 2);
    DailyMission::Report(easy.missionType, 1);
    EXPECT_TRUE(dm->currentMissions[0].completed);
    EXPECT_EQ(Count(done), 1);
    EXPECT_EQ(dm->Progress(MissionTypes::tasks), 1);
    EXPECT_EQ(keys::DailyMissionKey(MissionTypes::tasks).Get(), 1);
    EXPECT_EQ(keys::DailyMissionKey(easy.missionType).Get(), easy.requiredAmount + 2);
    // The row offers the reward; the panel's next opening collects it.
    DailyMissionUI* row = dm->dailyMissionsUI[0].get();
    EXPECT_TRUE(row->rewardCollectBtn->IsInteractable());
    EXPECT_FALSE(row->rewardedSkipBtn->gameObject().activeSelf());
    EXPECT_TRUE(dm->RewardWaiting());
    const int coins = gm->totalCoins, tickets = gm->totalTickets;
    dm->HidePanel();
    OpenPanel();
    EXPECT_TRUE(dm->currentMissions[0].collected);
    EXPECT_FALSE(dm->RewardWaiting());
    EXPECT_TRUE(row->completedCheck->activeSelf());
    EXPECT_EQ(keys::MissionCollected.At(0).Get(), 1);
    EXPECT_EQ(keys::EasyMissions.At(keys::Easy.Get()).Get(), 1);
    if (easy.reward.unit == 1) EXPECT_EQ(gm->totalTickets, tickets + easy.reward.reward);
    else EXPECT_EQ(gm->totalCoins, coins + easy.reward.reward);
    // Collecting again pays nothing.
    dm->CollectReward(0);
    EXPECT_EQ(gm->totalCoins + gm->totalTickets, coins + tickets + easy.reward.reward);
}

TEST_F(Missions, TheSkipAdvertCompletesTheMissionAndCollectsIt) {
    BuildWithClock();
    OpenPanel();
    const Mission hard = dm->currentMissions[2];
    const int tickets = gm->totalTickets, coins = gm->totalCoins;
    ASSERT_TRUE(dm->dailyMissionsUI[2]->rewardedSkipBtn->Invoke());
    EXPECT_EQ(gm->rewardedSkipMission, 2);
    ASSERT_TRUE(RunUntil([&] { return dm->currentMissions[2].collected; }, 3.0f));
    EXPECT_TRUE(Sent("Rewards:EarnedReward:SkipDailyMission"));
    EXPECT_TRUE(Sent("DailyMission:Mission_2:RewardedCompleted"));
    EXPECT_EQ(dm->Progress(hard.missionType), hard.requiredAmount);
    if (hard.reward.unit == 1) EXPECT_EQ(gm->totalTickets, tickets + hard.reward.reward);
    else EXPECT_EQ(gm->totalCoins, coins + hard.reward.reward);
}

// All three collected: the big prize is offered once; with every character owned it pays only
// coins and tickets.
TEST_F(Missions, TheBigPrizeWithEveryCharacterOwnedPaysOnlyCoinsAndTickets) {
    BuildWithClock();
    InventoryManager::instance->UnlockAllCharacters();
    OpenPanel();
    for (int i = 0; i < 3; ++i) dm->RewardedTaskCompleted(i);
    Run(0.2f);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(dm->currentMissions[static_cast<size_t>(i)].collected) << i;
    ASSERT_TRUE(dm->bigRewardClaim->IsInteractable());
    const int coins = gm->totalCoins, tickets = gm->totalTickets;
    const int owned = InventoryManager::instance->unlockCharacters;
    ASSERT_TRUE(dm->bigRewardClaim->Invoke());
    EXPECT_EQ(gm->totalCoins, coins + 1000);
    EXPECT_EQ(gm->totalTickets, tickets + 3);
    EXPECT_EQ(InventoryManager::instance->unlockCharacters, owned);
    EXPECT_EQ(keys::BigRewardClaim.Get(), 1);
    EXPECT_FALSE(dm->bigRewardClaim->gameObject().activeSelf());
    EXPECT_TRUE(dm->bigPriceTick->activeSelf());
    dm->BigPriceClaim();
    EXPECT_EQ(gm->totalCoins, coins + 1000);
}

TEST_F(Missions, TheBigPrizeUnlocksTheFirstLockedCharacter) {
    BuildWithClock();
    OpenPanel();
    for (int i = 0; i < 3; ++i) dm->RewardedTaskCompleted(i);
    Run(0.2f);
    ASSERT_TRUE(dm->bigRewardClaim->Invoke());
    EXPECT_TRUE(InventoryManager::instance->IsCharacterOwned(1));
    EXPECT_EQ(keys::CharacterIndex.Get(), 1);
}

// A new day renews the missions and their counters; the pool is walked in order; the day's
// missions and counters come back after a scene rebuild.
TEST_F(Missions, ANewDayRenewsAndARebuildRestoresTheDay) {
    BuildWithClock();
    OpenPanel();
    const int easyIndex = keys::Easy.Get();
    const MissionTypes kind = dm->currentMissions[0].missionType;
    DailyMission::Report(kind, 1);
    EXPECT_EQ(dm->Progress(kind), 1);
    dm->HidePanel();

    Build();
    dm = DailyMission::instance;
    DailyTimeTracker::instance->clock = [this] { return now; };
    Run(0.1f);
    ASSERT_EQ(dm->currentMissions.size(), 3u);
    EXPECT_EQ(dm->currentMissions[0].missionType, kind);
    EXPECT_EQ(dm->Progress(kind), 1);
    OpenPanel();
    EXPECT_EQ(keys::Easy.Get(), easyIndex);  // same day: no renewal

    now += std::chrono::hours(36);
    Run(0.1f);  // the open panel's timer renews
    EXPECT_EQ(keys::Easy.Get(), easyIndex + 1);
    EXPECT_EQ(dm->Progress(kind), 0);
    EXPECT_NE(dm->textTimeDue->text, "00:00:00");
}

TEST_F(Missions, BadSavedMissionIndicesRenewToMissionsOfThePool) {
    keys::Easy.Set(2147483647);
    keys::Medium.Set(-9);
    keys::MissionHard.Set(5000);
    BuildWithClock();
    ASSERT_EQ(dm->currentMissions.size(), 3u);
    const auto& pools = Content().missions();
    const std::pair<keys::IntKey, size_t> tiers[] = {
        {keys::Easy, pools.easy.size()}, {keys::Medium, pools.medium.size()}, {keys::Hard, pools.hard.size()}};
    for (const auto& [key, size] : tiers) {
        EXPECT_GE(key.Get(), 0);
        EXPECT_LT(key.Get(), static_cast<int>(size));
    }
}

TEST_F(Missions, AnExhaustedPoolPicksTheFirstMissionNeverCollected) {
    keys::Easy.Set(static_cast<int>(Content().missions().easy.size()) - 1);
    keys::EasyMissions.At(0).Set(1);
    BuildWithClock();
    OpenPanel();
    EXPECT_EQ(keys::EasyComplete.Get(), 1);
    EXPECT_EQ(keys::Easy.Get(), 1);
    EXPECT_EQ(keys::MissionEasy.Get(), 1);
}

}  // namespace

namespace {

using namespace match_test;

// A new player's progress before the first look at the panel counts towards the first day.
TEST_F(Missions, TheFirstDayStartsWithTheGameAndTheFirstOpeningKeepsItsProgress) {
    BuildWithClock();
    EXPECT_TRUE(keys::LastOpenInstanceTime(0).Has());
    ASSERT_EQ(dm->currentMissions.size(), 3u);
    const MissionTypes kind = dm->currentMissions[1].missionType;
    DailyMission::Report(kind, 1);
    OpenPanel();
    EXPECT_EQ(dm->Progress(kind), 1);
    EXPECT_EQ(dm->currentMissions[1].missionType, kind);
}

// On the fourth level, after the first tutorial, the panel shows by itself once, a second after the
// menu opens; a later level does not show it again.
TEST_F(Missions, ThePanelShowsItselfOnceOnTheFourthLevel) {
    keys::Tutorial.Set(1);
    keys::CurrentLevel.Set(3);
    Build();
    DailyTimeTracker::instance->clock = [this] { return now; };
    dm = DailyMission::instance;
    Run(0.5f);
    EXPECT_FALSE(dm->PanelOpen());
    Run(0.7f);
    EXPECT_TRUE(dm->PanelOpen());
    EXPECT_EQ(keys::MissionFirstShow.Get(), 1);
    ASSERT_TRUE(Press(made.ui->closeDailyMission));
    EXPECT_FALSE(dm->PanelOpen());
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
    Build();
    DailyTimeTracker::instance->clock = [this] { return now; };
    Run(1.5f);
    EXPECT_FALSE(DailyMission::instance->PanelOpen());
}

}  // namespace
