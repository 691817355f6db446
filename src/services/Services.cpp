/*
 * Builds the outside services with the managers on top and drives them once a frame. The first
 * Services alive becomes the shared instance and installs the scene hook that calls BeginFrame; a
 * later one leaves both alone. StartUp sets the services going, and OnGameplaySceneAllowed belongs
 * after ReadyForGameplay turns true. Events collect in the analytics backend until BeginFrame,
 * EndFrame or the destructor flushes them.
 */
#include "services/Services.h"

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "services/FileRemoteConfig.h"
#include "services/JsonlAnalyticsFile.h"
#include "services/MemoryAnalytics.h"
#include "services/SimulatedAdNetwork.h"
#include "services/SimulatedStore.h"

namespace hideseek {

Services* Services::instance = nullptr;

namespace {

std::unique_ptr<AnalyticsService> MakeAnalytics(const content::AnalyticsData& a, const ServicesOptions& o) {
    if (o.saveFolder.empty()) return std::make_unique<MemoryAnalytics>();
    return std::make_unique<JsonlAnalyticsFile>(o.saveFolder / a.eventsFile, a.eventsFileMaxBytes, a.eventsFileKeep);
}

std::unique_ptr<AdNetwork> MakeNetwork(const content::AdsData& a, const ServicesOptions& o) {
    // The product wraps modulo 2^64 and is then XORed with the configured seed, so a run seed of 0
    // leaves a.seed alone. A headless run waits 0 s, so an advert closes once its countdown ends.
    auto net = std::make_unique<SimulatedAdNetwork>(o.seed * 0x9E3779B97F4A7C15ull ^ a.seed,
                                                    o.headless ? 0.0f : a.closeWaitSeconds);
    for (const std::string* unit : {&a.InterstitialId, &a.NewInterstitialId, &a.InterstitialTestId})
        net->SetUnit(*unit, a.interstitial);
    for (const std::string* unit : {&a.FallbackId, &a.FallbackTestId}) net->SetUnit(*unit, a.fallback);
    for (const std::string* unit : {&a.RewardedId, &a.NewRewardedId, &a.RewardedTestId}) net->SetUnit(*unit, a.rewarded);
    for (const std::string* unit : {&a.BannerId, &a.BannerTestId}) net->SetUnit(*unit, a.banner);
    for (const std::string* unit : {&a.AppOpenId, &a.AppOpenTestId}) net->SetUnit(*unit, a.appOpen);
    return net;
}

ReceiptValidator::Limits LimitsOf(const content::StoreData& s) {
    return {static_cast<double>(s.timeoutSeconds), s.maxAnswerBytes};
}

}  // namespace

// Members are built in the order the header declares them, not in the order listed here:
// mainThread_ comes before validator and solar before sdk, which refer to them. The three managers
// follow in the body, when everything passed to them exists.
Services::Services(const content::ContentLibrary& content, const ServicesOptions& options)
    : analyticsBackend_(MakeAnalytics(content.analytics(), options)),
      remote_(std::make_unique<FileRemoteConfig>(
          options.saveFolder.empty() ? std::filesystem::path() : options.saveFolder / content.analytics().remoteConfigFile)),
      adNetwork_(MakeNetwork(content.ads(), options)),
      store_(std::make_unique<SimulatedStore>(content.store(), options.seed)),
      lowMemory(content.ads()),
      sdk(solar),
      validator(mainThread_, LimitsOf(content.store())) {
    if (!instance) instance = this;
    analytics = std::make_unique<AnalyticsAdsManager>(content.analytics(), timers_, *analyticsBackend_, *remote_);
    ads = std::make_unique<AdsManager>(content.ads(), *adNetwork_, timers_);
    iap = std::make_unique<IAPController>(content.store(), *store_, timers_, validator);
    if (instance == this) engine::Scene::SetFrameStartHook([this] { BeginFrame(); });
}

Services::~Services() {
    if (instance == this) {
        // The hook holds this object, so it must go before the members do, or the next frame would
        // call into a destroyed Services.
        engine::Scene::SetFrameStartHook({});
        instance = nullptr;
    }
    // Delayed calls still pending are dropped without running; the last flush then writes the
    // events left in the backend.
    timers_.Clear();
    EndFrame();
}

void Services::StartUp() {
    AnalyticsAdsManager::Send("SplashScreen:Started");
    analytics->InitializeAnalytics();
    sdk.Initialize();
    iap->Start();
}

bool Services::ReadyForGameplay() const { return analytics->RemoteConfigReady(); }

void Services::OnGameplaySceneAllowed() {
    analytics->GetRemoteConfigValues();
    ads->InitializeOtherAdFormats();
}

void Services::BeginFrame() {
    const double now = engine::Time::realtimeAsDouble();
    // Events recorded by the steps below stay in memory until the next flush.
    analyticsBackend_->Flush();  // what was recorded between frames
    // Queued answers and backend callbacks come before the timers, so a delayed call they add that
    // is due by now still fires in this frame. One added inside Tick waits for the next.
    mainThread_.Drain();
    adNetwork_->Update(now);
    store_->Update(now);
    timers_.Tick(now);
    ads->Update();
}

void Services::EndFrame() { analyticsBackend_->Flush(); }

}  // namespace hideseek
