#include "runner/HeadlessRunner.h"

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "runner/GameSession.h"
#include "runner/RoutePlayer.h"
#include "shared/PrefKeys.h"

namespace hideseek::runner {

const char* HeadlessRunner::MenuRoute() {
    return "Menus are gone through as a player would: on the main menu the role button is pressed "
           "(Hide, Seek, or the arrow's Play for --role arrow) and the first touch is given when the "
           "hider countdown waits for it; a bonus level offer is accepted (Play); a boss level offer is "
           "taken through the simulated rewarded advert (or a ticket); the revive offer is declined with "
           "No thanks; after a win the Next level action is pressed, after a loss Restart; a cross-promotion "
           "panel (no interstitial was ready) is closed at once.";
}

RunResult HeadlessRunner::Run(const RunnerOptions& options, const content::ContentLibrary& content,
                              const std::function<void(const MatchReport&)>& onMatch) {
    RunResult result;
    auto fail = [&](int status, std::string line) {
        spdlog::info("Headless run stopped: {}", line);  // the caller prints the one line
        result.status = status;
        result.error = std::move(line);
        return result;
    };
    if (!content.ok())
        return fail(kRunNoContent, "content did not load: " +
                                       (content.errors().empty() ? std::string() : content.errors().front()));
    if (options.matches < 0) return fail(kRunBadOptions, "--matches must not be negative");
    if (!(options.step > 0.0f) || options.step > engine::Time::maximumDeltaTime)
        return fail(kRunBadOptions, "--step must be in (0, 1/3] seconds");

    engine::Time::Reset();
    engine::Random::InitState(options.seed);
    if (options.level) keys::CurrentLevel.Set(*options.level);
    engine::PlayerPrefs::Save();

    ServicesOptions services;
    services.seed = options.seed;
    services.headless = true;
    GameSession session(content, services);
    if (options.matches == 0) return result;
    RoutePlayer player(session, options, onMatch);
    while (player.Frame(options.step) == RoutePlayer::State::Playing) {
    }
    result.matches = player.matches();
    if (player.state() == RoutePlayer::State::Failed) return fail(player.status(), player.error());
    return result;
}

}  // namespace hideseek::runner
