#include "runner/RoutePlayer.h"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "characters/HiderController.h"
#include "characters/Joystick.h"
#include "characters/ai/NpcController.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "frontend/HUD.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "runner/GameSession.h"
#include "services/CrossPromotions.h"
#include "shared/PrefKeys.h"

namespace hideseek::runner {

namespace {

constexpr float kOfferRetrySeconds = 10.0f;

bool Press(const engine::Ref<engine::Button>& button) { return button && button->Invoke(); }

const char* ModeName(mode m) {
    switch (m) {
        case mode::seeker: return "seeker";
        case mode::bonus: return "bonus";
        default: return "hider";
    }
}

// Every hider's caught flag, the player's hider last.
std::vector<bool> CaughtFlags(const GameplayScene& made) {
    std::vector<bool> now;
    for (const NpcController* hider : made.hiders) now.push_back(hider && hider->isBusted);
    if (made.hiderBody) {
        const auto* player = made.hiderBody->GetComponent<HiderController>();
        now.push_back(player && player->isBusted);
    }
    return now;
}

}  // namespace

RoutePlayer::RoutePlayer(GameSession& session, const RunnerOptions& options,
                         std::function<void(const MatchReport&)> onMatch)
    : session_(session), options_(options), onMatch_(std::move(onMatch)) {
    BeginMatch();
}

RoutePlayer::State RoutePlayer::Fail(int status, std::string line) {
    spdlog::info("Play stopped: {}", line);  // the caller prints the one line
    status_ = status;
    error_ = std::move(line);
    state_ = State::Failed;
    return state_;
}

void RoutePlayer::BeginMatch() {
    ++match_;
    phase_ = Phase::Playing;
    report_ = {};
    report_.match = match_;
    report_.level = keys::CurrentLevel.Get();
    ForgetScene();
    startTime_ = endTime_ = 0.0;
    coinsAtStart_ = 0;
    waited_ = actionWaited_ = 0.0f;
}

void RoutePlayer::ForgetScene() {
    pilot_.Reset();
    rolePressed_ = started_ = over_ = sawIdle_ = false;
    sinceOffer_ = -1.0f;
    lastCaught_.clear();
    caught_ = freed_ = 0;
}

bool RoutePlayer::PlayingFrame(float dt) {
    if (session_.ReloadIfAsked()) ForgetScene();
    GameplayScene& made = session_.made;
    GameManagerFixed* gm = made.manager;
    UIController* ui = made.ui;
    if (!gm || !ui || !made.hud) {
        Fail(kRunNoStart, "the gameplay scene has no match driver or UI");
        return true;
    }
    const Panel panel = ui->currentPanel;
    // Counts catches and releases by watching the caught flags change from frame to frame.
    auto observe = [&] {
        std::vector<bool> now = CaughtFlags(made);
        if (now.size() == lastCaught_.size())
            for (size_t i = 0; i < now.size(); ++i) {
                if (now[i] && !lastCaught_[i]) ++caught_;
                if (!now[i] && lastCaught_[i]) ++freed_;
            }
        lastCaught_ = std::move(now);
    };

    if (!started_) {
        if (!gm->isGameStarted && !gm->GameOverCheck) sawIdle_ = true;
        if (!sawIdle_) return false;
        // An offer is accepted once each time it shows: the rewarded advert takes a while to pay,
        // and a person does not keep pressing meanwhile (only again if nothing happened for a while).
        if (panel != Panel::BonusLevel && panel != Panel::BossLevel) {
            sinceOffer_ = -1.0f;
        } else if (sinceOffer_ < 0.0f || sinceOffer_ > kOfferRetrySeconds) {
            if (Press(panel == Panel::BonusLevel ? ui->bonusPlay : ui->bossPlay)) sinceOffer_ = 0.0f;
        } else {
            sinceOffer_ += dt;
        }
        if (panel == Panel::MainMenu && !rolePressed_) {
            const auto& button = options_.role == PlayRole::seeker  ? ui->BtnSeek
                                 : options_.role == PlayRole::arrow ? ui->BtnArrowPlay
                                                                    : ui->BtnHide;
            rolePressed_ = Press(button);
        }
        if (made.hud->waitingForTouch) made.hud->Touch();
        if (gm->isGameStarted) {
            started_ = true;
            startTime_ = engine::Time::timeAsDouble();
            report_.mode = ModeName(gm->currentMode);
            report_.boss = gm->bossMode;
            coinsAtStart_ = gm->collectablesScore;
            observe();
        }
        return false;
    }

    observe();
    if (!over_) {
        pilot_.Drive(made, dt);
        if (gm->GameOverCheck || panel == Panel::ReviveScreen || panel == Panel::Complete || panel == Panel::Fail) {
            over_ = true;
            endTime_ = engine::Time::timeAsDouble();
            if (made.joystick) made.joystick->Release();
        }
    }
    if (panel == Panel::ReviveScreen) Press(ui->noThanks);
    if (panel != Panel::Complete && panel != Panel::Fail) return false;

    engine::PlayerPrefs::Save();
    report_.outcome = panel == Panel::Complete ? "complete" : "fail";
    report_.seconds = endTime_ - startTime_;
    report_.caught = caught_;
    report_.freed = freed_;
    report_.coins = gm->collectablesScore - coinsAtStart_;
    report_.keys = gm->keyTaken ? 1 : 0;
    const auto& events = session_.Events();
    for (size_t i = std::min(eventMark_, events.size()); i < events.size(); ++i) report_.events.push_back(events[i]);
    matches_.push_back(report_);
    if (onMatch_) onMatch_(report_);
    phase_ = Phase::ResultAction;
    return true;
}

RoutePlayer::State RoutePlayer::Frame(float dt) {
    if (state_ != State::Playing) return state_;
    // The cross-promotion panel (no interstitial was ready) pauses the game until it is closed.
    if (CrossPromotions* cp = CrossPromotions::instance; cp && cp->panel && cp->panel->activeSelf() && !cpClosing_) {
        cp->CloseCpPanel();
        cpClosing_ = true;
    } else if (!CrossPromotions::instance || !CrossPromotions::instance->panel ||
               !CrossPromotions::instance->panel->activeSelf()) {
        cpClosing_ = false;
    }
    for (;;) {
        if (phase_ == Phase::Playing) {
            if (waited_ > options_.matchLimit)
                return Fail(started_ ? kRunNoEnd : kRunNoStart,
                            "match " + std::to_string(match_) + (started_ ? " did not end" : " did not start") +
                                " within " + std::to_string(static_cast<int>(options_.matchLimit)) +
                                " s of game time");
            if (PlayingFrame(dt)) {
                if (state_ == State::Failed) return state_;
                continue;  // the result is known: its action is tried before the next step
            }
            session_.Step(dt);
            waited_ += dt;
            return state_;
        }
        // The result action; its button may need a few frames before it takes a press.
        const bool won = matches_.back().outcome == "complete";
        if (actionWaited_ > options_.matchLimit)
            return Fail(kRunNoEnd, "the result screen of match " + std::to_string(match_) + " never took the " +
                                       (won ? "next-level" : "restart") + " action");
        UIController* ui = session_.made.ui;
        if (ui && Press(won ? ui->nextLevelBtn : ui->restartBtn)) {
            eventMark_ = session_.Events().size();
            if (options_.matches > 0 && match_ >= options_.matches) {
                state_ = State::Finished;
                return state_;
            }
            BeginMatch();
            continue;
        }
        session_.Step(dt);
        actionWaited_ += dt;
        return state_;
    }
}

}  // namespace hideseek::runner
