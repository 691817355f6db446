// Result-screen actions, the reload of the level in the same scene, and pause.

#include <spdlog/spdlog.h>

#include "characters/HiderController.h"
#include "characters/MovementController.h"
#include "characters/RadarHandler.h"
#include "characters/SeekerController.h"
#include "characters/ai/NpcController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/GameEventService.h"
#include "frontend/SFXController.h"
#include "frontend/SplashScreen.h"
#include "frontend/UIController.h"
#include "match/BossSpawnManager.h"
#include "match/CameraFollowerFixed.h"
#include "match/VisualEffects.h"
#include "level/ItemsPooler.h"
#include "match/GameManagerFixed.h"
#include "progression/DailyMission.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"
#include "shared/SaturatingAdd.h"

namespace hideseek {

namespace {
constexpr float kResetClock = 30.0f;
// How far SkipLevel moves the end of an unlock bar. The start takes the old end first, so the bar
// fills on from where it stood.
constexpr float kBarStep = 0.2f;
constexpr int kXRayAuraSlot = 10;
const engine::Vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// True when ShowPanel is the one to put up the ad together with the result panel; the button
// handlers then skip theirs, so that one result does not ask twice. With no AnalyticsAdsManager it
// is false and the buttons ask.
bool AutoAdOnGameOver() { return AnalyticsAdsManager::instance && AnalyticsAdsManager::instance->autoAdOnGameOver; }

// Null both for a missing object and for an object without the component, so callers test one
// pointer.
BossSpawnManager* BossSpawner(const engine::Ref<engine::GameObject>& boss) {
    return boss ? boss->GetComponent<BossSpawnManager>() : nullptr;
}

// The saved level moved by one; a corrupted save at either end of int stays there.
int StepLevel(int level, int step) { return SaturatingAdd(level, step); }

void ClearHits(MovementController* mc) {
    if (mc) mc->hitTargets.clear();
}
}  // namespace

// Leaves CurrentLevel alone, because LevelComplete has already moved it on for an ordinary win. A
// boss match does not move it there, so what advances here is CurrentBoss.
void GameManagerFixed::NextLevel() {
    AnalyticsAdsManager::Send("Gameplay:Level" + std::to_string(currentLevel) + ":NextBtnClick");
    keys::LevelKey.Set(0);
    SaveKeys();
    if (bossMode) {
        keys::BossAlreadyPlay.Set(0);
        keys::CurrentBoss.Set(SaturatingAdd(keys::CurrentBoss.Get(), 1));
        if (BossSpawnManager* boss = BossSpawner(npcSeekerBoss)) {
            boss->BossSpawnerRest();
            boss->BossLevelDone();
        }
        // Lowered before the rebuild, so that GameInitilizer and Start run with the flag down.
        bossMode = false;
    }
    if (!AutoAdOnGameOver()) ShowGameOverAd();
    LoadSceneWithDelay();
}

// Takes back the step that LevelComplete made: a win on level 4 saved 5, and this puts 4 back. A
// bonus match saved no step, so there is nothing to undo and no ad is asked for.
void GameManagerFixed::PlayAgain() {
    const bool bonus = currentMode == mode::bonus;
    if (!bonus) {
        // Has to be tested before the count is stepped down. With 20 levels, winning the last one
        // saves 20 and raises the flag; here 20 >= 20 clears it, and then the count returns to 19.
        // After the step the test would fail and the flag would stay up.
        if (keys::CurrentLevel.Get() >= static_cast<int>(LevelInfo.size()) && AllLevelsCompleted) {
            AllLevelsCompleted = false;
            keys::AllLevelsCompleted.Set(0);
        }
        if (bossMode) keys::BossLevelCheck.Set(0);
        else keys::CurrentLevel.Set(StepLevel(keys::CurrentLevel.Get(), -1));
        if (!AutoAdOnGameOver()) ShowGameOverAd();
    }
    // The rebuild can be half a second away, so the buttons go off first to keep another tap from
    // starting a second one. CheckButtonsToEnable runs later, in NextLevelModifyFunction.
    if (UIController::instance) UIController::instance->DisableAllBtns();
    LoadSceneWithDelay();
}

// Rebuilds the match in place and moves no level count; SkipLevel does its own counting before it
// calls this. The overload that takes a bool goes another way and asks for a scene reload.
void GameManagerFixed::RestartGame() {
    if (currentMode == mode::bonus || bossMode) {
        keys::BossLevelCheck.Set(0);
    } else if (!AutoAdOnGameOver()) {
        ShowGameOverAd();
    }
    if (UIController::instance) UIController::instance->DisableAllBtns();
    NextLevelAfterAdvert(AdsManager::instance && AdsManager::instance->IsrAdReady());
}

// Moves on without a win. LevelComplete does not run on this path, so the unlock bar, the level
// count and the boss count are advanced here instead.
void GameManagerFixed::SkipLevel() {
    if (keys::BarOrder.Get() == 1) {
        // The old end must be copied before it is raised. From an end of 0.4 the bar gets start
        // 0.4 and end 0.6; in the other order both would be 0.6 and nothing would be seen to fill.
        // A BarOrder other than 0 or 1 moves neither bar.
        keys::StartSliderValue.Set(keys::EndSliderValue.Get());
        keys::EndSliderValue.Set(keys::EndSliderValue.Get() + kBarStep);
    } else if (keys::BarOrder.Get() == 0) {
        keys::StartPetSliderValue.Set(keys::EndPetSliderValue.Get());
        keys::EndPetSliderValue.Set(keys::EndPetSliderValue.Get() + kBarStep);
    }
    if (!bossMode) keys::CurrentLevel.Set(StepLevel(keys::CurrentLevel.Get(), 1));
    // Wraps at the end of the table: with 20 levels, a skip from 19 gives 20, which becomes 0. A
    // boss match did not step the count above, but it is still tested here.
    if (keys::CurrentLevel.Get() >= static_cast<int>(LevelInfo.size())) {
        if (CompleteText) CompleteText->text = "Game complete! Restart from first level";
        keys::CurrentLevel.Set(0);
    }
    if (bossMode) {
        keys::CurrentBoss.Set(SaturatingAdd(keys::CurrentBoss.Get(), 1));
        if (BossSpawnManager* boss = BossSpawner(npcSeekerBoss)) boss->BossLevelDone();
    }
    // Must be down before RestartGame is called, or that would take its boss branch and set
    // BossLevelCheck to 0.
    bossMode = false;
    keys::BossAlreadyPlay.Set(0);
    AdsManager* ads = AdsManager::instance;
    // Unlike ShowGameOverAd this has no test of the level, so a skip on level 0 can show an ad
    // too.
    if (ads && ads->CanShowInterstitialAfterDelay() && !isFreeAdRemovePurchased && !ads->canShowAutoIAds)
        ads->ShowInterstitial();
    RestartGame();
}

// Turns the boss down: the current level is noted in BossLevelCheck, which RestartGame and
// PlayAgain put back to 0 for a boss match, and the next boss is lined up. It then asks for a
// scene reload through the counter instead of rebuilding in place.
void GameManagerFixed::ChickenOut() {
    keys::BossLevelCheck.Set(currentLevel);
    keys::CurrentBoss.Set(SaturatingAdd(keys::CurrentBoss.Get(), 1));
    if (BossSpawnManager* boss = BossSpawner(npcSeekerBoss)) boss->BossLevelDone();
    if (!bossMode && !AutoAdOnGameOver()) ShowGameOverAd();
    ++sceneReloadRequests;
}

// The argument decides on the splash and nothing else; volume, camera, time scale and the reload
// request are handled either way.
void GameManagerFixed::RestartGame(bool loading) {
    SFXController::ChangeBGVolume(1.0f);
    if (loading && SplashScreen::instance) SplashScreen::instance->ShowSplash();
    AnalyticsAdsManager* analytics = AnalyticsAdsManager::instance;
    AdsManager* ads = AdsManager::instance;
    if (analytics && analytics->showAdOnPauseRestart) {
        // Sent as soon as the setting is on, before the ad conditions are looked at, so it counts
        // restarts with the setting and not ads shown.
        AnalyticsAdsManager::Send("Mediation:iAd:AdOnPauseRestart");
        if (ads && !isFreeAdRemovePurchased && !ads->canShowAutoIAds) ads->ShowInterstitial();
    }
    if (gameCamera) {
        gameCamera->ResetToDefaultPosition();
        gameCamera->ZoomTo(80.0f, 0.0f);
    }
    // Pause leaves the scale at 0, and a restart from the pause screen does not pass through
    // ResumeGame, so it is put back here.
    engine::Time::SetTimeScale(1.0f);
    ++sceneReloadRequests;
}

// Loads no scene. It picks between an immediate and a delayed rebuild, by whether an ad is
// reported ready.
void GameManagerFixed::LoadSceneWithDelay() {
    NextLevelAfterAdvert(AdsManager::instance && AdsManager::instance->IsiAdReady());
}

void GameManagerFixed::NextLevelAfterAdvert(bool advertShowing) {
    if (!advertShowing) {
        NextLevelModifyFunction();
        return;
    }
    // The advert goes up first; the level is rebuilt behind it.
    StartCoroutine([](GameManagerFixed* self) -> engine::Coroutine {
        // The manager comes in as a parameter and not as a capture. The closure is a temporary
        // that is gone once the coroutine is suspended, whereas parameters are kept in the
        // coroutine's own frame.
        co_await engine::WaitForSeconds{0.5f};
        self->NextLevelModifyFunction();
    }(this));
}

// The order matters. The resets read currentMode and the characters of the match just played, so
// they come before GameInitilizer and Start set up the next one. The tutorial, music and missions
// follow once the level stands.
void GameManagerFixed::NextLevelModifyFunction() {
    NpcPlayerReset();
    GrendlaReset();
    MainPlayerReset();
    NpcBossReset();
    PlayerSeekerModeCheck();
    ManagerUIReset();
    RemovePets();
    GameEventService::UiNextLevelInit().Invoke();
    if (UIController::instance) UIController::instance->CheckButtonsToEnable();
    GameInitilizer();
    Start();
    if (UIController::instance) UIController::instance->StartTutorial();
    SFXController::PlayBG();
    if (DailyMission::instance) {
        DailyMission::instance->UpdateCompletedMissions();
        DailyMission::instance->StartUI();
    }
}

void GameManagerFixed::NpcPlayerReset() {
    if (confettiParticle) confettiParticle->SetActive(false);
    for (auto& npcObject : npcPlayers) {
        if (!npcObject) continue;
        if (auto* npc = npcObject->GetComponent<NpcController>()) {
            npc->ResetNPC();
            if (npc->nameContainer) npc->nameContainer->SetActive(false);
            // Drops the targets gathered in the finished match, so that none of them is carried
            // into the next.
            ClearHits(npc);
        }
        npcObject->SetActive(false);
    }
}

void GameManagerFixed::GrendlaReset() {
    if (!grendla_npc) return;
    grendla_npc->ResetNPC();
    if (grendla_npc->nameContainer) grendla_npc->nameContainer->SetActive(false);
    ClearHits(grendla_npc.get());
    grendla_npc->gameObject().SetActive(false);
    // Goes into the list without raising totalObjectives, whereas UpdateObjectiveCount changes
    // both. Do not take the size of the list for the number of hiders left.
    levelObjectives.emplace_back(grendla_npc.get());
}

void GameManagerFixed::MainPlayerReset() {
    TimerOn = false;
    if (TimerTxt) TimerTxt->gameObject().SetActive(false);
    grendlaSoundActive = false;
    // True for the bonus mode as well: whatever is not seeker mode is reset as a hider.
    const bool playerHid = currentMode != mode::seeker;
    if (!MainPlayers.empty() && MainPlayers[0]) {
        if (playerHid)
            if (auto* hider = MainPlayers[0]->GetComponent<HiderController>()) hider->ResetHiderPlayer();
        MainPlayers[0]->SetActive(false);
    }
    // The two slots swap: slot 0, which was just reset, goes off and slot 1 comes on. A list with
    // fewer entries is accepted.
    if (MainPlayers.size() > 1 && MainPlayers[1]) MainPlayers[1]->SetActive(true);
    MovementController* player = PlayerCharacter();
    if (currentMode == mode::seeker && player) player->ResetCharacterSize();
    ClearHits(player);
}

void GameManagerFixed::NpcBossReset() {
    if (npcSeeker) {
        if (auto* seeker = npcSeeker->GetComponent<NpcController>()) {
            seeker->ResetNPC();
            if (RadarHandler* radar = seeker->Radar()) radar->isStop = false;
        }
        if (seekerVSF) seekerVSF->DisableXRayEffects();
        npcSeeker->SetActive(false);
    }
    if (npcSeekerBoss) {
        if (auto* boss = npcSeekerBoss->GetComponent<NpcController>())
            if (RadarHandler* radar = boss->Radar()) radar->isStop = false;
        npcSeekerBoss->SetActive(false);
    }
    // Comes last because the lines above must reset and hide the seeker that this match used.
    // Restored earlier, the backup would be reset instead and a different seeker would stay
    // active.
    npcSeeker = npcSeekerBackUp;
}

void GameManagerFixed::PlayerSeekerModeCheck() {
    if (currentMode != mode::seeker) return;
    MovementController* player = PlayerCharacter();
    if (!player) return;
    player->PlayerStop();
    if (engine::Animator* a = player->ModelAnimator()) {
        // LevelFail and LevelComplete raise "loose" and "Celebration", and nothing in those paths
        // lowers them again. They are cleared before Idle is played, so that an old flag does not
        // pull the animator out of it.
        for (const char* flag : {"loose", "Celebration", "Throw", "Swimming", "Acquire"}) a->SetBool(flag, false);
        a->SetFloat("Speed", 0.0f);
        a->Play("Idle");
    }
    player->ChangeMaterialOfCharacter(ShaderType::Normal);
    // The cast gives null when the character is not a SeekerController, and this step is then
    // skipped.
    if (auto* seeker = dynamic_cast<SeekerController*>(player)) seeker->ResetSeekerPlayer();
    if (xRayParticle) xRayParticle->SetActive(false);
}

// Clears the state that belongs to one match. TimerOn is already down from MainPlayerReset, so the
// clock does not run when GameOverCheck is lowered here; startingPreTimer raises it again.
void GameManagerFixed::ManagerUIReset() {
    resumeController = false;
    isPassThroguh = false;
    isInvisible = false;
    isXray = false;
    isNPCSeekerXRay = false;
    if (xRayParticle) {
        xRayParticle->SetActive(false);
        if (ItemsPooler::Instance) ItemsPooler::Instance->ReturnToPool(kXRayAuraSlot, xRayParticle.get());
        // After the return the aura belongs to the pool. Without dropping the reference, a second
        // reset would hand the same object back twice.
        xRayParticle = nullptr;
    }
    gamePowerUp = PowerUps::none;
    if (lootSprite) lootSprite->SetActive(false);
    if (startPowerUpButton) startPowerUpButton->SetActive(true);  // the offer stands again on the next menu
    TimeLeft = kResetClock;
    if (TimerTxt) TimerTxt->color = kWhite;
    if (TimerImg) TimerImg->color = kWhite;
    if (collectablesScoreText) collectablesScoreText->text = "0";
    isGameStarted = false;
    activeThrowables.clear();
    activePowerUps.clear();
    GameOverCheck = false;
    // Cleared together with isPetRewarded, as LevelComplete needs both to unlock a pet; left
    // standing, the next win could unlock this one.
    lockedGamePlayPet = {};
    isPetRewarded = false;
    // This flag and the next let a cue in GameTimer fire once per match. If they stayed up, the
    // next match would have no countdown sound and no colour change.
    playedCountDown = false;
    shownColorAlert = false;
    GameEventService::XRayReset().Invoke();
    if (indicator) indicator->SetActive(true);
}

// A narrower reset than NextLevelModifyFunction: the seeker is reset but stays active, and the
// clock, the boss and the UI are not touched.
void GameManagerFixed::ResetNpcPlayers() {
    NpcPlayerReset();
    GrendlaReset();
    if (npcSeeker)
        if (auto* seeker = npcSeeker->GetComponent<NpcController>()) seeker->ResetNPC();
}

// Does the slot swap of MainPlayerReset without its work on the timer, the character's size and
// the hit targets.
void GameManagerFixed::ResetMainPlayer() {
    if (!MainPlayers.empty() && MainPlayers[0]) {
        if (currentMode != mode::seeker)
            if (auto* hider = MainPlayers[0]->GetComponent<HiderController>()) hider->ResetHiderPlayer();
        MainPlayers[0]->SetActive(false);
    }
    if (MainPlayers.size() > 1 && MainPlayers[1]) MainPlayers[1]->SetActive(true);
}

void GameManagerFixed::Pause() {
    // A finished match cannot be paused, and a second call sends no second event.
    if (GameOverCheck || isGamePaused) return;
    isGamePaused = true;
    AnalyticsAdsManager::Send("Gameplay:Level" + std::to_string(currentLevel) + ":Paused");
    if (SFXController::instance) SFXController::instance->OpenSettings();
    if (indicator) indicator->SetActive(false);
    engine::Time::SetTimeScale(0.0f);
}

void GameManagerFixed::ResumeGame() {
    if (!isGamePaused) return;
    // Lowered before the settings are closed, so that a call back into ResumeGame from there would
    // return at once.
    isGamePaused = false;
    AnalyticsAdsManager::Send("Gameplay:Level" + std::to_string(currentLevel) + ":Resumed");
    if (SFXController::instance && SFXController::instance->settingsOpen) SFXController::instance->CloseSettings();
    engine::Time::SetTimeScale(1.0f);
    if (indicator) indicator->SetActive(true);
}

}  // namespace hideseek
