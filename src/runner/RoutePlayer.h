#pragma once
// Plays matches one frame at a time the way the headless runner documents (MenuRoute): presses the
// menu buttons a player would, drives the joystick with the autopilot, and writes a report when a
// match's result is known and saved. The headless runner loops it as fast as it can; the window
// calls it once per drawn frame, so a watcher sees exactly the game the runner prints.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "match/GameplaySceneBuilder.h"
#include "runner/Autopilot.h"
#include "runner/HeadlessRunner.h"
#include "runner/MatchReport.h"

namespace hideseek {
class HiderController;
}

namespace hideseek::runner {

class GameSession;

class RoutePlayer {
public:
    enum class State { Playing, Finished, Failed };

    // `session` must outlive the player; options.matches 0 plays on until the caller stops.
    RoutePlayer(GameSession& session, const RunnerOptions& options,
                std::function<void(const MatchReport&)> onMatch = {});
    ~RoutePlayer();
    RoutePlayer(const RoutePlayer&) = delete;
    RoutePlayer& operator=(const RoutePlayer&) = delete;

    // One frame of `dt` game seconds (at most one scene step). Once Finished or Failed it does nothing.
    // A match's report is written once its result action (next level or restart) has been taken.
    State Frame(float dt);

    State state() const { return state_; }
    int status() const { return status_; }             // a RunnerStatus once Failed
    const std::string& error() const { return error_; }  // one line once Failed
    // Every match's report, oldest first, when the player was made without onMatch; a player that
    // hands each report to onMatch keeps none (a run of thousands of matches would keep them all).
    const std::vector<MatchReport>& matches() const { return matches_; }

private:
    enum class Phase { Playing, ResultAction };
    void BeginMatch();
    void ForgetScene();
    // False when the frame should go on to its scene step.
    bool PlayingFrame(float dt);
    State Fail(int status, std::string line);
    // Moves the session's events sent since the last call into this match's list.
    void CollectEvents();
    void Report();
    // What a player does on the menus before choosing a role: opens chests while keys last,
    // collects finished missions, buys the cheapest affordable character after a win. True while
    // it is busy there (the role waits).
    bool MenuErrand(GameplayScene& made);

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
    // The match driver's item counters when this match's scene was last looked at.
    size_t powerUpsMark_ = 0;
    int throwsMark_ = 0, hitsMark_ = 0, ticketsMark_ = 0;
    // Game seconds of this match so far, and those the result action has been tried; in double, as a
    // float stops growing when tiny steps are added to it.
    double waited_ = 0.0;
    double actionWaited_ = 0.0;
    uint64_t eventMark_ = 0;    // how many of the session's events were sent when last collected
    std::vector<std::string> events_;  // collected for the match being played
    std::vector<bool> lastCaught_;
    std::vector<bool> caughtNow_;  // this frame's flags, kept to reuse its storage
    const engine::GameObject* hiderOwner_ = nullptr;  // the body playerHider_ was found on
    engine::Ref<HiderController> playerHider_;
    int freed_ = 0;
    int caughtByCone_ = 0, caughtByRadar_ = 0;  // catches seen since the match started
    engine::ListenerId catchListener_ = 0;
    bool wonLast_ = false;  // the previous match was won
    bool shopTried_ = false, missionsTried_ = false;  // per menu visit
    int buyTarget_ = -1;    // the character being bought
    bool cpClosing_ = false;  // the cross-promotion panel's close was pressed; it goes after 0.5 s
};

}  // namespace hideseek::runner
