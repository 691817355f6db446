// Rewarded requests, the interstitial stand-in, pacing, unit choice, back-off and app-open rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "services/ServicesSceneFixture.h"
#include "shared/PrefKeys.h"

namespace services_test {
namespace {

using hideseek::RewardsType;

// Steps a scene on simulated time against a simulated ad network and checks when adverts are
// requested, shown and paid for. A test sets how the network fills its units, asks the ads manager
// to load or show, runs frames so that the answers arrive, then reads the manager's counters and
// the analytics events it sent. Two clocks matter: game time stands still under a full-screen
// advert, while real time goes on and measures the retry gaps. Fill has to be set before the load
// it is meant to affect.
void SetRewardedUnits(hideseek::Services& s, const hideseek::content::AdFormatSimulation& sim) {
    auto& net = dynamic_cast<hideseek::SimulatedAdNetwork&>(s.adNetwork());
    const auto& a = TestContent().ads();
    for (const std::string* unit : {&a.RewardedId, &a.NewRewardedId, &a.RewardedTestId}) net.SetUnit(*unit, sim);
}

using AdsRewarded = ServicesScene;

TEST_F(AdsRewarded, ATicketPaysWithoutAnAdvertExceptForSkippingADailyMission) {
    Run(0.2f);
    ASSERT_TRUE(ads->IsRewardedAdAvailable());
    // Two tickets, so that one is left after the first reward. The skip below then takes an advert
    // although a ticket could have paid.
    gm->totalTickets = 2;
    ads->ShowRewardedAd(RewardsType::UpdateCharacterRadCount, "Test");
    Run(kFrame * 2);
    EXPECT_EQ(Count("Rewards:EarnedReward:UpdateCharacterRadCount"), 1);
    EXPECT_EQ(gm->totalTickets, 1);
    EXPECT_EQ(ads->rewardedShown, 0);
    EXPECT_EQ(Count("Mediation:rAd:ShowCall"), 0);
    ASSERT_FALSE(analytics->resourceEvents.empty());
    EXPECT_EQ(analytics->resourceEvents.back().itemId, "RewardedAd");
    // The ticket is spent, not earned, so its resource event is not a source.
    EXPECT_FALSE(analytics->resourceEvents.back().source);

    // Skipping a daily mission always takes an advert, tickets or not.
    ads->ShowRewardedAd(RewardsType::SkipDailyMission, "DailyMission");
    Run(0.2f);
    EXPECT_EQ(gm->totalTickets, 1);
    EXPECT_EQ(ads->rewardedShown, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // the advert covers a paused game
    // Being on screen does not pay yet; the reward is awaited below for up to 2 s.
    EXPECT_EQ(Count("Rewards:EarnedReward:SkipDailyMission"), 0);
    ASSERT_TRUE(RunUntil([&] { return Count("Rewards:EarnedReward:SkipDailyMission") == 1; }, 2.0f));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Count("Mediation:rAd:EarnedReward"), 1);
}

TEST_F(AdsRewarded, AnInterstitialStandsInAndPaysOnCloseEvenWithAdvertsRemoved) {
    MakeServicesNow(false);
    auto none = SureFill();
    none.fillRate = 0.0f;
    // Rewarded units get no fill while the interstitial keeps its own setting, which leaves the
    // interstitial as the one advert that can stand in.
    SetRewardedUnits(*services, none);
    ads->LoadInterstitial();
    ads->noAds = 1;
    Run(0.2f);
    ASSERT_FALSE(ads->IsRewardedAdAvailable());
    ASSERT_TRUE(ads->IsiAdReady());
    ads->ShowRewardedAd(RewardsType::UpdateCharacterRadCount, "Test");
    Run(0.2f);
    EXPECT_EQ(ads->interstitialsShown, 1);
    EXPECT_TRUE(ads->isShowingiAd);
    EXPECT_EQ(Count("Rewards:EarnedReward:UpdateCharacterRadCount"), 0);  // not before it closes
    ASSERT_TRUE(RunUntil([&] { return !ads->isShowingiAd; }, 2.0f));
    // Two more frames leave room for the reward to follow the cleared showing flag.
    Run(kFrame * 2);
    EXPECT_EQ(Count("Mediation:iAd:Closed"), 1);
    EXPECT_EQ(Count("Rewards:EarnedReward:UpdateCharacterRadCount"), 1);
    EXPECT_FALSE(ads->rewardedInterstitial);

    // With adverts removed a plain interstitial still stays away.
    Run(3.0f);
    // An advert must be ready here, otherwise the unchanged count below would prove nothing about
    // removed adverts.
    ASSERT_TRUE(ads->IsiAdReady());
    ads->ShowInterstitial();
    Run(0.5f);
    EXPECT_EQ(ads->interstitialsShown, 1);
}

// A request for the next advert while one is on screen (a second pickup asking in the same frame)
// must not throw away the advert on screen: the game would stay paused under it for good.
TEST_F(AdsRewarded, ALoadAskedWhileAnAdvertShowsKeepsItsCloseAndTheGameResumes) {
    Run(0.2f);
    ASSERT_TRUE(ads->IsRewardedAdAvailable());
    ads->ShowRewardedAd(RewardsType::UpdateCharacterRadCount, "Test");
    Run(0.2f);
    // A stopped game clock confirms that the advert is up before the second load is asked for.
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    // As the reload a previous advert's close leaves on its timer finds it.
    ads->requestingRewarded = false;
    ads->LoadRewardedAd();
    ASSERT_TRUE(RunUntil([&] { return engine::Time::timeScale() == 1.0f; }, 3.0f));
    EXPECT_EQ(Count("Rewards:EarnedReward:UpdateCharacterRadCount"), 1);
    EXPECT_EQ(Count("Mediation:rAd:Closed"), 1);
}

TEST_F(AdsRewarded, NothingToShowGivesNoRewardAndAsksAgainLater) {
    MakeServicesNow(false);
    auto none = SureFill();
    none.fillRate = 0.0f;
    // No format fills, so an interstitial cannot stand in for the missing rewarded advert.
    SetAllUnits(*services, none);
    ads->ShowRewardedAd(RewardsType::UpdateCharacterRadCount, "Test");
    Run(3.0f);
    EXPECT_EQ(Count("Rewards:EarnedReward:UpdateCharacterRadCount"), 0);
    EXPECT_FALSE(ads->rewardedInterstitial);
    EXPECT_GE(Count("Mediation:rAd:Requested"), 1);  // a rewarded load 2 s later
}

using AdsPacing = ServicesScene;

// Steps until the game clock reaches `t` (adverts stop it; frames go on).
void RunToGameTime(ServicesScene& s, float t, const std::function<void()>& each = {}) {
    // The loop ends up to one 0.05 s step past `t`. It relies on adverts closing by themselves,
    // because game time does not advance under them. An empty `each` is skipped.
    while (engine::Time::time() < t) {
        s.scene->Step(0.05f);
        if (each) each();
    }
}

TEST_F(AdsPacing, TimedInterstitialsStartAt50sAndKeepAdDelayAfterAReward) {
    // The field holds the name of the saved int. It has to be written first, because applying the
    // values reads it: 45 turns timed interstitials on and becomes their interval.
    engine::PlayerPrefs::SetInt(analytics->canShowAutoIAd, 45);
    analytics->ApplyRemoteConfigValues();
    ASSERT_TRUE(ads->canShowAutoIAds);
    ASSERT_FLOAT_EQ(ads->nextIAdShowInterval, 45.0f);
    ads->adDelay = 100.0f;
    // Keeps an interstitial at hand without asking twice, so that a missing show comes from the
    // pacing and not from a missing advert.
    auto reload = [&] {
        if (!ads->IsiAdReady() && !ads->requestingInterstitial) ads->LoadInterstitial();
    };
    RunToGameTime(*this, 49.9f, reload);
    EXPECT_EQ(ads->interstitialsShown, 0);
    // 49.9 s plus 1.5 s reaches 51.4 s, past the 50 s start and the panel's 1 s.
    Run(1.5f, 0.05f);  // the loading panel stands 1 s first
    EXPECT_EQ(ads->interstitialsShown, 1);
    ASSERT_TRUE(RunUntil([&] { return !ads->isShowingiAd; }, 2.0f));

    // A reward now: nothing timed for adDelay seconds, then the next one.
    gm->totalTickets = 1;
    ads->ShowRewardedAd(RewardsType::UpdateCharacterRadCount, "Test");
    Run(0.1f);
    const float rewardAt = engine::Time::time();
    // `rewardAt` is read after a 0.1 s run, so this point lies about 99.6 s after the reward,
    // still inside the 100 s delay.
    RunToGameTime(*this, rewardAt + 99.5f, reload);
    EXPECT_EQ(ads->interstitialsShown, 1);
    // Allows the 100 s delay, the 45 s interval and 1 s for the loading panel.
    RunToGameTime(*this, rewardAt + 100.0f + 46.0f, reload);
    EXPECT_EQ(ads->interstitialsShown, 2);
}

TEST_F(AdsPacing, NoRemoteValueKeepsTimedInterstitialsOff) {
    analytics->GetRemoteConfigValues();  // no remote values: every default
    EXPECT_FALSE(ads->canShowAutoIAds);
    // 120 s is well past the 50 s at which the first timed interstitial comes when they are on.
    RunToGameTime(*this, 120.0f);
    EXPECT_EQ(ads->interstitialsShown, 0);
}

TEST(AdsUnits, LevelsBelowFiveUseTheNewUnitsAndTheTestSwitchUsesTheTestUnits) {
    const auto& a = TestContent().ads();
    struct Case {
        int level;
        bool test;
        std::string interstitial, rewarded;
    };
    // Levels 4 and 5 stand on either side of the switch. The test units are tried at level 2,
    // where the new units would otherwise be chosen.
    for (const Case& c : {Case{0, false, a.NewInterstitialId, a.NewRewardedId},
                          Case{4, false, a.NewInterstitialId, a.NewRewardedId},
                          Case{5, false, a.InterstitialId, a.RewardedId},
                          Case{30, false, a.InterstitialId, a.RewardedId},
                          Case{2, true, a.InterstitialTestId, a.RewardedTestId}}) {
        SCOPED_TRACE(c.level);
        // A new store for each case, installed before the level is written and the services are
        // made, so no level carries over.
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        hideseek::keys::CurrentLevel.Set(c.level);
        auto s = MakeServices(false);
        s->ads->getTestIds = c.test;
        s->ads->ChooseUnits();
        EXPECT_EQ(s->ads->InterstitialAdUnitId, c.interstitial);
        EXPECT_EQ(s->ads->RewardedAdUnitId, c.rewarded);
        // The fallback unit follows the test switch alone; the level has no part in it.
        EXPECT_EQ(s->ads->InterstitialFallbackAdUnitId, c.test ? a.FallbackTestId : a.FallbackId);
    }
}

TEST(AdsBackoff, DoublesFromTwoSecondsUpToSixtyFour) {
    std::vector<double> got;
    // The wait is 2 to the power n, capped: attempt 5 gives 32, attempt 6 gives 64, and attempt 7
    // stays at 64 instead of 128.
    for (int n = 1; n <= 8; ++n) got.push_back(hideseek::AdsManager::BackoffSeconds(n));
    EXPECT_EQ(got, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64}));
}

