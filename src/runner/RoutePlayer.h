#pragma once
// Plays matches one frame at a time the way the headless runner documents (MenuRoute): presses the
// menu buttons a player would, drives the joystick with the autopilot, and writes a report when a
// match's result is known and saved. The headless runner loops it as fast as it can; the window
// calls it once per drawn frame, so a watcher sees exactly the game the runner prints.
#include <functional>
#include <string>
#include <vector>

#include "runner/Autopilot.h"
#include "runner/HeadlessRunner.h"
#include "runner/MatchReport.h"

namespace hideseek::runner {

class GameSession;

class RoutePlayer {
public:
    enum class State { Playing, Finished, Failed };

    // `session` must outlive the player; options.matches 0 plays on until the caller stops.
    RoutePlayer(GameSession& session, const RunnerOptions& options,
                std::function<void(const MatchReport&)> onMatch = {});

    // One frame of `dt` game seconds (at most one scene step). Once Finished or Failed it does nothing.
    State Frame(float dt);

    State state() const { return state_; }
    int status() const { return status_; }             // a RunnerStatus once Failed
    const std::string& error() const { return error_; }  // one line once Failed
    const std::vector<MatchReport>& matches() const { return matches_; }

private:
    enum class Phase { Playing, ResultAction };
    void BeginMatch();
    void ForgetScene();
    // False when the frame should go on to its scene step.
    bool PlayingFrame(float dt);
    State Fail(int status, std::string line);

    GameSession& session_;
    RunnerOptions options_;
    std::function<void(const MatchReport&)> onMatch_;
    Autopilot pilot_;
    State state_ = State::Playing;
    Phase phase_ = Phase::Playing;
    int status_ = kRunOk;
    std::string error_;
    std::vector<MatchReport> matches_;

    // The match being played.
    int match_ = 0;
    MatchReport report_;
    bool rolePressed_ = false, started_ = false, over_ = false;
    float sinceOffer_ = -1.0f;  // game seconds since a bonus or boss offer was accepted; -1 when none is up
    // The previous match's flags linger until its level is rebuilt: a start counts only after the
    // driver has been seen idle.
    bool sawIdle_ = false;
    double startTime_ = 0.0, endTime_ = 0.0;
    int coinsAtStart_ = 0;
    float waited_ = 0.0f;       // game seconds of this match so far
    float actionWaited_ = 0.0f;  // game seconds the result action has been tried
    size_t eventMark_ = 0;      // events before this index belong to earlier matches
    std::vector<bool> lastCaught_;
    bool cpClosing_ = false;  // the cross-promotion panel's close was pressed; it goes after 0.5 s
    int caught_ = 0, freed_ = 0;
};

}  // namespace hideseek::runner
