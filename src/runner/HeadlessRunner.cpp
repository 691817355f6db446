#include "runner/HeadlessRunner.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "characters/HiderController.h"
#include "characters/Joystick.h"
#include "characters/ai/NpcController.h"
#include "content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "frontend/HUD.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "match/GameplaySceneBuilder.h"
#include "runner/Autopilot.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"

namespace hideseek::runner {

namespace {

bool Press(const engine::Ref<engine::Button>& button) { return button && button->Invoke(); }

const char* ModeName(mode m) {
    switch (m) {
        case mode::seeker: return "seeker";
        case mode::bonus: return "bonus";
        default: return "hider";
    }
}

// The scene and everything the runner reads from it; rebuilt when the match asks for a reload.
class Session {
public:
    explicit Session(const content::ContentLibrary& content) : content_(content) { Rebuild(); }
    ~Session() {
        scene_.reset();
        engine::Scene::SetCurrent(nullptr);
    }

    void Rebuild() {
        made = {};
        scene_.reset();
        scene_ = std::make_unique<engine::Scene>("gameplay");
        engine::Scene::SetCurrent(scene_.get());
        made = GameplaySceneBuilder::Build(*scene_, content_);
        reloads_ = made.manager ? made.manager->sceneReloadRequests : 0;
        eventMark = 0;
    }

    // True when the scene was rebuilt.
    bool ReloadIfAsked() {
        if (!made.manager || made.manager->sceneReloadRequests == reloads_) return false;
        spdlog::info("Headless: the match asked for a new scene");
        Rebuild();
        return true;
    }

    void Step(float dt) {
        scene_->Step(dt);
        engine::PlayerPrefs::Save();
    }

    const std::vector<std::string>& Events() const {
        static const std::vector<std::string> none;
        return made.analytics ? made.analytics->sentEvents : none;
    }

    GameplayScene made;
    size_t eventMark = 0;  // events before this index belong to earlier matches

private:
    const content::ContentLibrary& content_;
    std::unique_ptr<engine::Scene> scene_;
    int reloads_ = 0;
};

// Counts catches and releases by watching every hider's caught flag change from frame to frame.
class CageWatch {
public:
    void Observe(const GameplayScene& made) {
        std::vector<bool> now;
        for (const NpcController* hider : made.hiders) now.push_back(hider && hider->isBusted);
        if (made.hiderBody) {
            const auto* player = made.hiderBody->GetComponent<HiderController>();
            now.push_back(player && player->isBusted);
        }
        if (now.size() == last_.size())
            for (size_t i = 0; i < now.size(); ++i) {
                if (now[i] && !last_[i]) ++caught;
                if (!now[i] && last_[i]) ++freed;
            }
        last_ = std::move(now);
    }

    int caught = 0;
    int freed = 0;

private:
    std::vector<bool> last_;
};

}  // namespace

const char* HeadlessRunner::MenuRoute() {
    return "Menus are gone through as a player would: on the main menu the role button is pressed "
           "(Hide, Seek, or the arrow's Play for --role arrow) and the first touch is given when the "
           "hider countdown waits for it; a bonus level offer is accepted (Play); a boss level offer is "
           "taken through the simulated rewarded advert (or a ticket); the revive offer is declined with "
           "No thanks; after a win the Next level action is pressed, after a loss Restart.";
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

    Session session(content);
    Autopilot pilot;
    const float dt = options.step;

    for (int m = 1; m <= options.matches; ++m) {
        MatchReport report;
        report.match = m;
        report.level = keys::CurrentLevel.Get();
        CageWatch cages;
        pilot.Reset();
        bool rolePressed = false, started = false, over = false;
        // The previous match's flags linger until its level is rebuilt: a start counts only after
        // the driver has been seen idle.
        bool sawIdle = false;
        double startTime = 0.0, endTime = 0.0;
        int coinsAtStart = 0;
        float waited = 0.0f;

        for (;;) {
            if (waited > options.matchLimit)
                return fail(started ? kRunNoEnd : kRunNoStart,
                            "match " + std::to_string(m) + (started ? " did not end" : " did not start") +
                                " within " + std::to_string(static_cast<int>(options.matchLimit)) +
                                " s of game time");
            if (session.ReloadIfAsked()) {
                rolePressed = started = over = sawIdle = false;
                cages = {};
                pilot.Reset();
            }
            GameplayScene& made = session.made;
            GameManagerFixed* gm = made.manager;
            UIController* ui = made.ui;
            if (!gm || !ui || !made.hud) return fail(kRunNoStart, "the gameplay scene has no match driver or UI");
            const Panel panel = ui->currentPanel;

            if (!started) {
                if (!gm->isGameStarted && !gm->GameOverCheck) sawIdle = true;
                if (!sawIdle) {
                    session.Step(dt);
                    waited += dt;
                    continue;
                }
                if (panel == Panel::BonusLevel) Press(ui->bonusPlay);
                else if (panel == Panel::BossLevel) Press(ui->bossPlay);
                else if (panel == Panel::MainMenu && !rolePressed) {
                    const auto& button = options.role == PlayRole::seeker  ? ui->BtnSeek
                                         : options.role == PlayRole::arrow ? ui->BtnArrowPlay
                                                                           : ui->BtnHide;
                    rolePressed = Press(button);
                }
                if (made.hud->waitingForTouch) made.hud->Touch();
                if (gm->isGameStarted) {
                    started = true;
                    startTime = engine::Time::timeAsDouble();
                    report.mode = ModeName(gm->currentMode);
                    report.boss = gm->bossMode;
                    coinsAtStart = gm->collectablesScore;
                    cages.Observe(made);
                }
            } else {
                cages.Observe(made);
                if (!over) {
                    pilot.Drive(made, dt);
                    if (gm->GameOverCheck || panel == Panel::ReviveScreen || panel == Panel::Complete ||
                        panel == Panel::Fail) {
                        over = true;
                        endTime = engine::Time::timeAsDouble();
                        if (made.joystick) made.joystick->Release();
                    }
                }
                if (panel == Panel::ReviveScreen) Press(ui->noThanks);
                if (panel == Panel::Complete || panel == Panel::Fail) {
                    engine::PlayerPrefs::Save();
                    report.outcome = panel == Panel::Complete ? "complete" : "fail";
                    report.seconds = endTime - startTime;
                    report.caught = cages.caught;
                    report.freed = cages.freed;
                    report.coins = gm->collectablesScore - coinsAtStart;
                    report.keys = gm->keyTaken ? 1 : 0;
                    const auto& events = session.Events();
                    for (size_t i = std::min(session.eventMark, events.size()); i < events.size(); ++i)
                        report.events.push_back(events[i]);
                    result.matches.push_back(report);
                    if (onMatch) onMatch(report);
                    break;
                }
            }
            session.Step(dt);
            waited += dt;
        }

        // The result action; its button may need a few frames before it takes a press.
        const bool won = result.matches.back().outcome == "complete";
        for (float t = 0.0f;; t += dt) {
            if (t > options.matchLimit) return fail(kRunNoEnd, "the result screen of match " + std::to_string(m) +
                                                                   " never took the " +
                                                                   (won ? "next-level" : "restart") + " action");
            if (Press(won ? session.made.ui->nextLevelBtn : session.made.ui->restartBtn)) break;
            session.Step(dt);
        }
        session.eventMark = session.Events().size();
    }
    return result;
}

}  // namespace hideseek::runner
