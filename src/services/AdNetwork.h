#pragma once
// The mediated advertising service behind AdsManager. Every answer arrives through the listener of
// the ad it concerns, and only from Update, which the services call on the main thread at the start
// of a frame: no callback ever runs inside Load or Show.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hideseek {

enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen };

struct AdapterStatus {
    std::string name;
    bool ready = false;
};

struct AdEvent {
    enum class Kind { Loaded, LoadFailed, Displayed, FailedShow, Clicked, Closed, Rewarded, Paid };
    Kind kind = Kind::Loaded;
    std::string message;  // the reason of a failure
    double value = 0.0;   // Paid: the impression's value, USD
};

// A full-screen advert on screen, for the window to draw the sample advert.
struct AdOnScreen {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    double secondsLeft = 0.0;  // of the countdown; the close button shows at 0
    bool closable = false;
};

using AdId = uint64_t;  // 0 is "no ad"

class AdNetwork {
public:
    using Listener = std::function<void(const AdEvent&)>;
    virtual ~AdNetwork() = default;

    // Starts the service; `done` runs once from a later Update with each adapter's state.
    virtual void Initialize(const std::vector<std::string>& testDevices,
                            std::function<void(const std::vector<AdapterStatus>&)> done) = 0;
    // Requests an ad of `unit`; the answer is Loaded or LoadFailed. Never fails at once.
    virtual AdId Load(AdFormat format, const std::string& unit, Listener listener) = 0;
    // Loaded and not shown yet.
    virtual bool CanShow(AdId id) const = 0;
    // Shows a loaded ad (a banner: puts it on screen); an ad that cannot show answers FailedShow.
    virtual void Show(AdId id) = 0;
    // Banners only: off screen, kept loaded.
    virtual void Hide(AdId id) = 0;
    // Forgets the ad; its listener is never called again. Unknown ids are ignored.
    virtual void Destroy(AdId id) = 0;
    // The mediation adapter that served the ad; empty for an unknown id.
    virtual std::string AdapterClassName(AdId id) const = 0;
    // Opens the service's inspector; false with the error message when it cannot.
    virtual bool OpenInspector(std::string& error) = 0;
    // Delivers every answer that is due at `now` (unscaled seconds).
    virtual void Update(double now) = 0;

    // The window's sample advert: what covers the screen now, and the player's presses on it.
    virtual std::optional<AdOnScreen> OnScreen() const = 0;
    virtual void PressClose() = 0;
    virtual void PressAd() = 0;
};

}  // namespace hideseek
