#pragma once
// The program's services for tests that build a scene: made from the shipped content with no save
// folder (events kept in memory), the primary analytics service up at once, and every ad unit of
// the simulated network set to fill within 0.05 s and show for 0.5 s, so a test decides what fails.
#include <memory>

#include "content/ContentLibrary.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "services/MemoryAnalytics.h"
#include "services/Services.h"
#include "services/SimulatedAdNetwork.h"

namespace services_test {

inline const hideseek::content::ContentLibrary& TestContent() {
    static const hideseek::content::ContentLibrary library = hideseek::content::ContentLibrary::Load();
    return library;
}

inline hideseek::content::AdFormatSimulation SureFill(float showSeconds = 0.5f) {
    hideseek::content::AdFormatSimulation s;
    s.fillRate = 1.0f;
    s.minLatency = s.maxLatency = 0.05f;
    s.showFailureRate = 0.0f;
    s.showSeconds = showSeconds;
    s.revenue = 0.01f;
    return s;
}

// Every unit named in ads.json answers with `sim`.
inline void SetAllUnits(hideseek::Services& services, const hideseek::content::AdFormatSimulation& sim) {
    auto& net = dynamic_cast<hideseek::SimulatedAdNetwork&>(services.adNetwork());
    const auto& a = TestContent().ads();
    for (const std::string* unit :
         {&a.InterstitialId, &a.NewInterstitialId, &a.InterstitialTestId, &a.FallbackId, &a.FallbackTestId,
          &a.RewardedId, &a.NewRewardedId, &a.RewardedTestId, &a.BannerId, &a.BannerTestId, &a.AppOpenId,
          &a.AppOpenTestId})
        net.SetUnit(*unit, sim);
}

// `preload`: a rewarded advert and both interstitial units are requested now and arrive on the
// first frames.
inline std::unique_ptr<hideseek::Services> MakeServices(bool preload = true) {
    auto s = std::make_unique<hideseek::Services>(TestContent(), hideseek::ServicesOptions{});
    SetAllUnits(*s, SureFill());
    s->analytics->StartPrimaryService();
    if (preload) {
        s->ads->LoadRewardedAd();
        s->ads->LoadInterstitial();
    }
    return s;
}

inline hideseek::MemoryAnalytics& Recorded(hideseek::Services& s) {
    return dynamic_cast<hideseek::MemoryAnalytics&>(s.analyticsBackend());
}

}  // namespace services_test
