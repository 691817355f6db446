/*
 * Runs the cage around a caught character, which is released in one of two ways. A living hider
 * entering the trigger frees it at once through FreeCaughtPlayer, or the timer that Update
 * advances in ReviveTime runs out. Both end in Release, which revives npcAgent, shows an effect
 * and pays the player when the player is a hider.
 */
#include "level/EscapeHider.h"

#include <string>

#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "characters/PlayerInfo.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/UIController.h"
#include "level/ItemsPooler.h"
#include "match/GameManagerFixed.h"
#include "progression/DailyMission.h"
#include "shared/SaturatingAdd.h"

namespace hideseek {

namespace {

const engine::Vector3 kUp{0.0f, 1.0f, 0.0f};
const std::string kTimerStart = "3";  // the label a cage shows when nobody is inside

// Reads the player's side at the time of the call; a missing match driver, player or controller
// counts as not a hider.
bool PlayerPlaysHider() {
    const GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm || !gm->mainPlayer) return false;
    const auto* player = gm->mainPlayer->GetComponent<MovementController>();
    return player && player->myBehavior == behavior::hider;
}

}  // namespace

void EscapeHider::OnEnable() {
    // The setup is done on the first enabling only, so npcAgent and the collider are not touched
    // again later.
    if (found_) return;
    found_ = true;
    // The search starts at the parent, so a controller on the cage's own object is not considered.
    const engine::Transform* parent = transform().parent();
    npcAgent = parent ? parent->gameObject().GetComponentInParent<MovementController>() : nullptr;
    const GameManagerFixed* gm = GameManagerFixed::instance;
    if (gm && gm->currentMode == mode::hider)
        if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

void EscapeHider::Update() { ReviveTime(); }

void EscapeHider::OnTriggerEnter(engine::Collider& other) {
    auto* rescuer = other.gameObject().GetComponent<MovementController>();
    // Seekers and hiders who are themselves caught cannot open a cage.
    if (!rescuer || rescuer->myBehavior != behavior::hider || !rescuer->CheckPlayerAlive()) return;
    tempBusted = &other.gameObject();
    SetBar(true, 0.0f);
    FreeCaughtPlayer();
}

void EscapeHider::OnTriggerExit(engine::Collider& other) {
    // Only the exit of the rescuer remembered on entry resets the bar and label.
    if (!tempBusted || tempBusted.get() != &other.gameObject()) return;
    SetBar(false, -1.0f);
    loadingTween.Kill(false);
    if (TimerTxt) TimerTxt->text = kTimerStart;
}

void EscapeHider::FreeCaughtPlayer() {
    if (!npcAgent) {
        spdlog::warn("FreeCaughtPlayer: the cage '{}' has no character", gameObject().name);
        return;
    }
    if (npcAgent->playerModel) {
        const auto* info = npcAgent->playerModel->GetComponent<PlayerInfo>();
        // A model without PlayerInfo is known by its object name; the same string selects the UI
        // holder to switch off.
        const std::string name = info ? info->character_Name : npcAgent->playerModel->name;
        spdlog::info("FreeCaughtPlayer!{}", name);
        if (UIController::instance) UIController::instance->DeactiveUiHolder(name);
    }
    Release(true);
    SetBar(false, -1.0f);
    loadingTween.Kill(false);
}

// Idle until TimerOn is set. TimeLeft counts up from zero to kSelfReleaseSeconds, and the label
// shows whole seconds cut down, so 2.9 reads 2. The release comes on the first update after the
// limit is reached, and the reset lets the timer be used again.
void EscapeHider::ReviveTime() {
    if (!TimerOn) return;
    if (TimeLeft < kSelfReleaseSeconds) {
        TimeLeft += engine::Time::deltaTime();
        time = static_cast<int>(TimeLeft);
        if (TimerTxt) TimerTxt->text = std::to_string(time);
        return;
    }
    Release(false);
    if (TimerTxt) TimerTxt->gameObject().SetActive(false);
    TimeLeft = 0.0f;
    TimerOn = false;
}

void EscapeHider::Release(bool countsForMission) {
    if (npcAgent) npcAgent->ReviveMe();
    ItemsPooler::ShowEffect(kReleaseEffectSlot, transform().position() - kUp);
    // The payment depends on the side the player is on, not on who opened the cage. A release by
    // the timer is paid too but, with countsForMission false, is not reported as a mission step.
    if (!PlayerPlaysHider()) return;
    if (countsForMission) DailyMission::Report(MissionTypes::FreePlayers);
    PayPlayer();
}

void EscapeHider::PayPlayer() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm) return;
    gm->collectablesScore = SaturatingAdd(gm->collectablesScore, kRescueCoins);
    if (gm->collectablesScoreText) gm->collectablesScoreText->text = std::to_string(gm->collectablesScore);
    if (gm->mainPlayer) ItemsPooler::ShowEffect(kCoinRewardSlot, gm->mainPlayer->transform().position() + kUp);
}

void EscapeHider::SetBar(bool shown, float fill) {
    if (!loadingBar) return;
    loadingBar->SetActive(shown);
    // A negative fill means the bar is only shown or hidden and its image keeps its amount.
    if (fill < 0.0f || loadingBar->transform().childCount() == 0) return;
    if (auto* image = loadingBar->transform().children().front()->gameObject().GetComponent<engine::Image>())
        image->SetFillAmount(fill);
}

void EscapeHider::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(npcAgent);
    map.RemapInPlace(TimerTxt);
    map.RemapInPlace(loadingBar);
    map.RemapInPlace(tempBusted);
    // The clone begins with an empty tween, so it keeps no handle copied from its source.
    loadingTween = {};
}

}  // namespace hideseek
