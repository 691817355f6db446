// The end of a match: win or loss, the result panels and the revive.
#include <limits>

#include <spdlog/spdlog.h>

#include "characters/AccessoriesInfo.h"
#include "characters/BasicMovementController.h"
#include "characters/MovementController.h"
#include "characters/ai/NpcController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "frontend/GameplayUI.h"
#include "frontend/RateUsManager.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "progression/DailyMission.h"
#include "progression/InventoryManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"

namespace hideseek {

namespace {
// Added to what is left on the clock, so a seeker revived after a timeout goes on with 25 seconds.
constexpr float kSeekerReviveSeconds = 25.0f;
constexpr float kReviveCountdown = 3.0f;
constexpr int kRateUsEvery = 6;

// Accepts a missing character and a character without an animator, so callers need not check
// either.
void SetBool(MovementController* mc, const char* name, bool value) {
    if (!mc) return;
    if (engine::Animator* a = mc->ModelAnimator()) a->SetBool(name, value);
}

// Without an AdsManager the answer is no, not yes.
bool AdsAllowed() { return AdsManager::instance && !AdsManager::instance->CheckNoAds(); }
}  // namespace

// The clock and the last catch can both start this. The first to get here decides the outcome and
// later ones leave at once.
engine::Coroutine GameManagerFixed::GameOver(float timer, bool complete) {
    if (GameOverCheck) co_return;
    spdlog::info("Game is over ! {}", complete);
    CleanRagdollContainer();
    // Raised before the first wait, with no suspension between the test and this line, so a second
    // GameOver cannot slip in during the delay. It also stops GameTimer, Pause and
    // CheckCompletion.
    GameOverCheck = true;
    if (UICamera) UICamera->SetActive(false);
    SFXController::ChangeBGVolume(0.1f);
    SFXController::StopBG();
    TimerOn = false;
    if (complete) SFXController::Play(SoundClip::victory, 0.35f, engine::HapticPreset::HeavyImpact);
    co_await engine::WaitForSeconds{timer};
    if (complete) LevelComplete();
    else LevelFail();
    // Done after the outcome has been handled, so that physics no longer pushes the player about
    // behind the result panel.
    if (mainPlayer)
        if (auto* rb = mainPlayer->GetComponent<engine::Rigidbody>()) rb->isKinematic = true;
}

void GameManagerFixed::CleanRagdollContainer() {
    if (!ragdoll_Container) return;
    for (engine::Transform* child : ragdoll_Container->transform().children()) scene().Destroy(&child->gameObject());
}

void GameManagerFixed::LevelComplete() {
    npcCount = -1;
    // Before the outcome event, which is the last of the match's analytics.
    if (isPetRewarded && lockedGamePlayPet.hasLockedPet) {
        // The manager's own inventory goes first; the shared instance is the fallback when none is
        // assigned.
        InventoryManager* inv = gameInventoryController ? gameInventoryController.get() : InventoryManager::instance;
        if (inv) inv->UnlockPet(lockedGamePlayPet.index);
    }
    const std::string n = std::to_string(currentLevel);
    if (currentMode == mode::bonus) AnalyticsAdsManager::Send("Gameplay:BonusLevel" + n + ":Completed");
    else if (bossMode) AnalyticsAdsManager::Send("Gameplay:BossLevel" + n + ":Completed");
    else AnalyticsAdsManager::Send("Gameplay:Level" + n + ":Completed");

    // Bonus and boss wins leave the saved level as it is. PlayAgain relies on this: it steps back
    // in the ordinary mode alone.
    if (currentMode != mode::bonus && !bossMode) {
        // A corrupted save at the largest int stays there rather than overflow.
        const int saved = keys::CurrentLevel.Get();
        const int next = saved < std::numeric_limits<int>::max() ? saved + 1 : saved;
        keys::CurrentLevel.Set(next);
        // With 20 levels, winning the last one, index 19, makes next 20 and raises the flag. The
        // count may go on past the table, but the key is written just the first time.
        if (next >= static_cast<int>(LevelInfo.size()) && !AllLevelsCompleted) {
            AllLevelsCompleted = true;
            keys::AllLevelsCompleted.Set(1);
        }
    }

    MovementController* player = PlayerCharacter();
    // A seeker is rated by how many got away; in the other cases a win gives three stars.
    if (player && player->myBehavior == behavior::seeker && currentMode == mode::seeker) WinStarForSeeker();
    else if (UIController::instance) UIController::instance->ActiveStarAfterWin(3);
    if (UIController::instance) UIController::instance->SpinnerLine();

    SaveCoins();
    SFXController::Play(SoundClip::win, 0.35f, engine::HapticPreset::Success);

    // When a hider wins, the others must be halted here: the seeker gets its losing pose and the
    // remaining objectives stop. The player is halted below, whatever the mode.
    if (player && player->myBehavior == behavior::hider && currentMode != mode::bonus) {
        if (npcSeeker)
            if (auto* seeker = npcSeeker->GetComponent<MovementController>()) {
                seeker->PlayerStop();
                SetBool(seeker, "loose", true);
            }
        for (auto& mc : levelObjectives)
            if (mc) mc->PlayerStop();
    }
    if (player) {
        player->PlayerStop();
        SetBool(player, "Celebration", true);
    }
    if (confettiParticle && mainPlayer) {
        engine::Vector3 at = mainPlayer->transform().position();
        // Only x and z follow the player; the confetti keeps the height it was placed at.
        at.y = confettiParticle->transform().position().y;
        confettiParticle->transform().SetPosition(at);
        confettiParticle->SetActive(true);
    }
    RequestRateUs();
    // The first true allows the unlock bar, the second the automatic ad before the panel.
    StartCoroutine(ShowPanel(Panel::Complete, 1.0f, true, true));
    AddCollectableScore(collectablesScore);
    DailyMission::Report(MissionTypes::Levels);
    if (indicator) indicator->SetActive(false);
    // Waits the same second as the panel does, so the hiders stop about when the result appears.
    StartCoroutine(StopAllHiderNpc(1.0f));
}

// Three stars with none left, two with one left, one otherwise. If the threshold is 3 and two are
// still free at the end, the match is won with one star.
void GameManagerFixed::WinStarForSeeker() {
    int stars = 1;
    if (totalObjectives == 0) stars = 3;
    else if (totalObjectives == 1) stars = 2;
    if (UIController::instance) UIController::instance->ActiveStarAfterWin(stars);
}

// Does not touch the saved level, so the same one is there to be tried again.
void GameManagerFixed::LevelFail() {
    npcCount = -1;
    const std::string n = std::to_string(currentLevel);
    AnalyticsAdsManager::Send(std::string(bossMode ? "Gameplay:BossLevel" : "Gameplay:Level") + n + ":Failed");
    SFXController::Play(SoundClip::lose, 0.25f, engine::HapticPreset::Failure);
    if (MovementController* player = PlayerCharacter()) {
        player->PlayerStop();
        SetBool(player, "Acquire", false);
        SetBool(player, "loose", true);
    }
    StartCoroutine(SeekerPlayerStop());
    UIController* ui = UIController::instance;
    if (ui && ui->reviveMe) {
        // With a revive on offer the match may still go on, so the hiders are not stopped and no
        // ad is allowed before the choice. The other branch treats the loss as final and does
        // both.
        StartCoroutine(ShowPanel(Panel::ReviveScreen, 3.0f, false, false));
    } else {
        StartCoroutine(StopAllHiderNpc(1.5f));
        StartCoroutine(ShowPanel(Panel::Fail, 1.5f, false, true));
    }
    // The key in memory goes back to the saved count too, so that no later save keeps it.
    if (keyTaken) keyCount = keys::Keys.Get();
    keyTaken = false;
}

// Does nothing in seeker mode, where the player is the seeker and LevelFail has already stopped
// it. Otherwise it stops the NPC seeker a frame later and raises resumeController, which a revive
// lowers again.
engine::Coroutine GameManagerFixed::SeekerPlayerStop() {
    co_await engine::NextFrame{};
    if (currentMode == mode::seeker || !npcSeeker) co_return;
    if (auto* seeker = npcSeeker->GetComponent<MovementController>()) seeker->PlayerStop();
    resumeController = true;
}

engine::Coroutine GameManagerFixed::StopAllHiderNpc(float delay) {
    co_await engine::WaitForSeconds{delay};
    // The level may have been reset for the next match meanwhile (a quick Restart or Next); its
    // hiders must not be stopped, which would count them as caught.
    if (!GameOverCheck) co_return;
    // Switches the inactive ones on first, because the loop below passes over whatever is not
    // active.
    EnableAllNpcs();
    for (auto& npc : npcPlayers) {
        // Still needed after EnableAllNpcs: that sets an object's own flag, and an inactive parent
        // keeps it inactive in the hierarchy.
        if (!npc || !npc->activeInHierarchy()) continue;
        if (auto* mc = npc->GetComponent<MovementController>()) mc->StopAgent();
    }
}

void GameManagerFixed::EnableAllNpcs() {
    for (auto& npc : npcPlayers)
        if (npc && !npc->activeSelf()) npc->SetActive(true);
}

// Waits, perhaps shows an ad, then opens the panel. With the ad the panel comes a second later
// than duration says: a win asks for 1 second and gets it after about 2.
engine::Coroutine GameManagerFixed::ShowPanel(Panel panelName, float duration, bool check, bool autoAd) {
    co_await engine::WaitForSeconds{duration};
    AnalyticsAdsManager* analytics = AnalyticsAdsManager::instance;
    AdsManager* ads = AdsManager::instance;
    // The counterpart of AutoAdOnGameOver: the setting that makes the buttons skip their ad makes
    // this one run.
    if (autoAd && AdsAllowed() && analytics && analytics->autoAdOnGameOver && ads && ads->CheckiAdAvailability() &&
        ads->CanShowInterstitialAfterDelay()) {
        if (UIController::instance) UIController::instance->TogglePanel(Panel::LoadingAd);
        co_await engine::WaitForSeconds{1.0f};
        ShowGameOverAd();
    }
    // Fetched after the last wait, since the instance may have changed while the coroutine was
    // suspended.
    UIController* ui = UIController::instance;
    if (panelName == Panel::Complete && ui) {
        if (ui->restartNext) ui->restartNext->SetActive(true);
        if (ui->winNext) ui->winNext->SetActive(true);
        if (ui->menuPet) ui->menuPet->SetActive(false);
        PlayCoinParticle();
        if (check && currentMode != mode::bonus) {
            InventoryManager* inv = gameInventoryController ? gameInventoryController.get() : InventoryManager::instance;
            // 1 selects the character bar and 0 the pet bar, the same meaning as in SkipLevel.
            // Neither starts when its unlock count is zero.
            const int order = keys::BarOrder.Get();
            if (order == 1 && inv && inv->CharacterUnlockCount()) StartCharacterUnlockBar();
            else if (order == 0 && inv && inv->PetsUnlockCount()) StartPetUnlockBar();
        } else if (currentMode == mode::bonus && ui->characterBar) {
            ui->characterBar->SetActive(false);
        }
    }
    // Opens last, when the buttons and bars on it have been set.
    if (ui) ui->TogglePanel(panelName);
}

void GameManagerFixed::ShowGameOverAd() {
    AdsManager* ads = AdsManager::instance;
    AnalyticsAdsManager* analytics = AnalyticsAdsManager::instance;
    if (!ads) return;
    // Level 0 stays without an ad unless showInterstitial asks for one; from level 1 on the level
    // is no obstacle.
    const bool levelAllows = currentLevel > 0 || (analytics && analytics->showInterstitial);
    if (ads->CanShowInterstitialAfterDelay() && levelAllows && !isFreeAdRemovePurchased && !ads->canShowAutoIAds)
        ads->ShowInterstitial();
}

void GameManagerFixed::RequestRateUs() {
    // "RateUsCheck" is only read: every sixth level asks again, replays included.
    if (currentLevel > 0 && currentLevel % kRateUsEvery == 0 && currentLevel != keys::RateUsCheck.Get()) {
        if (RateUsManager::instance) RateUsManager::instance->ShowRateUs();
    }
}

// Brings a finished match back to life. GameOverCheck falls at once, but TimerOn stays down until
// the countdown below is over, so the clock stands still meanwhile.
void GameManagerFixed::RevivePlayer() {
    if (!GameOverCheck) return;
    GameOverCheck = false;
    MovementController* player = PlayerCharacter();
    SetBool(player, "loose", false);
    UIController* ui = UIController::instance;
    if (currentMode == mode::seeker) {
        for (auto& npc : npcPlayers)
            if (npc)
                for (AccessoriesInfo* acc : npc->GetComponentsInChildren<AccessoriesInfo>(true)) acc->DisableSelectedAccessory();
        if (ui && ui->onlyOneLeftText) ui->onlyOneLeftText->SetActive(false);
    } else if (player) {
        // A revived hider can move right away while the NPC seeker waits out the countdown, which
        // gives a head start. In seeker mode it is the player who has to wait.
        player->ResumeController();
    }
    if (ui) ui->TogglePanel(Panel::Gameplay);
    if (ui && ui->hud) ui->hud->TimeToHide = kReviveCountdown;
    SFXController::Play(SoundClip::Timer, 0.2f);
    StartCoroutine([](GameManagerFixed* self) -> engine::Coroutine {
        UIController* u = UIController::instance;
        GameplayUI* hud = u ? u->hud.get() : nullptr;
        // The display counts the three seconds down; the match resumes when it reaches zero.
        float left = kReviveCountdown;
        while (left > 0.0f) {
            co_await engine::NextFrame{};
            left -= engine::Time::deltaTime();
            // u->hud is tested again after each wait because the reference can become empty
            // meanwhile, which the plain pointer would not show. The last step is cut to zero, so
            // no negative time is displayed.
            if (hud && u && u->hud) hud->TimeToHide = left > 0.0f ? left : 0.0f;
        }
        SFXController::StopSound();
        SFXController::Play(SoundClip::levelStart, 0.15f, engine::HapticPreset::Selection);
        MovementController* p = self->PlayerCharacter();
        if (self->currentMode == mode::seeker) {
            self->TimeLeft += kSeekerReviveSeconds;
            // Both cues are armed again: from 25 seconds the clock passes the ten and five second
            // marks once more.
            self->playedCountDown = false;
            self->shownColorAlert = false;
            self->TimerOn = true;
            if (p) p->ResumeController();
        } else {
            // A hider gets no extra seconds; the clock goes on from where it stopped, and now the
            // seeker is let go.
            self->TimerOn = true;
            self->resumeController = false;
            if (self->npcSeeker)
                if (auto* seeker = self->npcSeeker->GetComponent<MovementController>()) seeker->ResumeController();
        }
    }(this));
}

// Puts the touch controls and their hint back, then takes the common path. If the match is not
// over RevivePlayer returns at once, but the settings made here remain.
void GameManagerFixed::ReviveFree() {
    if (controller) controller->SetActive(true);
    if (UIController::instance && UIController::instance->DragToMoveHint)
        UIController::instance->DragToMoveHint->SetActive(true);
    isGameTouchStarts = true;
    noAdPlease = true;
    RevivePlayer();
}

// Revives nobody and starts no timer: whatever state is given, it is stored in isToucOnControl and
// that is all.
void GameManagerFixed::MainPlayerRevivTime(bool state) {
    spdlog::info("Alive me if i am hitted ! ");
    isToucOnControl = state;
}

}  // namespace hideseek
