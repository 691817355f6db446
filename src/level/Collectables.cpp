/*
 * Runs one pickup, with collectablesType choosing the behaviour. OnTriggerEnter remembers the last
 * character to touch it and, if that is the player, also detectedPlayer, then passes on to
 * Collect, AcquireThrowable, a power-up grant or the hold. StartHold runs two tweens, one of which
 * ends in SelectedPowerUp; leaving, losing control or being disabled goes through StopHold. A
 * coin's spin is gathered in Update and applied in OnWillRender.
 */
#include "level/Collectables.h"

#include <cstdio>

#include <spdlog/spdlog.h>

#include "characters/BasicMovementController.h"
#include "characters/MovementController.h"
#include "characters/ai/NpcPowerups.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/SFXController.h"
#include "level/CoinCollectablesInit.h"
#include "level/ItemsPooler.h"
#include "level/ThrowablesRepeat.h"
#include "match/GameManagerFixed.h"
#include "progression/DailyMission.h"
#include "shared/PrefKeys.h"
#include "shared/SaturatingAdd.h"

namespace hideseek {

namespace {

// A character without a BasicMovementController counts as having no control.
bool HasControl(const engine::GameObject& player) {
    auto* loco = player.GetComponent<BasicMovementController>();
    return loco && loco->CanControl;
}

// The free hold (level 0, or once the first in-match advert was watched) shows the bar; the
// first paid pickup of a match is offered at once.
bool HoldShown() {
    // While a match driver exists, this is the opposite of the test that makes OnTriggerEnter skip
    // the hold. At level 3 before the advert it is false, as no bar was started that would need
    // stopping.
    GameManagerFixed* gm = GameManagerFixed::instance;
    return gm && (gm->WatchedFirstRewardedAd || gm->currentLevel < 1);
}

}  // namespace

void Collectables::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(loadingObject);
    map.RemapInPlace(TimerTxt);
    map.RemapInPlace(detectedPlayer);
    map.RemapInPlace(throwableRepeat);
    for (auto& t : throwables) map.RemapInPlace(t);
    map.RemapInPlace(otherMovementController);
    map.RemapInPlace(animatableMesh);
    map.RemapInPlace(loadingStrip);
}

void Collectables::OnEnable() {
    if (collectablesType != MyCollectables::throwables) return;
    const int shown = keys::CurrentThrowable.Get();
    // Shows the one model whose index is the saved choice; an index outside the list hides them
    // all.
    for (size_t i = 0; i < throwables.size(); ++i)
        if (throwables[i]) throwables[i]->SetActive(static_cast<int>(i) == shown);
}

void Collectables::OnDisable() {
    if (collectablesType == MyCollectables::throwables)
        for (auto& t : throwables)
            if (t) t->SetActive(false);
    // The tween callbacks check only that the pickup still exists, not that it is enabled, so the
    // hold has to be stopped here or it could still grant the power-up.
    if (collectablesType == MyCollectables::powerups) {
        detectedPlayer = nullptr;
        StopHold(true);
    }
}

bool Collectables::DetectedHasControl() {
    // A destroyed locomotion reads null, so an object made later at the same address is looked up anew.
    if (detectedPlayer.get() != locoOwner_ || !loco_) {
        // locoOwner_ is a plain address kept for comparison and is dereferenced only here, just
        // after being refreshed. For a player without the component loco_ stays null, so the
        // lookup is repeated on each call.
        locoOwner_ = detectedPlayer.get();
        loco_ = locoOwner_ ? locoOwner_->GetComponent<BasicMovementController>() : nullptr;
    }
    return loco_ && loco_->CanControl;
}

void Collectables::Update() {
    if (collectablesType == MyCollectables::coins && animatableMesh && !taken_) {
        // A frozen clock (an advert on screen) leaves the spin where it is.
        spinToShow_ += animationSpeed * engine::Time::deltaTime();
    }
    // Losing control while standing on a power-up ends the hold.
    if (detectedPlayer && !DetectedHasControl()) {
        // Clearing the player makes this run once and lets a later OnTriggerExit return early.
        // Regaining control on the spot starts no new hold; that takes another OnTriggerEnter.
        detectedPlayer = nullptr;
        if (collectablesType == MyCollectables::powerups && HoldShown()) StopHold(false);
    }
}

