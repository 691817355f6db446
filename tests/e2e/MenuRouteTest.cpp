// The headless route through the progression screens: chests opened while keys last, finished
// missions collected, the cheapest affordable character bought after a win and played next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "progression/DailyMission.h"
#include "progression/DailyTimeTracker.h"
#include "runner/GameSession.h"
#include "runner/HeadlessRunner.h"
#include "runner/RoutePlayer.h"
#include "services/AnalyticsAdsManager.h"
#include "services/MemoryAnalytics.h"
#include "shared/PrefKeys.h"

namespace {

using namespace hideseek;

const content::ContentLibrary& Content() {
    static const content::ContentLibrary library = content::ContentLibrary::Load();
    return library;
}

int Count(const runner::MatchReport& r, const std::string& prefix) {
    return static_cast<int>(std::count_if(r.events.begin(), r.events.end(),
                                          [&](const std::string& e) { return e.starts_with(prefix); }));
}

TEST(MenuRoute, ChestsMissionsAndTheShopAreGoneThroughBetweenMatches) {
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    ASSERT_TRUE(Content().ok());
    keys::Keys.Set(3);
    keys::GameCoins.Set(1000);
    // Today began a moment ago with the first easy mission ("win 2 levels") one win short.
    keys::LastOpenInstanceTime(0).Set(DailyTimeTracker::FormatRoundTrip(DailyTimeTracker::Clock::now()));
    for (MissionTypes kind : AllValues<MissionTypes>()) keys::DailyMissionKey(kind).Set(0);
    keys::MissionEasy.Set(0);
    keys::MissionMedium.Set(0);
    keys::MissionHard.Set(0);
    ASSERT_EQ(Content().missions().easy[0].type, MissionTypes::Levels);
    keys::DailyMissionKey(MissionTypes::Levels).Set(Content().missions().easy[0].requiredAmount - 1);

    runner::RunnerOptions options;
    options.matches = 3;
    options.seed = 3;
    options.role = runner::PlayRole::seeker;
    const auto result = runner::HeadlessRunner::Run(options, Content());
    engine::Time::SetTimeScale(1.0f);
    ASSERT_EQ(result.status, runner::kRunOk) << result.error;
    ASSERT_EQ(result.matches.size(), 3u);
    const auto& first = result.matches[0];
    // The privacy question is answered once, before anything else, and never asked again.
    EXPECT_EQ(Count(first, "GDPR:Clicked:OnClickAgreeButton"), 1);
    EXPECT_EQ(Count(result.matches[1], "GDPR:") + Count(result.matches[2], "GDPR:"), 0);
    EXPECT_EQ(Count(first, "MainMenu:PopUps:ShowChestReward"), 1);
    EXPECT_EQ(Count(first, "ChestReward:RewardCollected:"), 3);
    // The match after the first win: the finished mission is collected and the character bought.
    size_t won = 0;
    while (won < 2 && result.matches[won].outcome != "complete") ++won;
    ASSERT_LT(won, 2u) << "the seeker should win one of the first two matches";
    const auto& before = result.matches[won];
    const auto& after = result.matches[won + 1];
    EXPECT_EQ(Count(before, "DailyMission:Levels"), 1);
    EXPECT_EQ(Count(after, "DailyMission:Mission0:Collected"), 1);
    // The cheapest character sold for coins that was still locked is chosen and worn.
    EXPECT_NE(after.character, before.character);
    EXPECT_TRUE(keys::IsUnlocked(keys::Character, after.character));
    EXPECT_EQ(Count(after, "Characters:Character" + std::to_string(after.character) + ":Selected"), 1);
}

// A mission can finish while the missions panel is open (here a coins mission, as a coin is
// picked up behind it); that one is collected with its row's button as a player would, and the
// route goes on to the match instead of waiting on the open panel for good.
TEST(MenuRoute, AMissionFinishedWhileTheMissionsPanelIsOpenIsCollectedAndPlayGoesOn) {
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    ASSERT_TRUE(Content().ok());
    // Today: "win 2 levels" one win short, and a coins mission not begun.
    keys::LastOpenInstanceTime(0).Set(DailyTimeTracker::FormatRoundTrip(DailyTimeTracker::Clock::now()));
    for (MissionTypes kind : AllValues<MissionTypes>()) keys::DailyMissionKey(kind).Set(0);
    const auto& missions = Content().missions();
    ASSERT_EQ(missions.easy[0].type, MissionTypes::Levels);
    ASSERT_EQ(missions.medium[1].type, MissionTypes::Coins);
    keys::MissionEasy.Set(0);
    keys::MissionMedium.Set(1);
    keys::MissionHard.Set(0);
    keys::DailyMissionKey(MissionTypes::Levels).Set(missions.easy[0].requiredAmount - 1);

    runner::RunnerOptions options;
    options.matches = 3;
    options.seed = 3;
    options.role = runner::PlayRole::seeker;
    engine::Time::Reset();
    engine::Random::InitState(options.seed);
    ServicesOptions services;
    services.seed = options.seed;
    {
        runner::GameSession session(Content(), services);
        runner::RoutePlayer player(session, options);
        bool finishedWhileOpen = false;
        while (player.Frame(options.step) == runner::RoutePlayer::State::Playing) {
            DailyMission* daily = DailyMission::instance;
            if (finishedWhileOpen || !daily || !daily->PanelOpen()) continue;
            ASSERT_LT(keys::DailyMissionKey(MissionTypes::Coins).Get(), missions.medium[1].requiredAmount)
                << "the coins mission finished before the panel opened";
            DailyMission::Report(MissionTypes::Coins, missions.medium[1].requiredAmount);
            finishedWhileOpen = true;
        }
        engine::Time::SetTimeScale(1.0f);
        ASSERT_TRUE(finishedWhileOpen) << "the missions panel never opened: the seeker won none of the matches";
        ASSERT_EQ(player.state(), runner::RoutePlayer::State::Finished) << player.error();
        ASSERT_EQ(player.matches().size(), 3u);
        int collected0 = 0, collected1 = 0;
        for (const auto& match : player.matches()) {
            collected0 += Count(match, "DailyMission:Mission0:Collected");
            collected1 += Count(match, "DailyMission:Mission1:Collected");
        }
        EXPECT_EQ(collected0, 1);
        EXPECT_EQ(collected1, 1);
    }
    EXPECT_EQ(keys::MissionCollected.At(1).Get(), 1) << "the coins mission's reward is saved as collected";
}

// Hours of play keep nothing per match: a player that hands each report on keeps none, and the
// services keep only their newest events (here 16, fewer than a match sends, more than a frame),
// while every match's line still holds exactly the events of a run that keeps them all.
TEST(MenuRoute, ALongRunKeepsOnlyTheNewestEventsAndEveryLineStillHoldsItsOwn) {
    ASSERT_TRUE(Content().ok());
    runner::RunnerOptions options;
    options.matches = 3;
    options.seed = 5;
    options.role = runner::PlayRole::seeker;
    struct Run {
        std::vector<runner::MatchReport> handed;
        uint64_t sent = 0;
    };
    auto play = [&](size_t kept, Run& run) {
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        engine::Time::Reset();
        engine::Random::InitState(options.seed);
        ServicesOptions services;
        services.seed = options.seed;
        runner::GameSession session(Content(), services);
        AnalyticsAdsManager& analytics = *session.services().analytics;
        auto& recorded = dynamic_cast<MemoryAnalytics&>(session.services().analyticsBackend());
        analytics.keptEvents = recorded.kept = kept;
        runner::RoutePlayer player(session, options, [&](const runner::MatchReport& r) { run.handed.push_back(r); });
        while (player.Frame(options.step) == runner::RoutePlayer::State::Playing) {
            ASSERT_LE(analytics.sentEvents.size(), kept);
            ASSERT_LE(analytics.resourceEvents.size(), kept);
            ASSERT_LE(recorded.events.size(), kept);
        }
        engine::Time::SetTimeScale(1.0f);
        ASSERT_EQ(player.state(), runner::RoutePlayer::State::Finished) << player.error();
        EXPECT_TRUE(player.matches().empty());
        run.sent = analytics.sentCount;
        if (kept < AnalyticsAdsManager::kKeptEvents) {
            EXPECT_GT(run.sent, kept) << "the cap was never reached";
        }
    };
    Run all, newest;
    play(AnalyticsAdsManager::kKeptEvents, all);
    play(16, newest);
    EXPECT_EQ(newest.sent, all.sent);
    ASSERT_EQ(all.handed.size(), 3u);
    ASSERT_EQ(newest.handed.size(), all.handed.size());
    for (size_t i = 0; i < all.handed.size(); ++i) {
        EXPECT_FALSE(all.handed[i].events.empty());
        EXPECT_EQ(newest.handed[i].ToJson(), all.handed[i].ToJson()) << "match " << i + 1;
    }
}

}  // namespace
