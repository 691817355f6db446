/*
 * Links a character model to the character wearing it, so that gameplay code can reach the model's
 * meshes, looks, hand props and animator through the character. Awake, OnEnable and Start all run
 * the same binding, which can be repeated because it only overwrites references. The model is also
 * where the invisible pieces are switched and the villain line is played, both working from state
 * kept here or in the match driver.
 */
#include "characters/PlayerInfo.h"

#include <spdlog/spdlog.h>

#include "characters/BasicMovementController.h"
#include "characters/MovementController.h"
#include "characters/ai/NpcController.h"
#include "engine/animation/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Transform.h"
#include "frontend/SFXController.h"
#include "match/GameManagerFixed.h"

namespace hideseek {

void PlayerInfo::Awake() { BindToParent(); }

void PlayerInfo::OnEnable() { BindToParent(); }

void PlayerInfo::Start() {
    // The parent may have been set after Awake (RefreshCharacter names it once the copy exists).
    BindToParent();
}

// Points the copied references at the copy's own pieces, so that a cloned model does not switch or
// recolour parts of the model it was cloned from.
void PlayerInfo::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(parent);
    map.RemapInPlace(body);
    map.RemapInPlace(costume);
    map.RemapInPlace(bodySecondSlot);
    for (auto& m : extraCostumeMeshes) map.RemapInPlace(m);
    for (auto& m : bodyParts) map.RemapInPlace(m);
    map.RemapInPlace(leftSkeats);
    map.RemapInPlace(rightSkeats);
    map.RemapInPlace(animationCage);
    map.RemapInPlace(throwPoint);
    map.RemapInPlace(gun);
    map.RemapInPlace(gunMuzzle);
    map.RemapInPlace(ragdollMain);
    for (auto& o : hideWhileInvisible) map.RemapInPlace(o);
}

// A parent that is already set decides alone, with no search further up if it carries no
// MovementController. Otherwise the search starts one level above the model.
MovementController* PlayerInfo::ParentCharacter() const {
    if (parent) return parent->GetComponent<MovementController>();
    engine::Transform* up = transform().parent();
    return up ? up->gameObject().GetComponentInParent<MovementController>() : nullptr;
}

engine::Animator* PlayerInfo::ModelAnimator() const { return gameObject().GetComponent<engine::Animator>(); }

void PlayerInfo::BindToParent() {
    MovementController* mc = ParentCharacter();
    if (!mc) return;
    // Remembering the character found by the search lets later bindings skip it.
    if (!parent) parent = &mc->gameObject();
    mc->playerModel = &gameObject();
    mc->allNewMaterialsHandler = allMaterialsHandler;
    mc->myNewBody = body;
    mc->myNewCostume = costume;
    mc->bodySecondSlot = bodySecondSlot;
    // The two-slot flag follows from the second renderer, so changing from a two-slot model to a
    // single-slot one clears it.
    mc->check_Multimat_Mesh = static_cast<bool>(bodySecondSlot);
    mc->other_myNewCostume = extraCostumeMeshes;
    mc->bodyParts = bodyParts;
    mc->leftSkeats = leftSkeats;
    mc->rightSkeats = rightSkeats;
    mc->throwablePoint = throwPoint;
    mc->iceGun = gun;
    mc->firePoint = gunMuzzle;
    if (gunMuzzle) gunMuzzle->SetActive(true);  // put away with the last level's model
    mc->animationCage = animationCage;
    mc->invisibleIncrementalOffset = isHumanModel ? 0.5f : 1.1f;
    if (auto* npc = dynamic_cast<NpcController*>(mc)) npc->myAnimator = ModelAnimator();
    if (auto* loco = mc->gameObject().GetComponent<BasicMovementController>()) {
        loco->PlayerCharacter = &gameObject();
        loco->CharAnimator = ModelAnimator();
    }
}

void PlayerInfo::ActivationDeActivationHandler(bool status) {
    presentationActive = status;
    for (auto& o : hideWhileInvisible)
        if (o) o->SetActive(status);
}

// The match driver's flag blocks a second line while one is active; without a match driver, every
// call plays. The coroutine is started on the character, not on this model.
bool PlayerInfo::PlayEvilSound() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (gm && gm->grendlaSoundActive) return false;
    SFXController::Play(SoundClip::seekerCatch, 0.6f);
    ++evilSoundsPlayed;
    if (gm) {
        gm->grendlaSoundActive = true;
        if (MovementController* mc = ParentCharacter()) mc->StartCoroutine(mc->ActiveGrendlaSound());
    }
    return true;
}

}  // namespace hideseek
