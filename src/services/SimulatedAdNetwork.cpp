/*
 * Plays an ad network from a seeded random generator and a clock that moves when Update is called.
 * Load, Show and the two press methods call no listener: they queue events with a due time on the
 * ad, and Update delivers them. showing_ holds the id of the one full-screen advert, 0 for none;
 * banners never take that place. Between updates now_ stands still, so delays count from the
 * latest Update.
 */
#include "services/SimulatedAdNetwork.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace hideseek {

namespace {
constexpr const char* kAdapter = "hideseek.SimulatedMediationAdapter";
constexpr double kInitSeconds = 0.3;
constexpr double kAnswerSeconds = 0.05;  // a show's first answer comes on a later frame
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(uint64_t seed, float closeWaitSeconds)
    : rng_(seed), closeWait_(closeWaitSeconds) {}

void SimulatedAdNetwork::SetUnit(const std::string& unit, const content::AdFormatSimulation& sim) {
    units_[unit] = sim;
}

const content::AdFormatSimulation& SimulatedAdNetwork::SettingsOf(const std::string& unit) const {
    auto it = units_.find(unit);
    // A unit that SetUnit never named gets the default settings.
    return it == units_.end() ? defaults_ : it->second;
}

double SimulatedAdNetwork::Draw() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }

void SimulatedAdNetwork::Queue(Ad& ad, double due, AdEvent::Kind kind, std::string message, double value) {
    AdEvent e;
    e.kind = kind;
    e.message = std::move(message);
    e.value = value;
    ad.pending.push_back({due, std::move(e)});
}

void SimulatedAdNetwork::Initialize(const std::vector<std::string>& testDevices,
                                    std::function<void(const std::vector<AdapterStatus>&)> done) {
    spdlog::info("GT >> simulated ad network: {} test device(s)", testDevices.size());
    initPending_ = true;
    initDue_ = now_ + kInitSeconds;
    initDone_ = std::move(done);
}

AdId SimulatedAdNetwork::Load(AdFormat format, const std::string& unit, Listener listener) {
    const AdId id = nextId_++;
    Ad ad;
    ad.format = format;
    ad.unit = unit;
    ad.listener = std::move(listener);
    const content::AdFormatSimulation& s = SettingsOf(unit);
    // With latencies of 1 and 3 s, a draw of 0.25 gives 1.5 s. The order and number of draws
    // matter: one more or one fewer changes the later outcomes of the same seed.
    const double latency = s.minLatency + (s.maxLatency - s.minLatency) * Draw();
    // Draw stays below 1, so a fill rate of 1 always fills and a rate of 0 never does.
    if (Draw() < s.fillRate) {
        // The ad's state changes when this event is delivered, not here, so CanShow stays false
        // until then.
        Queue(ad, now_ + latency, AdEvent::Kind::Loaded);
        // A banner is paid for as soon as it fills.
        if (format == AdFormat::Banner) Queue(ad, now_ + latency, AdEvent::Kind::Paid, {}, s.revenue);
    } else {
        Queue(ad, now_ + latency, AdEvent::Kind::LoadFailed, "No fill");
    }
    ads_.emplace(id, std::move(ad));
    return id;
}

bool SimulatedAdNetwork::CanShow(AdId id) const {
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.state == State::Loaded;
}

void SimulatedAdNetwork::Show(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    if (ad.format == AdFormat::Banner) {
        // A banner gets no Displayed event and can be on screen together with a full-screen
        // advert.
        if (ad.state == State::Loaded) ad.state = State::Showing;
        return;
    }
    // This refusal leaves the state as it was, so a loaded ad turned away because another is
    // showing can be shown later. A failed draw below marks the ad Failed instead.
    if (ad.state != State::Loaded || showing_ != 0) {
        Queue(ad, now_ + kAnswerSeconds, AdEvent::Kind::FailedShow,
              showing_ != 0 ? "Another advert is on screen" : "The advert is not loaded");
        return;
    }
    const content::AdFormatSimulation& s = SettingsOf(ad.unit);
    if (Draw() < s.showFailureRate) {
        ad.state = State::Failed;
        Queue(ad, now_ + kAnswerSeconds, AdEvent::Kind::FailedShow, "The advert could not be shown");
        return;
    }
    ad.state = State::Showing;
    showing_ = id;
    ++shownCount;
    // Shown at 10 s with showSeconds 5 and a close wait of 2, the advert can be closed by hand
    // from 15 s and closes by itself at 17 s.
    ad.countdownEnd = now_ + s.showSeconds;
    ad.closeBy = ad.countdownEnd + closeWait_;
    // Both events are due at the same moment; Update takes the first of equals, so Displayed goes
    // out before Paid.
    Queue(ad, now_ + kAnswerSeconds, AdEvent::Kind::Displayed);
    Queue(ad, now_ + kAnswerSeconds, AdEvent::Kind::Paid, {}, s.revenue);
}

void SimulatedAdNetwork::Hide(AdId id) {
    auto it = ads_.find(id);
    if (it != ads_.end() && it->second.format == AdFormat::Banner && it->second.state == State::Showing)
        it->second.state = State::Loaded;
}

