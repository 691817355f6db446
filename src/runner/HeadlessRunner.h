#pragma once
// Plays whole matches with no window on fixed frame steps, going through the menus as a player
// would, with the autopilot on the joystick. The saved progress must be installed
// (engine::PlayerPrefs::Install) before Run; it is committed once per frame. A store whose folder
// another running game holds is refused (kRunSaveBusy); changes still unwritten at the end make
// the run kRunNotSaved unless it already failed otherwise.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runner/MatchReport.h"

namespace hideseek::content {
class ContentLibrary;
}

namespace hideseek::runner {

enum class PlayRole { hider, seeker, arrow };

struct RunnerOptions {
    int matches = 3;
    uint64_t seed = 1;
    std::optional<int> level;  // written as the saved level index before the first match
    PlayRole role = PlayRole::hider;
    float step = 1.0f / 60.0f;  // game seconds per frame, in [kMinStep, Time::maximumDeltaTime]
    // Game seconds a match may take from the end of the previous one to its result screen.
    double matchLimit = 900.0;
    // A ui-script run on the main menu before the first match (UiScript); empty for none.
    std::string uiScript;
};

// The smallest frame step: below it a match needs tens of millions of frames.
inline constexpr float kMinStep = 1e-4f;

// Exit statuses of the runner and of `hideseek --headless`.
enum RunnerStatus : int {
    kRunOk = 0,
    kRunBadOptions = 2,
    kRunNoStart = 3,
    kRunNoEnd = 4,
    kRunNoContent = 5,
    kRunScriptFailed = 6,  // a --ui-script line could not be carried out
    kRunSaveBusy = 7,      // another running game holds the save folder
    kRunNotSaved = 8,      // changes to the saved progress could not be written by the end of the run
    kRunNoOutput = 9,      // the match lines could not be written (a full or closed standard output)
};

struct RunResult {
    int status = kRunOk;
    std::string error;     // one line when status is not kRunOk
    std::string notSaved;  // one line when changes could not be written by the end (SaveNotice)
    std::vector<MatchReport> matches;  // every match's report, when Run was given no onMatch
};

class HeadlessRunner {
public:
    // `onMatch` is called as each match's result is known and saved (the program prints there); a
    // run given one leaves RunResult::matches empty and keeps no report after handing it over.
    static RunResult Run(const RunnerOptions& options, const content::ContentLibrary& content,
                         const std::function<void(const MatchReport&)>& onMatch = {});
    // The one line saying what is wrong with the options (matches, step), or empty when they can run.
    static std::string CheckOptions(const RunnerOptions& options);
    // How the menus are gone through, for --help.
    static const char* MenuRoute();
};

}  // namespace hideseek::runner
