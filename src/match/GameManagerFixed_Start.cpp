// The pre-start countdown and the start of the match.
#include <spdlog/spdlog.h>

#include "characters/BasicMovementController.h"
#include "characters/MovementController.h"
#include "characters/PlayerInfo.h"
#include "characters/RadarHandler.h"
#include "characters/ai/NpcController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "match/BossSpawnManager.h"
#include "match/CameraFollowerFixed.h"
#include "match/GameManagerFixed.h"
#include "match/VisualEffects.h"
#include "match/SmoothFollowPlayer.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"

namespace hideseek {

namespace {
// On the very first level a player-seeker only has to find three hiders.
constexpr int kFirstLevelObjectives = 3;
// Zero-based index into levelObjectives, so it means the fifth entry.
constexpr size_t kRemovedWhenHiding = 4;
// Index into npcPetParents, a different list from the one above even though the number is the
// same.
constexpr size_t kSeekerPetFollower = 4;

// StartPreGameplay sets a look from 1 to 3 on the seeker for the countdown, and StartGame sets it
// back to 0.
void SetLook(MovementController* mc, int look) {
    if (!mc) return;
    if (engine::Animator* a = mc->ModelAnimator()) a->SetInteger("Look", look);
}

// Accepts null and characters that are not NpcController, since the cast then gives null.
// StartGame can thus pass the whole of levelObjectives, the player included.
void SetAgentSpeed(MovementController* mc) {
    auto* npc = dynamic_cast<NpcController*>(mc);
    if (npc && npc->navMesh) npc->navMesh->speed = npc->movingSpeed;
}

void ShowBannerWhenAllowed() {
    AdsManager* ads = AdsManager::instance;
    if (ads && !ads->CheckNoAds()) ads->ShowBannerAd();
}
}  // namespace

// Prepares the countdown: chooses the player's body, dresses and places the seeker, and sets the
// hiders going. A computer seeker is not started here but in StartGame, which gives the hiders the
// countdown as a head start.
void GameManagerFixed::StartPreGameplay() {
    spdlog::info("StartPreGameplay");
    WatchedFirstRewardedAd = true;
    SFXController::Play(SoundClip::Timer, 0.2f);
    // A point in time, not a remaining duration: at time 12 with a delay of 3 it holds 15.
    _startTime = engine::Time::time() + GameStartDelayDuration;
    // Must come before PlayerCharacter, which looks up the character on the mainPlayer that this
    // call selects.
    InitializePlayers();
    // The upper bound is exclusive, so the look is 1, 2 or 3.
    const int look = engine::Random::Range(1, 4);
    MovementController* player = PlayerCharacter();

    if (currentMode == mode::seeker) {
        if (currentLevel == 0) totalObjectives = kFirstLevelObjectives;
        if (player) {
            player->BiggerCharacter();
            SetLook(player, look);
        }
        // Hiders the level leaves out (the first level plays with fewer) stay put.
        for (auto& mc : levelObjectives)
            if (mc && mc->gameObject().activeInHierarchy()) mc->StartNPC();
    } else {
        if (bossMode) npcSeeker = npcSeekerBoss;
        // The computer seeker takes over grendla's position, rotation and skin, so all of this has
        // to be read from grendla_npc before it is switched off further down.
        if (npcSeeker && grendla_npc) {
            engine::GameObject& seeker = *npcSeeker;
            seeker.transform().SetPosition(grendla_npc->transform().position());
            seeker.transform().SetRotation(grendla_npc->transform().rotation());
            if (bossMode)
                if (auto* boss = seeker.GetComponent<BossSpawnManager>()) boss->BossLevelEnable();
            seeker.SetActive(true);
            if (auto* mc = seeker.GetComponent<MovementController>()) {
                // Dressing rebuilds the model, so it comes before the look is set; a look given to
                // the old model's animator would be lost. The boss keeps its own skin.
                if (!mc->isBoss()) mc->RefreshCharacter(grendla_npc->currentSkin);
                mc->BiggerCharacter();
                SetLook(mc, look);
                SetAgentSpeed(mc);
            }
        }
        // A hiding player gets control during the countdown already, whereas a seeking player has
        // to wait for StartGame.
        if (mainPlayer)
            if (auto* locomotion = mainPlayer->GetComponent<BasicMovementController>()) locomotion->SetPlayer(true);
        if (player) levelObjectives.emplace_back(player);
        if (grendla_npc) grendla_npc->gameObject().SetActive(false);
        // With five hiders the player is appended as the sixth entry, hider 4 is switched off and
        // erased, and the list ends as hiders 0 to 3 plus the player, five again. The test against
        // player keeps the player's own body from being switched off should it sit at that index.
        if (levelObjectives.size() > kRemovedWhenHiding) {
            // The player takes that hider's place in the match; it leaves the level with it.
            if (levelObjectives[kRemovedWhenHiding] && levelObjectives[kRemovedWhenHiding].get() != player)
                levelObjectives[kRemovedWhenHiding]->gameObject().SetActive(false);
            levelObjectives.erase(levelObjectives.begin() + static_cast<long>(kRemovedWhenHiding));
        }
        // Runs after the removal so that the hider who left is not started, and skips the player,
        // who has just joined the list.
        for (auto& mc : levelObjectives)
            if (mc && mc.get() != player) mc->StartNPC();
        // The pet at this index is given the computer seeker to follow.
        if (npcPetParents.size() > kSeekerPetFollower && npcPetParents[kSeekerPetFollower] && npcSeeker)
            npcPetParents[kSeekerPetFollower]->SetTarget(npcSeeker.get());
    }
    if (UIController::instance) UIController::instance->fakeNameEnable = true;
    if (gameCamera) gameCamera->SetTarget(mainPlayer.get());
}

// Leaves exactly one player body active and stores it in mainPlayer. Outside the bonus, the mode's
// own number is the index into MainPlayers.
void GameManagerFixed::InitializePlayers() {
    if (currentMode == mode::bonus) currentPlayerIndex = 0;
    else currentPlayerIndex = ToIndex(currentMode);
    for (auto& body : MainPlayers)
        if (body) body->SetActive(false);
    // All bodies are already off here, so a bad index leaves none visible and mainPlayer
    // unchanged.
    if (currentPlayerIndex < 0 || currentPlayerIndex >= static_cast<int>(MainPlayers.size())) {
        spdlog::error("InitializePlayers: no player body {}", currentPlayerIndex);
        return;
    }
    // PlayerCharacter compares this body with the one it cached, so changing it is enough to make
    // it look up the character again.
    mainPlayer = MainPlayers[static_cast<size_t>(currentPlayerIndex)];
    if (!mainPlayer) {
        spdlog::error("InitializePlayers: player body {} missing", currentPlayerIndex);
        return;
    }
    mainPlayer->SetActive(true);
    if (auto* rb = mainPlayer->GetComponent<engine::Rigidbody>()) rb->isKinematic = false;
    if (auto* locomotion = mainPlayer->GetComponent<BasicMovementController>()) locomotion->LoadPlayer();
}

// Runs once per match: isGameStarted turns away later calls and is set near the end. It starts the
// clock and hands control to the seeker, player or computer.
void GameManagerFixed::StartGame() {
    spdlog::info("Start game before condition {}", isGameStarted);
    if (isGameStarted) return;
    UIController* ui = UIController::instance;
    if (ui)
        for (auto& radar : ui->dummyRadar)
            if (radar) radar->SetActive(false);
    // The villain's voice belongs to the model the seeker wears now (a hiding player's computer
    // seeker, else the player's own seeker); models are rebuilt whenever they are dressed.
    engine::GameObject* seekerObject = currentMode == mode::hider ? npcSeeker.get() : mainPlayer.get();
    // If no PlayerInfo is found on the model, grendlaSeeker keeps its earlier value and that one
    // speaks.
    MovementController* villain = seekerObject ? seekerObject->GetComponent<MovementController>() : nullptr;
    if (villain && villain->playerModel)
        if (auto* info = villain->playerModel->GetComponent<PlayerInfo>()) grendlaSeeker = info;
    if (grendlaSeeker) grendlaSeeker->PlayEvilSound();
    // From now on DecideWinner uses its real random draw instead of the fixed tutorial one.
    keys::Tutorial.Set(1);
    ShowBannerWhenAllowed();

    // currentLevel counts from zero, so the first level is reported as Level0.
    const std::string n = std::to_string(currentLevel);
    if (bossMode) AnalyticsAdsManager::Send("Gameplay:Level" + n + ":ModeSelectedboss");
    else AnalyticsAdsManager::Send("Gameplay:Level" + n + ":ModeSelected" + std::string(NameOf(currentMode)));
    AnalyticsAdsManager::Send(std::string(bossMode ? "Gameplay:BossLevel" : "Gameplay:Level") + n + ":Started");

    SFXController::StopSound();
    SFXController::Play(SoundClip::levelStart, 0.15f, engine::HapticPreset::Selection);

    TimerOn = true;
    if (TimerTxt) TimerTxt->gameObject().SetActive(true);
    if (TimerImg && TimerImg->transform().parent()) TimerImg->transform().parent()->gameObject().SetActive(true);
    if (gameCamera) gameCamera->ZoomTo(60.0f, 1.0f);
    if (UICamera) UICamera->SetActive(true);
    for (auto& mc : levelObjectives) SetAgentSpeed(mc.get());

    // Whichever seeker takes part, player or computer, so that its fake_Radar can be switched off
    // below. Stays null when there is none.
    MovementController* target = nullptr;
    MovementController* player = PlayerCharacter();
    if (currentMode == mode::seeker) {
        if (currentControls) currentControls->SetActive(true);
        isGameTouchStarts = true;
        if (controller) controller->SetActive(true);
        if (ui && ui->DragToMoveHint) ui->DragToMoveHint->SetActive(true);
        SetLook(player, 0);
        if (mainPlayer)
            if (auto* locomotion = mainPlayer->GetComponent<BasicMovementController>()) locomotion->SetPlayer(true);
        if (player)
            if (RadarHandler* radar = player->Radar()) radar->StartRadar();
        target = player;
    } else if (npcSeeker) {
        if (auto* seeker = npcSeeker->GetComponent<MovementController>()) {
            SetLook(seeker, 0);
            // The computer seeker starts only now; the hiders have been running since
            // StartPreGameplay.
            seeker->StartNPC();
            target = seeker;
        }
    }
    if (target && target->fake_Radar) target->fake_Radar->SetActive(false);

    SFXController::ChangeBGVolume(0.25f);
    isGameStarted = true;
    if (ui) ui->isGameStarted = true;
    // Each match gets its own number, which the delayed task compares after its wait. If match 2
    // begins while the task of match 1 still waits, 1 no longer equals 2 and that task does
    // nothing.
    const int serial = ++matchSerial_;
    // self and match are parameters, not captures: a coroutine keeps copies of its parameters,
    // while captures would die with the temporary lambda at the first wait.
    StartCoroutine([](GameManagerFixed* self, int match) -> engine::Coroutine {
        co_await engine::WaitForSeconds{self->enableCageInGamePlayTime};
        if (self->matchSerial_ == match) self->EnablePlayerPetInGameplay();
    }(this, serial));
    // Cleared after use, so a chosen starting power-up counts for one match only.
    if (startingPowerUp != PowerUps::none) {
        TriggerPowerUp(startingPowerUp);
        startingPowerUp = PowerUps::none;
    }
    // Undoes the 1.35 scale that StartPlaying gives this figure when the arrow chooses hiding.
    if (!auto_Players.empty() && auto_Players.back())
        engine::Tween::Scale(auto_Players.back()->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutElastic);
}

void GameManagerFixed::SetCustomTotalObjectives() {
    if (currentLevel == 0) totalObjectives = kFirstLevelObjectives;
}

// Starts the bonus without the countdown or computer characters. The first half, choosing the body
// and giving control, runs on each call; the second half, with clock, banner and analytics, runs
// only while isGameStarted is false.
void GameManagerFixed::StartBonusLevel() {
    currentMode = mode::bonus;
    if (controller) controller->SetActive(true);
    if (UIController::instance && UIController::instance->DragToMoveHint) UIController::instance->DragToMoveHint->SetActive(true);
    isGameTouchStarts = true;
    // InitializeLevel normally leaves body 0 active for the bonus; in that case no body is
    // switched off and on again.
    const bool hiderBodyActive = !MainPlayers.empty() && MainPlayers[0] && MainPlayers[0]->activeSelf();
    if (!hiderBodyActive) {
        for (auto& body : MainPlayers)
            if (body) body->SetActive(false);
        if (!MainPlayers.empty() && MainPlayers[0]) MainPlayers[0]->SetActive(true);
    }
    currentPlayerIndex = 0;
    mainPlayer = MainPlayers.empty() ? nullptr : MainPlayers[0];
    if (mainPlayer) {
        if (auto* rb = mainPlayer->GetComponent<engine::Rigidbody>()) rb->isKinematic = false;
        if (auto* locomotion = mainPlayer->GetComponent<BasicMovementController>()) {
            // Done before SetPlayer(true), so the body is loaded by the time it is given control.
            locomotion->LoadPlayer();
            locomotion->SetPlayer(true);
        }
        if (gameCamera) gameCamera->SetTarget(mainPlayer.get());
    }
    if (isGameStarted) return;
    ShowBannerWhenAllowed();
    const std::string n = std::to_string(currentLevel);
    AnalyticsAdsManager::Send("Gameplay:Level" + n + ":ModeSelectedbonus");
    AnalyticsAdsManager::Send("Gameplay:BonusLevel" + n + ":Started");
    SFXController::StopSound();
    SFXController::Play(SoundClip::levelStart, 0.15f, engine::HapticPreset::Selection);
    SFXController::ChangeBGVolume(0.25f);
    // Sets the full bonus clock again at the moment the timer is switched on.
    TimeLeft = bonusMatchClock;
    TimerOn = true;
    if (TimerTxt) TimerTxt->gameObject().SetActive(true);
    if (TimerImg && TimerImg->transform().parent()) TimerImg->transform().parent()->gameObject().SetActive(true);
    if (gameCamera) gameCamera->ZoomTo(60.0f, 1.0f);
    if (UICamera) UICamera->SetActive(true);
    isGameStarted = true;
}

// Takes the one-by-one road of EnablePlayers, which ends with the arrow or, on a boss level, with
// the start timer. Unlike TurnBsedPlayBtn it does not touch the counters or signs.
void GameManagerFixed::EnableAllHiderSeekersPlayers() {
    isAuto_Selection = true;
    StartCoroutine(EnablePlayers());
}

}  // namespace hideseek
