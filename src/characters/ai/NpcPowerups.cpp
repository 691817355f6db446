/*
 * Applies speed, wall-passing, invisibility and x-ray pickups to the character controller found on
 * the same object in Awake. Each pickup first passes Ready, then acts through that controller,
 * with extra looks and animation when it is an NpcController. A speed boost is undone by its own
 * coroutine or early by SpeedReset, and both share the one boosterParticle handle borrowed from
 * ItemsPooler.
 */
#include "characters/ai/NpcPowerups.h"

#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "characters/ai/NpcController.h"
#include "engine/animation/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/navigation/NavMeshAgent.h"
#include "level/ItemsPooler.h"
#include "match/GameManagerFixed.h"
#include "match/VisualEffects.h"
#include "shared/GameLayers.h"

namespace hideseek {

namespace {

// Without a game manager this is false, so the hider-mode visuals are skipped.
bool HiderMode() { return GameManagerFixed::instance && GameManagerFixed::instance->currentMode == mode::hider; }

}  // namespace

void NpcPowerups::Awake() { affectedController = GetComponent<MovementController>(); }

bool NpcPowerups::Ready() const {
    return gameObject().activeInHierarchy() && affectedController && affectedController->CheckPlayerAlive();
}

// Null when no controller was found or it is of another type, so callers must check the result.
NpcController* NpcPowerups::Npc() const { return dynamic_cast<NpcController*>(affectedController.get()); }

void NpcPowerups::SpeedBooster() {
    if (!Ready()) return;
    NpcController* npc = Npc();
    if (HiderMode() && !boosterParticle && ItemsPooler::Instance)
        boosterParticle = ItemsPooler::Instance->AvailableItem(kBoosterSlot);
    if (HiderMode() && boosterParticle) {
        boosterParticle->transform().SetParent(&transform(), false);
        boosterParticle->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        boosterParticle->SetActive(true);
    }
    // Only the exact base speed is raised: an alerted seeker already runs faster.
    if (npc && npc->navMesh && npc->navMesh->speed == npc->movingSpeed)
        npc->navMesh->speed = npc->movingSpeed * kBoostFactor;
    if (npc && npc->myAnimator) {
        npc->myAnimator->SetBool("SpeedBooster", true);
        if (HiderMode()) npc->SkeatsActivation();
    }
    StartCoroutine(SpeedBoostEnd());
}

// Speed is set to movingSpeed, not divided by kBoostFactor, so a pickup that skipped the raise
// cannot end below base speed.
engine::Coroutine NpcPowerups::SpeedBoostEnd() {
    co_await engine::WaitForSeconds{kDuration};
    NpcController* npc = Npc();
    if (!npc) co_return;
    if (npc->myAnimator) {
        npc->myAnimator->SetBool("SpeedBooster", false);
        npc->SkeatsDeActivation();
    }
    if (npc->navMesh) npc->navMesh->speed = npc->movingSpeed;
    if (HiderMode()) PutBoosterAway();
}

// The pool needs the pointer, so the handle is cleared last; a repeated call then does nothing and
// the next boost draws a new particle.
void NpcPowerups::PutBoosterAway() {
    if (!boosterParticle) return;
    boosterParticle->SetActive(false);
    if (ItemsPooler::Instance) ItemsPooler::Instance->ReturnToPool(kBoosterSlot, boosterParticle.get());
    boosterParticle = nullptr;
}

// Skips Ready, so a caught or inactive character can still be reset.
void NpcPowerups::SpeedReset() {
    NpcController* npc = Npc();
    if (!npc) return;
    if (npc->myAnimator) {
        npc->myAnimator->SetBool("SpeedBooster", false);
        npc->SkeatsDeActivation();
    }
    if (npc->navMesh) npc->navMesh->speed = npc->movingSpeed;
    PutBoosterAway();
}

void NpcPowerups::PassingWall() {
    if (!Ready()) return;
    if (HiderMode()) {
        if (NpcController* npc = Npc()) {
            npc->SwapMaterials(1, kDuration);
            npc->PassthroughPet();
        }
    }
    // Runs in either mode and for any controller type; only the look change above is limited.
    affectedController->PassingWall(engine::LayerMask::Bit(layers::Victim));
}

// Seekers are redirected to Xray and hiders back here, so the role must be settled before either
// call.
void NpcPowerups::Invisible() {
    if (!Ready()) return;
    if (affectedController->myBehavior == behavior::seeker) {
        Xray();
        return;
    }
    affectedController->Invisible(kDuration);
    if (NpcController* npc = Npc(); npc && npc->myAnimator) npc->myAnimator->SetBool("FloatGhost", true);
}

void NpcPowerups::Xray() {
    if (!Ready() || !Npc()) return;
    if (affectedController->myBehavior == behavior::hider) {
        Invisible();
        return;
    }
    spdlog::info("Xray Acquired");
    if (GameManagerFixed* gm = GameManagerFixed::instance) {
        // Set even when the sight belongs to another character; only the sweep below depends on
        // that.
        gm->isNPCSeekerXRay = true;
        // The match's computer-seeker sight sweeps when it sits on this seeker.
        VisualEffects* sight = gm->seekerVSF.get();
        if (sight && sight->gameObject().transform().IsChildOf(transform())) {
            sight->SetCameraEffect();
            sight->ShaderEnable();
        }
    }
    ItemsPooler::ShowEffect(kXrayEffectSlot, transform().position());
}

}  // namespace hideseek
