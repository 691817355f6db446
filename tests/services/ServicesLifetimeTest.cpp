// The services are the program's: a scene rebuild keeps their pacing, queues and loaded adverts.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "match/GameManagerFixed.h"
#include "runner/GameSession.h"
#include "services/ServicesTestKit.h"

namespace services_test {
namespace {

TEST(ServicesLifetime, PacingAndLoadedAdvertsSurviveASceneRebuild) {
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    engine::Time::Reset();
    hideseek::runner::GameSession session(TestContent(), hideseek::ServicesOptions{});
    // The splash start-up order: the gameplay scene waits for analytics and the remote values.
    ASSERT_TRUE(session.services().analytics->IsPrimaryReady());
    ASSERT_EQ(session.Events().front(), "MainMenu:Started");  // sent once the scene is up; the splash event waits in the queue
    SetAllUnits(session.services(), SureFill());
    for (int i = 0; i < 60 * 9; ++i) session.Step(1.0f / 60.0f);

    hideseek::AdsManager* ads = hideseek::AdsManager::instance;
    ASSERT_TRUE(ads->IsRewardedAdAvailable());
    ASSERT_TRUE(ads->IsiAdReady());
    ads->nextAd = 123.0f;
    ads->nextIAdDelay = 456.0f;
    const hideseek::AdId rewarded = ads->rewardedAd;
    const size_t events = session.Events().size();

    session.made.manager->ChickenOut();  // declining a boss rebuilds the scene
    ASSERT_TRUE(session.ReloadIfAsked());
    for (int i = 0; i < 10; ++i) session.Step(1.0f / 60.0f);
    EXPECT_EQ(hideseek::AdsManager::instance, ads);
    EXPECT_EQ(session.made.ads, ads);
    EXPECT_FLOAT_EQ(ads->nextAd, 123.0f);
    EXPECT_FLOAT_EQ(ads->nextIAdDelay, 456.0f);
    EXPECT_EQ(ads->rewardedAd, rewarded);
    EXPECT_TRUE(ads->IsRewardedAdAvailable());
    EXPECT_GT(session.Events().size(), events);  // the event history goes on, not restarted
    EXPECT_EQ(session.Events().front(), "MainMenu:Started");
}

}  // namespace
}  // namespace services_test
