// Role choice: the two menu buttons and the spinning arrow.
#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "characters/ai/NpcController.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "match/ArrowSelection.h"
#include "match/CameraFollowerFixed.h"
#include "match/GameManagerFixed.h"
#include "match/VisualEffects.h"
#include "match/LoadPowerups.h"
#include "match/SmoothFollowPlayer.h"
#include "shared/PrefKeys.h"

namespace hideseek {

namespace {
// While the first match has not started, the arrow always lands on a hider.
constexpr float kTutorialDraw = 0.1f;
// A draw below this value takes the hider branch in DecideWinner, so about four arrows in five
// pick a hider. The tutorial draw of 0.1 lies below it and therefore forces that branch.
constexpr float kHiderChance = 0.8f;
// Redraws before giving up on an arrow list that holds no hider.
constexpr int kMaxHiderDraws = 1000;
// Computer hider 4 sits out a boss level.
constexpr size_t kBossRemovedHider = 4;
}  // namespace

// StartPlaying also comes through here when the arrow has chosen a hider. With the argument false
// only the mode, power-ups, panel and pet are set up, and the caller has to start EnablePlayers
// itself.
void GameManagerFixed::OnBtnHideClicked(bool isAllowtoEnablePlyrs) {
    // Must be cleared before EnablePlayers starts: that coroutine picks its road by this flag and
    // would otherwise spin the arrow.
    isAuto_Selection = false;
    currentMode = mode::hider;
    // The controls stay off until EnablePlayers switches them on again, just before it shows the
    // start timer.
    if (currentControls) currentControls->SetActive(false);
    if (LoadPowerups::instance) LoadPowerups::instance->HiderPowerUpsInit();
    if (UIController::instance) UIController::instance->TogglePanel(Panel::Gameplay);
    PetGamePlayActivationSaver();
    SetPetPlayerTarget();
    if (isAllowtoEnablePlyrs) StartCoroutine(EnablePlayers());
}

void GameManagerFixed::OnBtnSeekClicked() {
    isAuto_Selection = false;
    currentMode = mode::seeker;
    if (currentControls) currentControls->SetActive(false);
    if (LoadPowerups::instance) LoadPowerups::instance->SeekerPowerUpsInit();
    if (UIController::instance) UIController::instance->TogglePanel(Panel::Gameplay);
    PetGamePlayActivationSaver();
    SetPetPlayerTarget();
    StartCoroutine(EnablePlayers());
}

// Starts the arrow road. EnablePlayers reveals the hiders, RotateArrowAndDecideSeeker draws an
// entry, and the end of the arrow's cycle reaches StartPlaying through SeekerSelected.
void GameManagerFixed::TurnBsedPlayBtn() {
    _countLeft = totalCount;
    _seekerSelection_Count = 0;
    _hiderSelection_Count = 0;
    selectedIndex = 0;
    isAuto_Selection = true;
    // Upper bound for the arrow's random draws. It is a snapshot, so auto_Players must not shrink
    // before DecideWinner has used it.
    _totalPlayers = static_cast<int>(auto_Players.size());
    isGameTouchStarts = false;
    if (controller) controller->SetActive(false);
    if (UIController::instance) UIController::instance->TogglePanel(Panel::Gameplay);
    GetAllSign();
    TurnOffAllSign();
    StartCoroutine(EnablePlayers());
}

// Null characters are skipped, so a position in selectedSign need not match the same position in
// auto_Players.
void GameManagerFixed::GetAllSign() {
    selectedSign.clear();
    for (auto& p : auto_Players)
        if (p) selectedSign.push_back(p->pointer);
}

void GameManagerFixed::TurnOffAllSign() {
    for (auto& sign : selectedSign)
        if (sign) sign->SetActive(false);
}

// Has two roads. With isAuto_Selection set, hiders appear one by one and the arrow follows;
// otherwise they appear together and the start timer is shown. The arrow road gets to the second
// one later, through StartPlaying.
engine::Coroutine GameManagerFixed::EnablePlayers() {
    spdlog::info("EnablePlayers {}", isAuto_Selection);
    if (isAuto_Selection) {
        // shuffleGOList returns a copy, so npcPlayers keeps its order. On a boss level the copy is
        // not shuffled, which the check for the last entry below relies on.
        const auto order = shuffleGOList(npcPlayers);
        co_await engine::WaitForSeconds{0.5f};
        for (size_t i = 0; i < order.size(); ++i) {
            // With five hiders this stops at i = 4, the same hider that the other road leaves out
            // by index.
            if (bossMode && i + 1 == order.size()) break;
            engine::GameObject* hider = order[i].get();
            if (!hider) continue;
            // A hider that is already visible gets no second reveal or sound, but the pause after
            // it still runs.
            if (!hider->activeSelf()) {
                hider->SetActive(true);
                if (auto* npc = hider->GetComponent<NpcController>()) {
                    npc->CageColliderDisableInSeekerMode();
                    if (npc->currentPetParent) {
                        npc->currentPetParent->SetTarget(hider);
                        npc->currentPetParent->gameObject().SetActive(true);
                    }
                }
                SFXController::Play(SoundClip::spawning, 0.5f, engine::HapticPreset::LightImpact);
            }
            co_await engine::WaitForSeconds{0.3f};
        }
        // A boss level has no arrow. The flag is cleared first so that the restarted coroutine
        // takes the second road; left set, it would come back here again and again.
        if (bossMode) {
            isAuto_Selection = false;
            StartCoroutine(EnablePlayers());
        } else {
            StartCoroutine(RotateArrowAndDecideSeeker());
        }
        co_return;
    }
    // The button roads show the computer hiders at once; a boss level leaves hider 4 out.
    for (size_t i = 0; i < npcPlayers.size(); ++i) {
        if (bossMode && i == kBossRemovedHider) continue;
        if (npcPlayers[i] && !npcPlayers[i]->activeSelf()) npcPlayers[i]->SetActive(true);
    }
    // The mode must be settled by now: a seeking player gets the 15 zoom and the camera effect,
    // every other mode the 60 zoom.
    if (currentMode == mode::seeker) {
        if (gameCamera) gameCamera->ZoomTo(15.0f, 1.0f);
        if (vsf) vsf->SetCameraEffect();
    } else {
        if (gameCamera) gameCamera->ZoomTo(60.0f, 1.0f);
    }
    if (currentControls) currentControls->SetActive(true);
    if (UIController* ui = UIController::instance) {
        ui->ShowStartTimer();
        ui->DisplayCurrentNPC_Slots();
    }
}

// Draws the winner first and only then shows the arrow, so the spin merely plays out a result
// already held in selectedIndex. StartPlaying reads that index when the cycle ends.
engine::Coroutine GameManagerFixed::RotateArrowAndDecideSeeker() {
    co_await engine::WaitForSeconds{0.5f};
    if (gameCamera) gameCamera->ZoomTo(45.0f, 0.5f);
    _randomPlayerIndex = _totalPlayers > 0 ? engine::Random::Range(0, _totalPlayers) : 0;
    selectedIndex = DecideWinner(_randomPlayerIndex);
    co_await engine::WaitForSeconds{0.6f};
    // DecideWinner returns -1 when it finds no match; entry 0 then stands in. The empty list is
    // caught right after, before anything is indexed.
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(auto_Players.size())) selectedIndex = 0;
    if (auto_Players.empty()) {
        spdlog::error("RotateArrowAndDecideSeeker: no characters for the arrow to choose from");
        co_return;
    }
    MovementController* chosen = auto_Players[static_cast<size_t>(selectedIndex)].get();
    MovementController* target = chosen;
    // For a hider the arrow points at the last entry, which StartPlaying treats as the player's
    // figure, while selectedIndex keeps the drawn hider. If entry 2 is a hider, the arrow stops at
    // the last entry and StartPlaying(2) still chooses hiding.
    if (!chosen || chosen->myBehavior == behavior::hider) target = auto_Players.back().get();
    if (!arrow_Rotator) {
        spdlog::error("RotateArrowAndDecideSeeker: no arrow");
        co_return;
    }
    // The target is set before the arrow is switched on, so it is in place when the arrow becomes
    // active.
    if (auto* arrow = arrow_Rotator->GetComponent<ArrowSelection>())
        arrow->endTarget = target ? &target->gameObject() : nullptr;
    arrow_Rotator->SetActive(true);
}