void SimulatedAdNetwork::Destroy(AdId id) {
    // Frees the screen for the next advert. The ad's queued events vanish with it, so destroying a
    // showing ad sends no Closed.
    if (showing_ == id) showing_ = 0;
    ads_.erase(id);
}

std::string SimulatedAdNetwork::AdapterClassName(AdId id) const {
    return ads_.count(id) ? kAdapter : "";
}

bool SimulatedAdNetwork::OpenInspector(std::string& error) {
    error.clear();
    spdlog::info("GT >> simulated ad network: {} ad(s) held, {} unit setting(s)", ads_.size(), units_.size());
    return true;
}

void SimulatedAdNetwork::CloseShowing(Ad& ad, double now) {
    // Normally Update has already paid the reward. With a countdown of 0 s, PressClose can come
    // before the next Update, so it is paid here; rewardPaid keeps it to one payment. Rewarded is
    // queued ahead of Closed and so arrives first.
    if (ad.format == AdFormat::Rewarded && !ad.rewardPaid && now >= ad.countdownEnd) {
        ad.rewardPaid = true;
        Queue(ad, now, AdEvent::Kind::Rewarded);
    }
    ad.state = State::Closed;
    Queue(ad, now, AdEvent::Kind::Closed);
    showing_ = 0;
}

void SimulatedAdNetwork::Update(double now) {
    // Set before anything is called, since whatever a callback loads or shows is timed from now_.
    now_ = now;
    if (initPending_ && now >= initDue_) {
        initPending_ = false;
        // The callback is moved out and the flag cleared first, so done may call Initialize again
        // without losing the new request.
        auto done = std::move(initDone_);
        if (done) done({{kAdapter, true}, {"hideseek.SimulatedBiddingAdapter", true}});
    }
    if (showing_ != 0) {
        auto it = ads_.find(showing_);
        if (it != ads_.end()) {
            Ad& ad = it->second;
            if (ad.format == AdFormat::Rewarded && !ad.rewardPaid && now >= ad.countdownEnd) {
                ad.rewardPaid = true;
                // It is due at now, so the loop below delivers it within this same Update.
                Queue(ad, now, AdEvent::Kind::Rewarded);
            }
            if (now >= ad.closeBy) CloseShowing(ad, now);
        } else {
            showing_ = 0;
        }
    }
    // Most frames have no answer due: look before copying the ids.
    const auto due = [now](const Pending& p) { return p.due <= now; };
    if (std::none_of(ads_.begin(), ads_.end(),
                     [&](const auto& entry) { return std::any_of(entry.second.pending.begin(), entry.second.pending.end(), due); }))
        return;
    // Answers go out in due order; a listener may load, show or destroy ads meanwhile.
    std::vector<AdId> ids;
    // Listeners may add or remove entries in ads_, so the loop walks a copy of the ids. An ad
    // loaded meanwhile is not in the copy and waits for the next Update.
    for (auto& [id, ad] : ads_) ids.push_back(id);
    for (AdId id : ids) {
        for (;;) {
            // Looked up again after each event, because the listener may have destroyed this ad.
            // Due order holds within one ad; between ads the order of ads_ decides.
            auto it = ads_.find(id);
            if (it == ads_.end()) break;
            Ad& ad = it->second;
            auto next = std::min_element(ad.pending.begin(), ad.pending.end(),
                                         [](const Pending& a, const Pending& b) { return a.due < b.due; });
            if (next == ad.pending.end() || next->due > now) break;
            AdEvent e = std::move(next->event);
            ad.pending.erase(next);
            // The state changes before the listener runs, so a listener told of Loaded can call
            // Show at once.
            if (e.kind == AdEvent::Kind::Loaded) ad.state = State::Loaded;
            if (e.kind == AdEvent::Kind::LoadFailed) ad.state = State::Failed;
            Listener listener = ad.listener;  // the ad may be destroyed inside
            if (listener) listener(e);
        }
    }
}

std::optional<AdOnScreen> SimulatedAdNetwork::OnScreen() const {
    auto it = ads_.find(showing_);
    if (showing_ == 0 || it == ads_.end()) return std::nullopt;
    AdOnScreen s;
    s.format = it->second.format;
    s.unit = it->second.unit;
    // Held at 0 once the countdown is over, which makes the advert closable until it is closed.
    s.secondsLeft = std::max(0.0, it->second.countdownEnd - now_);
    s.closable = s.secondsLeft <= 0.0;
    return s;
}

void SimulatedAdNetwork::PressClose() {
    auto it = ads_.find(showing_);
    // A press during the countdown is ignored.
    if (showing_ == 0 || it == ads_.end() || now_ < it->second.countdownEnd) return;
    CloseShowing(it->second, now_);
}

void SimulatedAdNetwork::PressAd() {
    auto it = ads_.find(showing_);
    if (showing_ == 0 || it == ads_.end()) return;
    // A click leaves the advert open, and its event goes out on the next Update.
    Queue(it->second, now_, AdEvent::Kind::Clicked);
}

}  // namespace hideseek
