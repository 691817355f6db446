#pragma once
// The program's outside services and the managers on top of them, made once when the program
// starts and kept for its whole run: scene rebuilds (a restart, a boss decline, a level change)
// never touch them. Which backends run is chosen by the content files:
//   ad network     SimulatedAdNetwork, by content/ads.json "simulation" and the run's seed
//   analytics      JsonlAnalyticsFile at <save folder>/<analytics.json eventsFile>; MemoryAnalytics
//                  when the run has no save folder (an in-memory store)
//   remote config  FileRemoteConfig at <save folder>/<analytics.json remoteConfigFile>
//   store          SimulatedStore, by content/store.json, its ledger in the preference store
//   validation     ReceiptValidator (cpp-httplib) to store.json validation.activeURL
// While it lives it hooks the start of every scene frame: queued answers of other threads, the ad
// network's and the store's callbacks, the delayed calls and AdsManager's per-frame step all run
// there, on the main thread, before any component of the frame.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "services/IAPController.h"
#include "services/LowMemoryHandler.h"
#include "services/MainThreadQueue.h"
#include "services/ReceiptValidator.h"
#include "services/SDKInitializer.h"
#include "services/ServiceTimers.h"
#include "services/SolarSDKInit.h"

namespace hideseek::content {
class ContentLibrary;
}

namespace hideseek {

class AnalyticsService;
class RemoteConfigSource;
class AdNetwork;
class StoreBackend;

struct ServicesOptions {
    std::filesystem::path saveFolder;  // empty: events stay in memory, no remote configuration file
    uint64_t seed = 0;                 // mixed into the simulated network's and store's draws
    bool headless = true;              // a shown advert closes itself when its countdown ends
};

class Services {
public:
    Services(const content::ContentLibrary& content, const ServicesOptions& options);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    static Services* instance;

    // The splash screen's order: "SplashScreen:Started", analytics (which starts the ad service
    // 1.5 s later), the attribution services, the store.
    void StartUp();
    // The remote configuration has arrived: the gameplay scene may be built.
    bool ReadyForGameplay() const;
    // The gameplay scene is allowed to activate: remote values read and applied, then the other ad formats.
    void OnGameplaySceneAllowed();

    // Start of a frame (the scene frame hook calls it); EndFrame writes the frame's events out.
    void BeginFrame();
    void EndFrame();

    AnalyticsService& analyticsBackend() { return *analyticsBackend_; }
    AdNetwork& adNetwork() { return *adNetwork_; }
    StoreBackend& store() { return *store_; }
    ServiceTimers& timers() { return timers_; }
    MainThreadQueue& mainThread() { return mainThread_; }

private:
    MainThreadQueue mainThread_;  // first: the validator's threads post into it until they end
    ServiceTimers timers_;
    std::unique_ptr<AnalyticsService> analyticsBackend_;
    std::unique_ptr<RemoteConfigSource> remote_;
    std::unique_ptr<AdNetwork> adNetwork_;
    std::unique_ptr<StoreBackend> store_;

public:
    LowMemoryHandler lowMemory;
    SolarSDKInit solar;
    SDKInitializer sdk;
    std::unique_ptr<AnalyticsAdsManager> analytics;
    std::unique_ptr<AdsManager> ads;
    ReceiptValidator validator;
    std::unique_ptr<IAPController> iap;
};

}  // namespace hideseek