// Returns an index into auto_Players, or -1 when no entry has the drawn behaviour. The side is
// drawn first and the entry second, so the number of hiders in the list does not change the odds
// between the sides.
int GameManagerFixed::DecideWinner(int playerIndex) {
    float v = engine::Random::value();
    // StartGame sets this key to 1, which ends the forced hider result.
    if (keys::Tutorial.Get() == 0) v = kTutorialDraw;
    int result = -1;
    if (v < kHiderChance) {
        spdlog::info("Winner is hider!");
        int index = playerIndex;
        // Draws again until a hider comes up, which gives each hider the same chance. With one
        // hider among six entries that takes six draws on average; the limit ends the loop when
        // there is none.
        for (int draw = 0; draw < kMaxHiderDraws && _totalPlayers > 0; ++draw) {
            index = engine::Random::Range(0, _totalPlayers);
            const auto& entry = auto_Players[static_cast<size_t>(index)];
            if (entry && entry->myBehavior == behavior::hider) {
                result = index;
                break;
            }
        }
        if (result < 0) spdlog::warn("DecideWinner: the arrow list holds no hider");
    } else {
        spdlog::info("Winner is Seeker!");
        // Takes the first seeker in the list, without a further draw.
        for (size_t i = 0; i < auto_Players.size(); ++i) {
            if (auto_Players[i] && auto_Players[i]->myBehavior == behavior::seeker) {
                result = static_cast<int>(i);
                break;
            }
        }
    }
    spdlog::info("Winner return value {}", result);
    return result;
}

// Called by the listener that OnEnable adds to the arrow's cycle-end event.
void GameManagerFixed::SeekerSelected() { StartPlaying(selectedIndex); }

void GameManagerFixed::StartPlaying(int playerIndex) {
    // The arrow and the flag are put away before the index is checked, so a bad index ends the
    // selection too, but without setting a role.
    if (arrow_Rotator) arrow_Rotator->SetActive(false);
    isAuto_Selection = false;
    if (playerIndex < 0 || playerIndex >= static_cast<int>(auto_Players.size()) || !auto_Players[static_cast<size_t>(playerIndex)]) {
        spdlog::warn("StartPlaying: no arrow entry {}", playerIndex);
        return;
    }
    MovementController* chosen = auto_Players[static_cast<size_t>(playerIndex)].get();
    spdlog::info("Selected Player: {} Role {} Behaviour {}", chosen->gameObject().name, NameOf(chosen->myRole),
                 NameOf(chosen->myBehavior));
    // The behaviour of the drawn entry decides the player's role; the rest goes through the same
    // methods as the menu buttons.
    if (chosen->myBehavior == behavior::hider) {
        // The index check above has shown the list is not empty, so back() is valid. StartGame
        // scales this figure back to 1.0.
        if (MovementController* player = auto_Players.back().get())
            engine::Tween::Scale(player->transform(), 1.35f, 0.5f).SetEase(engine::Ease::OutElastic);
        OnBtnHideClicked(true);
    } else {
        OnBtnSeekClicked();
    }
}

}  // namespace hideseek