void Collectables::OnWillRender() {
    if (spinToShow_ == 0.0f || !animatableMesh) return;
    animatableMesh->transform().Rotate(engine::Vector3(spinToShow_));
    spinToShow_ = 0.0f;
}

void Collectables::OnTriggerEnter(engine::Collider& other) {
    if (other.isTrigger()) return;  // characters are taken by their body, not by their sensors
    MovementController* who = other.gameObject().GetComponent<MovementController>();
    if (!who) return;
    // Set before the switch because SelectedPowerUp and SelectedNpcPowerUp take no argument and
    // read the character from here.
    otherMovementController = who;
    if (who->myRole == role::mainPlayer) detectedPlayer = &who->gameObject();
    switch (collectablesType) {
    case MyCollectables::throwables:
        // Comes before the check below, so the touch of an armed or caught character also reaches
        // the respawn group.
        if (throwableRepeat) throwableRepeat->throwableRepeating(&gameObject());
        if (!who->CheckPlayerAlive() || who->canThrow) return;
        if (who->myRole == role::mainPlayer)
            SFXController::Play(SoundClip::powerPickup, 0.25f, engine::HapticPreset::RigidImpact);
        ItemsPooler::ShowEffect(kThrowableBurstSlot, transform().position());
        who->AcquireThrowable(&gameObject());
        return;
    case MyCollectables::powerups:
        if (who->myRole == role::mainPlayer) {
            // Control is tested at the moment of entry; a player who enters without it gets no
            // hold.
            if (!HasControl(who->gameObject())) return;
            GameManagerFixed* gm = GameManagerFixed::instance;
            if (gm && !gm->WatchedFirstRewardedAd && gm->currentLevel >= 1) {
                spdlog::debug("In if Check");
                SelectedPowerUp();
                return;
            }
            StartHold();
        } else if (!who->BossNpc) {
            // The draw gives 0 or 1, so about half the touches grant the power-up. A BossNpc
            // character gets no draw at all.
            if (engine::Random::Range(0, 2) == 1) SelectedNpcPowerUp();
            else spdlog::debug("Not PowerUp Acquired");
        }
        return;
    case MyCollectables::coins:
        // A taken coin stays active while it shakes and shrinks, so without this check a second
        // touch would pay and count it again.
        if (taken_) return;
        if (who->myRole == role::mainPlayer) Collect(role::mainPlayer);
        else if (who->myBehavior == behavior::hider) Collect(role::npc);
        return;
    case MyCollectables::gems:
        return;
    }
}

void Collectables::OnTriggerExit(engine::Collider& other) {
    // Only the remembered player's body ends the hold; other characters may walk out without
    // disturbing it.
    if (other.isTrigger() || !detectedPlayer || &other.gameObject() != detectedPlayer.get()) return;
    detectedPlayer = nullptr;
    if (collectablesType == MyCollectables::powerups && HoldShown()) StopHold(true);
    if (TimerTxt) TimerTxt->text = "3";
}

void Collectables::SetFill(float amount) {
    if (loadingObject && loadingObject->transform().childCount() > 0)
        if (auto* fill = loadingObject->transform().GetChild(0)->gameObject().GetComponent<engine::Image>())
            fill->SetFillAmount(amount);
    // The strip keeps a twentieth of its length when empty: amount 0 gives 0.05, 0.5 gives 0.525
    // and 1 gives 1.
    if (loadingStrip) loadingStrip->scale.x = 0.05f + 0.95f * amount;
}

void Collectables::StartHold() {
    // A repeated entry restarts the hold, so the tweens of the earlier one must go first or two
    // would drive the same bar.
    loadingTween.Kill();
    countTween_.Kill();
    if (loadingObject) loadingObject->SetActive(true);
    SetFill(0.0f);
    // The callbacks capture a Ref instead of this, so they do nothing once the pickup has been
    // destroyed.
    engine::Ref<Collectables> self(this);
    loadingTween = engine::Tween::Virtual(0.0f, 1.0f, kHoldSeconds, [self](float v) {
                       if (self) self->SetFill(v);
                   })
                       .SetEase(engine::Ease::Linear)
                       .SetTarget(&gameObject())
                       .OnComplete([self] {
                           if (!self) return;
                           // The power-up is granted only when the fill tween completes; the count
                           // tween below merely drives the label.
                           self->SelectedPowerUp();
                           if (self->loadingObject) self->loadingObject->SetActive(false);
                           self->countTween_.Kill();
                       });
    // The value falls from 3 to 1 and is rounded for display: the label changes to 2 near 0.175 s,
    // where the value passes 2.5, and to 1 near 0.525 s, where it passes 1.5.
    countTween_ = engine::Tween::Virtual(3.0f, 1.0f, kHoldSeconds, [self](float v) {
                      if (!self || !self->TimerTxt) return;
                      char digits[16];
                      std::snprintf(digits, sizeof digits, "%.0f", v);
                      self->TimerTxt->text = digits;
                  })
                      .SetEase(engine::Ease::Linear)
                      .SetTarget(&gameObject());
}

