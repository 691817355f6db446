// The device-tier policy, revenue reports and the privacy-consent answer.
#include <gtest/gtest.h>

#include "services/LowMemoryHandler.h"
#include "services/PrivacyConsent.h"
#include "services/ServicesSceneFixture.h"
#include "shared/PrefKeys.h"

namespace services_test {
namespace {

// Checks three rules around adverts: a device tier can forbid formats, paid impressions are
// reported with a type code, and the consent answer is saved and sent as an event. The tier test
// swaps the shared policy for a local one and steps its own scene, while the revenue test uses the
// common fixture and reads the recorded backend events. The consent test calls static methods and
// then looks at the saved keys and the event list.
TEST(AdsTierPolicy, AFormatTheTierForbidsIsNeverRequested) {
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    engine::Time::Reset();
    auto s = MakeServices(false);
    hideseek::content::AdsData low = TestContent().ads();
    low.deviceTier = "low";
    low.tierAllowedAds.low = std::vector<std::string>{"RewardedAds"};
    hideseek::LowMemoryHandler policy(low);
    // The program's policy is the first one made; this test stands in its own.
    hideseek::LowMemoryHandler* program = hideseek::LowMemoryHandler::instance;
    // `policy` is a local, so the shared pointer must be put back before the test returns. That is
    // why the checks in between are EXPECT: a failing ASSERT would return early and leave the
    // pointer dangling.
    hideseek::LowMemoryHandler::instance = &policy;
    engine::Scene scene("tier");
    s->ads->LoadInterstitial();
    s->ads->LoadRewardedAd();
    s->ads->bannerRequested = true;
    s->ads->LoadCustomBanner(s->ads->BannerAdUnitId);
    s->ads->LoadAppOpenAd();
    // 300 steps of 0.02 s give 6 s, time for a late or repeated request to show up.
    for (int i = 0; i < 300; ++i) scene.Step(0.02f);
    const auto& sent = s->analytics->sentEvents;
    auto count = [&](const char* name) { return std::count(sent.begin(), sent.end(), name); };
    EXPECT_EQ(count("Mediation:iAd:Requested"), 0);
    EXPECT_EQ(count("Mediation:iAdFallback:Requested"), 0);
    EXPECT_EQ(count("Mediation:bAd:Requested"), 0);
    EXPECT_EQ(count("Mediation:AppOpenAd:Requested"), 0);
    // The one allowed format is the control: the manager does send requests in this setup.
    EXPECT_EQ(count("Mediation:rAd:Requested"), 1);
    EXPECT_TRUE(s->ads->IsRewardedAdAvailable());
    hideseek::LowMemoryHandler::instance = program;
}

using AdsRevenue = ServicesScene;

TEST_F(AdsRevenue, EveryPaidImpressionIsReportedWithItsAdTypeCode) {
    Run(0.2f);
    ads->ShowRewardedAd(hideseek::RewardsType::UpdateCharacterRadCount, "Test");
    ASSERT_TRUE(RunUntil([&] { return ads->rewardedShown == 1 && !ads->IsShowingFullScreen(); }, 2.0f));
    ads->ShowInterstitial();
    ASSERT_TRUE(RunUntil([&] { return ads->interstitialsShown == 1 && !ads->IsShowingFullScreen(); }, 2.0f));
    std::vector<int> codes;
    for (const auto& e : Recorded(*services).events)
        if (e.kind == "ad" && e.name == "Revenue") {
            codes.push_back(e.fields["adTypeCode"].get<int>());
            EXPECT_FALSE(e.fields["network"].get<std::string>().empty());
            EXPECT_GT(e.fields["value"].get<double>(), 0.0);
        }
    // Codes come in the order shown: 1 for the rewarded advert, 3 for the interstitial.
    EXPECT_EQ(codes, (std::vector<int>{1, 3}));
}

TEST(PrivacyConsentAnswer, AgreeingSavesTheAnswerTheStartUpReadsAndSendsItsEvent) {
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    auto s = MakeServices(false);
    EXPECT_TRUE(hideseek::PrivacyConsent::NeedsAnswer());
    hideseek::PrivacyConsent::OnClickPrivacyPolicyButton();
    hideseek::PrivacyConsent::OnClickAgreeButton();
    EXPECT_FALSE(hideseek::PrivacyConsent::NeedsAnswer());
    EXPECT_EQ(hideseek::keys::ConsentValue.Get(), 1);
    EXPECT_EQ(hideseek::keys::ConsentUMPValue.Get(), 2);
    const auto& sent = s->analytics->sentEvents;
    // Must be an ASSERT, since `size() - 2` below would wrap around on a shorter list.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], "GDPR:Clicked:OnClickPrivacyPolicyButton");
    EXPECT_EQ(sent.back(), "GDPR:Clicked:OnClickAgreeButton");
}

}  // namespace
}  // namespace services_test
