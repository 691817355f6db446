#include "runner/RoutePlayer.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <spdlog/spdlog.h>

#include "characters/HiderController.h"
#include "characters/MovementController.h"
#include "characters/Joystick.h"
#include "characters/ai/NpcController.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "frontend/GameplayUI.h"
#include "frontend/UIController.h"
#include "progression/DailyMission.h"
#include "progression/DailyMissionUI.h"
#include "progression/InventoryManager.h"
#include "progression/KeyChestManager.h"
#include "runner/UiScript.h"
#include "match/GameManagerFixed.h"
#include "runner/GameSession.h"
#include "services/CrossPromotions.h"
#include "services/PrivacyConsent.h"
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

// Every hider's caught flag, the player's hider last, into `now`.
void CaughtFlags(const GameplayScene& made, const HiderController* player, std::vector<bool>& now) {
    now.clear();
    for (const NpcController* hider : made.hiders) now.push_back(hider && hider->isBusted);
    if (made.hiderBody) now.push_back(player && player->isBusted);
}

}  // namespace

RoutePlayer::RoutePlayer(GameSession& session, const RunnerOptions& options,
                         std::function<void(const MatchReport&)> onMatch)
    : session_(session), options_(options), onMatch_(std::move(onMatch)) {
    // Only real catches count, not the stop of every computer hider at the end of a match.
    catchListener_ = MovementController::HiderCaught().AddListener(
        [this](MovementController&, MovementController&, MovementController::CatchBy by) {
            if (phase_ != Phase::Playing || !started_ || over_) return;
            ++(by == MovementController::CatchBy::Cone ? caughtByCone_ : caughtByRadar_);
        });
    BeginMatch();
}

RoutePlayer::~RoutePlayer() { MovementController::HiderCaught().RemoveListener(catchListener_); }

void RoutePlayer::CollectEvents() {
    // The session keeps only its newest events: the ones sent since the last call are at its end
    // (a frame sends far fewer than it keeps).
    const auto& events = session_.Events();
    const uint64_t sent = session_.EventsSent();
    const size_t fresh = static_cast<size_t>(std::min<uint64_t>(sent - std::min(eventMark_, sent), events.size()));
    for (size_t i = events.size() - fresh; i < events.size(); ++i) events_.push_back(events[i]);
    eventMark_ = sent;
}

void RoutePlayer::Report() {
    CollectEvents();
    // With no advert to wait for, the result press brings the next menu up in its own frame: from
    // that menu's start on, the events are the next match's.
    const auto chosen = std::find_if(events_.begin(), events_.end(),
                                     [](const std::string& e) { return e.find(":ModeSelected") != std::string::npos; });
    const auto nextMenu = std::find(chosen, events_.end(), "MainMenu:Started");
    std::vector<std::string> next(std::make_move_iterator(nextMenu), std::make_move_iterator(events_.end()));
    events_.erase(nextMenu, events_.end());
    report_.events = std::move(events_);
    events_ = std::move(next);
    if (onMatch_)
        onMatch_(report_);
    else
        matches_.push_back(report_);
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
    shopTried_ = missionsTried_ = false;
    buyTarget_ = -1;
    waited_ = actionWaited_ = 0.0;
}

void RoutePlayer::ForgetScene() {
    pilot_.Reset();
    rolePressed_ = started_ = over_ = sawIdle_ = false;
    sinceOffer_ = -1.0f;
    lastCaught_.clear();
    freed_ = caughtByCone_ = caughtByRadar_ = 0;
    const GameManagerFixed* gm = session_.made.manager;
    powerUpsMark_ = gm ? gm->playerPowerUps.size() : 0;
    throwsMark_ = gm ? gm->playerThrows : 0;
    hitsMark_ = gm ? gm->playerHits : 0;
    ticketsMark_ = gm ? gm->ticketsTaken : 0;
}

bool RoutePlayer::PlayingFrame(float dt) {
    CollectEvents();  // the old scene's events, before a new scene replaces it
    if (session_.ReloadIfAsked()) ForgetScene();  // the services' event list outlives the scene
    GameplayScene& made = session_.made;
    GameManagerFixed* gm = made.manager;
    UIController* ui = made.ui;
    if (!gm || !ui || !made.hud) {
        Fail(kRunNoStart, "the gameplay scene has no match driver or UI");
        return true;
    }
    const Panel panel = ui->currentPanel;
    // Counts releases by watching the caught flags change from frame to frame.
    auto observe = [&] {
        // The player's hider is looked up again when the body changes (or its component is gone).
        if (made.hiderBody != hiderOwner_ || !playerHider_) {
            hiderOwner_ = made.hiderBody;
            playerHider_ = hiderOwner_ ? hiderOwner_->GetComponent<HiderController>() : nullptr;
        }
        CaughtFlags(made, playerHider_.get(), caughtNow_);
        if (caughtNow_.size() == lastCaught_.size())
            for (size_t i = 0; i < caughtNow_.size(); ++i)
                if (!caughtNow_[i] && lastCaught_[i]) ++freed_;
        lastCaught_.swap(caughtNow_);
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
        if (!rolePressed_ && MenuErrand(made)) return false;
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
            if (const MovementController* body = gm->PlayerCharacter()) report_.character = body->currentSkin;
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
            if (Joystick* stick = made.Stick()) stick->Release();
        }
    }
    if (panel == Panel::ReviveScreen) Press(ui->noThanks);
    if (panel != Panel::Complete && panel != Panel::Fail) return false;

    engine::PlayerPrefs::Save();
    report_.outcome = panel == Panel::Complete ? "complete" : "fail";
    wonLast_ = panel == Panel::Complete;
    report_.seconds = endTime_ - startTime_;
    report_.caught = caughtByCone_ + caughtByRadar_;
    report_.caughtByCone = caughtByCone_;
    report_.caughtByRadar = caughtByRadar_;
    report_.freed = freed_;
    report_.coins = gm->collectablesScore - coinsAtStart_;
    report_.keys = gm->keyTaken ? 1 : 0;
    for (size_t i = std::min(powerUpsMark_, gm->playerPowerUps.size()); i < gm->playerPowerUps.size(); ++i)
        report_.powerups.emplace_back(NameOf(gm->playerPowerUps[i]));
    report_.throws = gm->playerThrows - throwsMark_;
    report_.hits = gm->playerHits - hitsMark_;
    report_.tickets = gm->ticketsTaken - ticketsMark_;
    phase_ = Phase::ResultAction;
    return true;
}