// With resetLabel false the label keeps the digit it had reached, as when control is lost in
// Update.
void Collectables::StopHold(bool resetLabel) {
    loadingTween.Kill();
    countTween_.Kill();
    if (loadingObject) loadingObject->SetActive(false);
    if (resetLabel && TimerTxt) TimerTxt->text = "3";
}

void Collectables::SelectedPowerUp() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    MovementController* who = otherMovementController.get();
    if (!gm || !who) return;
    const bool seeker = who->myBehavior == behavior::seeker;
    switch (currentPowerUp) {
    case PowerUps::xray:
        // X-ray is for seekers and invisibility for everyone else. The wrong side returns before
        // both the mission report and the grant; the other two power-ups suit either side.
        if (!seeker) return;
        DailyMission::Report(MissionTypes::Xray);
        break;
    case PowerUps::invisible:
        if (seeker) return;
        DailyMission::Report(MissionTypes::Invisibility);
        break;
    case PowerUps::speedbooster:
        DailyMission::Report(MissionTypes::Speed);
        break;
    case PowerUps::PassingWall:
        DailyMission::Report(MissionTypes::PassingWall);
        break;
    default:
        return;
    }
    gm->InGamePowerUp(currentPowerUp);
}

// Acts on the character's own NpcPowerups instead of going through InGamePowerUp, and reports no
// mission. A character without that component gets nothing.
void Collectables::SelectedNpcPowerUp() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm || gm->currentMode != mode::hider || !otherMovementController) return;
    auto* powerups = otherMovementController->GetComponent<NpcPowerups>();
    if (!powerups) return;
    switch (currentPowerUp) {
    case PowerUps::xray: powerups->Xray(); break;
    case PowerUps::invisible: powerups->Invisible(); break;
    case PowerUps::speedbooster: powerups->SpeedBooster(); break;
    case PowerUps::PassingWall: powerups->PassingWall(); break;
    default: break;
    }
}

void Collectables::Collect(role who) {
    // Set before anything else, since it closes the coin to further touches and stops its spin in
    // Update.
    taken_ = true;
    // The group's count drops for a computer hider's coin too, although only the player is paid.
    if (auto* group = GetComponentInParent<CoinCollectablesInit>()) --group->activeCollectablesCoin;
    engine::Ref<engine::GameObject> self(&gameObject());
    engine::Transform& t = transform();
    const float hide = _hideScaleDuration;
    engine::Tween::ShakeScale(t, _shakeScaleDuration, 1.0f, 10, 90.0f, true);
    // The shrink waits for the shake to finish: with the default times the coin shakes for 1 s,
    // shrinks for 0.25 s and is deactivated after about 1.25 s. Both steps check self, as the coin
    // may be destroyed meanwhile.
    engine::Tween::DelayedCall(_shakeScaleDuration, [self, hide] {
        if (!self) return;
        engine::Tween::Scale(self->transform(), 0.0f, hide).OnComplete([self] {
            if (self) self->SetActive(false);
        });
    }).SetTarget(&gameObject());
    ItemsPooler::ShowEffect(kBurstSlot, t.position());
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (who == role::mainPlayer && gm) {
        SFXController::Play(SoundClip::unlock, 0.5f, engine::HapticPreset::LightImpact);
        gm->collectablesScore = SaturatingAdd(gm->collectablesScore, collectablesScore);
        DailyMission::Report(MissionTypes::Coins, collectablesScore);
    }
    // Rewritten after a computer hider's coin as well, which just shows the unchanged total.
    if (gm && gm->collectablesScoreText) gm->collectablesScoreText->text = std::to_string(gm->collectablesScore);
}

}  // namespace hideseek
