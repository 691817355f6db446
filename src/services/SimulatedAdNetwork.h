#pragma once
// The ad network that runs here: each unit answers by its format's settings in content/ads.json
// (fill rate, load latency, show failures, how long the advert covers the screen, revenue per
// impression), drawn from a seeded generator so that one seed plays the same adverts. Times are on
// the unscaled clock. A full-screen advert counts down its seconds; then, with `closeWaitSeconds`
// 0 (headless) it closes itself at once, otherwise its close button waits for a press that long.
// A rewarded advert pays when its countdown ends.
#include <map>
#include <random>
#include <string>

#include "content/AdsData.h"
#include "services/AdNetwork.h"

namespace hideseek {

class SimulatedAdNetwork : public AdNetwork {
public:
    struct UnitSettings {
        content::AdFormatSimulation sim;
    };

    SimulatedAdNetwork(uint64_t seed, float closeWaitSeconds);

    // How `unit` answers; a unit never set answers with the default settings.
    void SetUnit(const std::string& unit, const content::AdFormatSimulation& sim);
    void SetCloseWait(float seconds) { closeWait_ = seconds; }

    void Initialize(const std::vector<std::string>& testDevices,
                    std::function<void(const std::vector<AdapterStatus>&)> done) override;
    AdId Load(AdFormat format, const std::string& unit, Listener listener) override;
    bool CanShow(AdId id) const override;
    void Show(AdId id) override;
    void Hide(AdId id) override;
    void Destroy(AdId id) override;
    std::string AdapterClassName(AdId id) const override;
    bool OpenInspector(std::string& error) override;
    void Update(double now) override;
    std::optional<AdOnScreen> OnScreen() const override;
    void PressClose() override;
    void PressAd() override;

    int shownCount = 0;  // full-screen adverts that went on screen

private:
    enum class State { Loading, Loaded, Showing, Closed, Failed };
    struct Pending {
        double due;
        AdEvent event;
    };
    struct Ad {
        AdFormat format;
        std::string unit;
        Listener listener;
        State state = State::Loading;
        std::vector<Pending> pending;
        double countdownEnd = 0.0;  // Showing: when the countdown ends
        double closeBy = 0.0;       // Showing: when it closes itself
        bool rewardPaid = false;
    };
    const content::AdFormatSimulation& SettingsOf(const std::string& unit) const;
    double Draw();
    void Queue(Ad& ad, double due, AdEvent::Kind kind, std::string message = {}, double value = 0.0);
    void CloseShowing(Ad& ad, double now);

    std::mt19937_64 rng_;
    float closeWait_;
    std::map<std::string, content::AdFormatSimulation> units_;
    content::AdFormatSimulation defaults_;
    std::map<AdId, Ad> ads_;
    AdId nextId_ = 1;
    AdId showing_ = 0;
    double now_ = 0.0;
    bool initPending_ = false;
    double initDue_ = 0.0;
    std::function<void(const std::vector<AdapterStatus>&)> initDone_;
};

}  // namespace hideseek