bool RoutePlayer::MenuErrand(GameplayScene& made) {
    UIController* ui = made.ui;
    GameManagerFixed* gm = made.manager;
    DailyMission* missions = DailyMission::instance;
    InventoryManager* inv = InventoryManager::instance;
    const auto pressNamed = [](const std::string& name) {
        engine::Button* b = UiScript::FindButton(name);
        return b && b->Invoke();
    };
    // The privacy question is answered first, as a new player does (it stands over every screen
    // until it is); the answer takes no frame of its own, so the matches play as they did.
    if (PrivacyConsent::NeedsAnswer()) pressNamed("Agree");
    // The missions panel collects what is complete as it opens. A mission that completes while it
    // is open (a collected reward's coins finish a coins mission) is collected with its row's
    // button, as a player would; once nothing waits the panel is closed.
    if (missions && missions->PanelOpen()) {
        for (const auto& row : missions->dailyMissionsUI)
            if (row && Press(row->rewardCollectBtn)) return true;
        if (!missions->RewardWaiting()) Press(ui->closeDailyMission);
        return true;
    }
    switch (ui->currentPanel) {
    case Panel::KeyRewardPanel:
        if (gm->keyCount > 0 && ui->keyChest && !ui->keyChest->allKeyRewards.empty()) {
            for (const auto& chest : ui->keyRewardedButtons)
                if (Press(chest)) return true;
        }
        // Keys an advert gave close the panel by themselves.
        if (gm->keyRewardGranted && gm->keyCount <= 0) return true;
        Press(ui->closeKeyRewardPanel);
        return true;
    case Panel::CharacterSelection:
        if (inv && buyTarget_ >= 0 && !inv->IsCharacterOwned(buyTarget_)) {
            if (inv->tempCharacter != buyTarget_) {
                if (!pressNamed("Character" + std::to_string(buyTarget_))) buyTarget_ = -1;
            } else if (!Press(inv->CoinsUnlockButton)) {
                buyTarget_ = -1;
            }
            return true;
        }
        buyTarget_ = -1;
        pressNamed("CloseCharacters");
        return true;
    case Panel::PetsSelection:
        pressNamed("ClosePets");
        return true;
    case Panel::GetNowItems:
        Press(ui->skipItemNowBtn);
        return true;
    case Panel::ThrowableSelection:
        pressNamed("CloseThrowables");
        return true;
    case Panel::MainMenu:
        if (missions && missions->RewardWaiting() && !missionsTried_) {
            missionsTried_ = true;
            pressNamed("DailyMissions");
            return true;
        }
        if (wonLast_ && !shopTried_ && inv) {
            shopTried_ = true;
            int cheapest = -1;
            for (int i = 0; i < inv->totalCharacters; ++i) {
                const int price = InventoryManager::PriceAt(inv->characterPrices, i);
                const bool advertOnly = std::find(inv->rewardedAdCharacters.begin(), inv->rewardedAdCharacters.end(), i) !=
                                        inv->rewardedAdCharacters.end();
                if (inv->IsCharacterOwned(i) || advertOnly || price <= 0 || !gm->HaveCoins(price)) continue;
                if (cheapest < 0 || price < InventoryManager::PriceAt(inv->characterPrices, cheapest)) cheapest = i;
            }
            if (cheapest >= 0 && pressNamed("Characters")) {
                buyTarget_ = cheapest;
                return true;
            }
        }
        return false;
    default:
        return false;
    }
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
        const bool won = report_.outcome == "complete";
        if (actionWaited_ > options_.matchLimit)
            return Fail(kRunNoEnd, "the result screen of match " + std::to_string(match_) + " never took the " +
                                       (won ? "next-level" : "restart") + " action");
        UIController* ui = session_.made.ui;
        // A get-now offer over the result screen is declined first.
        if (ui && ui->currentPanel == Panel::GetNow) Press(ui->SkipCharacterUnlockGetNowBtn);
        if (ui && ui->currentPanel == Panel::GetNowPet) Press(ui->SkipPetUnlockGetNowBtn);
        if (ui && Press(won ? ui->nextLevelBtn : ui->restartBtn)) {
            Report();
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