TEST_F(AdsPacing, FailedRewardedLoadsAreAskedAgainAfterTheBackoff) {
    MakeServicesNow(false);
    auto none = SureFill();
    none.fillRate = 0.0f;
    SetRewardedUnits(*services, none);
    std::vector<double> requests;
    ads->LoadRewardedAd();
    requests.push_back(engine::Time::realtimeAsDouble());
    int seen = Count("Mediation:rAd:Requested");
    // Eight requests give seven gaps. Those add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, so
    // the 400 s limit ends the loop only when requests stop coming.
    while (requests.size() < 8 && engine::Time::realtimeAsDouble() < 400.0) {
        scene->Step(0.05f);
        if (Count("Mediation:rAd:Requested") != seen) {
            seen = Count("Mediation:rAd:Requested");
            requests.push_back(engine::Time::realtimeAsDouble());
        }
    }
    ASSERT_EQ(requests.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // Time is seen in steps of 0.05 s, hence the allowance: the first gap may lie between 1.94 s
    // and 2.16 s.
    for (size_t i = 0; i + 1 < requests.size(); ++i)
        EXPECT_NEAR(requests[i + 1] - requests[i], expected[i] + 0.05, 0.11) << "gap " << i;
    // The eighth request has just gone out and has not failed yet, so seven failures are counted.
    EXPECT_EQ(ads->retryAttemptRewarded, 7);
}

using AdsAppOpen = ServicesScene;

// Filled by position, so the order of the fields matters: {1, 0, 0} means tutorial done, adverts
// kept, remote switch off. The defaults allow an app-open advert.
struct AppOpenSetup {
    int tutorial = 1;
    int noAds = 0;
    int remote = 1;
};

// An app-open advert loaded and the launch one out of the way.
void ReadyAppOpen(ServicesScene& s, const AppOpenSetup& setup) {
    // Saved values come before ApplyRemoteConfigValues, which reads them, and the load comes last
    // so that it runs under the finished setup.
    hideseek::keys::Tutorial.Set(setup.tutorial);
    engine::PlayerPrefs::SetInt(s.analytics->appOpenAd, setup.remote);
    s.analytics->ApplyRemoteConfigValues();
    s.ads->noAds = setup.noAds;
    s.ads->firstOAAdShown = true;
    s.ads->LoadAppOpenAd();
    s.Run(0.2f);
}

TEST_F(AdsAppOpen, NeitherBeforeTheTutorialNorAfterAdRemovalNorWhenSwitchedOff) {
    struct Case {
        const char* what;
        AppOpenSetup setup;
        int shown;
    };
    // The first case is the control; each of the others changes one switch from it, so a count of
    // 0 has a single cause.
    for (const Case& c : {Case{"allowed", {1, 0, 1}, 1}, Case{"tutorial not done", {0, 0, 1}, 0},
                          Case{"adverts removed", {1, 1, 1}, 0}, Case{"remote off", {1, 0, 0}, 0}}) {
        SCOPED_TRACE(c.what);
        MakeServicesNow(false);
        ReadyAppOpen(*this, c.setup);
        ads->OnApplicationPause(true);
        ads->OnApplicationPause(false);
        Run(0.2f);
        EXPECT_EQ(ads->appOpenShown, c.shown);
    }
}

TEST_F(AdsAppOpen, NotOnReturningFromAFullScreenAdvertNorTwiceWithinFiveSeconds) {
    ReadyAppOpen(*this, {});
    ASSERT_TRUE(ads->IsiAdReady());
    ads->ShowInterstitial();
    ASSERT_TRUE(RunUntil([&] { return ads->interstitialsShown == 1 && !ads->isShowingiAd; }, 2.0f));
    ads->OnApplicationPause(false);  // back from the advert's own screen
    Run(0.2f);
    EXPECT_EQ(ads->appOpenShown, 0);
    // The block left by the interstitial lifts with time: 0.2 s after the return it still held,
    // and about 1 s later it is gone.
    Run(1.0f);
    ASSERT_TRUE(ads->canShowAppOpenAd);

    ads->OnApplicationPause(false);
    Run(0.2f);
    EXPECT_EQ(ads->appOpenShown, 1);
    EXPECT_EQ(ads->AppOpenPlacement, "OnApplicationPause");
    ASSERT_TRUE(RunUntil([&] { return !ads->IsShowingFullScreen(); }, 2.0f));
    // A new advert is loaded so that the cooldown is the one thing left to stop the next show.
    ads->LoadAppOpenAd();
    Run(0.2f);
    ads->OnApplicationPause(false);  // inside the 5 s cooldown, with an advert ready
    Run(0.2f);
    EXPECT_EQ(ads->appOpenShown, 1);
    // Since the first show was asked for, 0.2 + 0.2 + 0.2 + 4.5 = 5.1 s have run, plus the time it
    // stayed on screen, so the 5 s are over.
    Run(4.5f);
    ads->OnApplicationPause(false);
    Run(0.2f);
    EXPECT_EQ(ads->appOpenShown, 2);
}

TEST_F(AdsAppOpen, AnAdvertOlderThanFourHoursIsNotShown) {
    ReadyAppOpen(*this, {});
    // Moving the expiry one second into the past stands in for waiting four hours.
    ads->_expireTime = engine::Time::realtimeAsDouble() - 1.0;
    ads->ShowAdIfReady();
    Run(0.1f);
    EXPECT_EQ(ads->appOpenShown, 0);
    EXPECT_GE(Count("Mediation:AppOpenAd:Requested"), 2);  // a fresh one asked for instead
}

}  // namespace
}  // namespace services_test
