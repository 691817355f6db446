/*
 * Runs a whole headless session: checks the content, options and save folder, fixes the starting
 * state, plays, then commits the saved progress. Run creates a GameSession, lets an optional
 * script act on its menus, and hands it to a RoutePlayer that steps it until the matches are
 * finished or one fails. The refusals return before anything is saved; later failures are noted in
 * the result and still reach the final commit.
 */
#include "runner/HeadlessRunner.h"

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "runner/GameSession.h"
#include "runner/RoutePlayer.h"
#include "runner/SaveNotice.h"
#include "runner/UiScript.h"
#include "shared/PrefKeys.h"

namespace hideseek::runner {

// Describes what RoutePlayer's PlayingFrame, MenuErrand and Frame do, so a change to the route
// there needs one here.
const char* HeadlessRunner::MenuRoute() {
    return "Menus are gone through as a player would: on the main menu the role button is pressed "
           "(Hide, Seek, or the arrow's Play for --role arrow) and the first touch is given when the "
           "hider countdown waits for it; a bonus level offer is accepted (Play); a boss level offer is "
           "taken through the simulated rewarded advert (or a ticket); the revive offer is declined with "
           "No thanks; after a win the Next level action is pressed, after a loss Restart. Before the role: "
           "when the key-chest panel shows, chests are opened until the keys are spent and the panel is "
           "closed; when a daily mission is complete the missions panel is opened, which collects it, a "
           "mission completed while it is open is collected with its row's button, and the panel is "
           "closed; after a win, with enough coins, the cheapest locked character sold for coins is bought "
           "on the Characters screen (which chooses it) and the screen closed; a cross-promotion panel (no "
           "interstitial was ready) is closed at once.";
}

std::string HeadlessRunner::CheckOptions(const RunnerOptions& options) {
    if (options.matches < 0) return "--matches must not be negative";
    // Written so that NaN fails too.
    if (!(options.step >= kMinStep && options.step <= engine::Time::maximumDeltaTime))
        return "--step must be in [0.0001, 1/3] seconds";
    return {};
}

RunResult HeadlessRunner::Run(const RunnerOptions& options, const content::ContentLibrary& content,
                              const std::function<void(const MatchReport&)>& onMatch) {
    RunResult result;
    // Captures the result by reference, so a caller may return its value or, as the later calls
    // do, ignore it and carry on.
    auto fail = [&](int status, std::string line) {
        spdlog::info("Headless run stopped: {}", line);  // the caller prints the one line
        result.status = status;
        result.error = std::move(line);
        return result;
    };
    if (!content.ok())
        return fail(kRunNoContent, "content did not load: " +
                                       (content.errors().empty() ? std::string() : content.errors().front()));
    if (std::string problem = CheckOptions(options); !problem.empty()) return fail(kRunBadOptions, std::move(problem));
    if (std::string busy = SaveNotice::Refusal(engine::PlayerPrefs::Store()); !busy.empty())
        return fail(kRunSaveBusy, std::move(busy));

    // The clock and the random generator start from known values, so that a run does not depend on
    // what the process did before.
    engine::Time::Reset();
    engine::Random::InitState(options.seed);
    // Set before the session is built, since the scene and the first report start from the saved
    // level.
    if (options.level) keys::CurrentLevel.Set(*options.level);
    engine::PlayerPrefs::Save();

    ServicesOptions services;
    services.seed = options.seed;
    services.headless = true;
    {
        // The session lives in this block so that it is destroyed before the final commit below.
        GameSession session(content, services);
        int scriptStatus = kRunOk;
        if (!options.uiScript.empty()) {
            // One frame first, so that every screen has started as a player would find it.
            session.Step(options.step);
            std::string error;
            scriptStatus = UiScript::RunFile(session, options.uiScript, options.step, error);
            if (scriptStatus != kRunOk) fail(scriptStatus, error);
        }
        // With matches at 0 only the script runs; after a failed script no match is played.
        if (scriptStatus == kRunOk && options.matches > 0) {
            RoutePlayer player(session, options, onMatch);
            // Frame steps the session itself, so the loop body stays empty.
            while (player.Frame(options.step) == RoutePlayer::State::Playing) {
            }
            // Taken before the failure check, so matches completed before a failed one are kept.
            result.matches = player.matches();
            if (player.state() == RoutePlayer::State::Failed) fail(player.status(), player.error());
        }
    }
    result.notSaved = SaveNotice::FinalCommit(engine::PlayerPrefs::Store());
    if (!result.notSaved.empty()) {
        spdlog::info("Headless run: {}", result.notSaved);  // the caller prints the line
        // An earlier failure keeps its own status and error; notSaved is filled in either way.
        if (result.status == kRunOk) {
            result.status = kRunNotSaved;
            result.error = result.notSaved;
        }
    }
    return result;
}

}  // namespace hideseek::runner
