/*
 * Gives a seeker its reactions to thrown objects, its temporary looks and its reset between
 * levels. A special hit freezes body, control and radar, and a coroutine later releases them
 * through MovementStart. Look changes keep three things in step: the character's materials, the
 * pet's look and selecterShaderPlayer, with the ring shown while passing walls. Timed looks end in
 * RestoreLookAfter, which reads the match's x-ray flag to choose what comes back.
 */
#include "characters/SeekerController.h"

#include <spdlog/spdlog.h>

#include "characters/BasicMovementController.h"
#include "characters/CharacterModelBuilder.h"
#include "characters/RadarHandler.h"
#include "characters/ThrowableHitInfo.h"
#include "characters/ai/SeekerFOV.h"
#include "engine/animation/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Scene.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "match/PetsController.h"
#include "shared/GameLayers.h"

namespace hideseek {

namespace {

GameManagerFixed* Match() { return GameManagerFixed::instance; }
// Reads a match flag through a member pointer and gives false when no match exists, so callers
// need no null check of their own.
bool MatchFlag(bool GameManagerFixed::*flag) { return Match() && Match()->*flag; }

void ShowStunRadar(bool show) {
    UIController* ui = UIController::instance;
    if (ui && ui->dummyRadar.size() > 1 && ui->dummyRadar[1]) ui->dummyRadar[1]->SetActive(show);
}

}  // namespace

void SeekerController::Awake() { Initialize(); }

void SeekerController::Initialize() {
    spdlog::debug("Initialize Call from Seeker");
    // The vision cone component is added only when it is absent, so running Initialize again does
    // not add a second one.
    if (myBehavior == behavior::seeker && !GetComponent<SeekerFOV>()) gameObject().AddComponent<SeekerFOV>();
    MovementController::Initialize();
    if (!circularRadar) {
        // No ring from the scene: one the size of the catch radar, shown while passing walls.
        float radius = kDefaultRadarRadius;
        // The ring takes its radius from the radar's sphere collider so that it matches the real
        // catch range; the default radius remains when the radar or its sphere is absent.
        if (RadarHandler* radar = Radar())
            if (auto* range = radar->GetComponent<engine::SphereCollider>()) radius = range->radius();
        circularRadar = CharacterModelBuilder::BuildRadarRing(scene(), transform(), radius);
        circularRadar->SetActive(false);
    }
}

void SeekerController::OnCloned(const engine::CloneMap& map) {
    MovementController::OnCloned(map);
    map.RemapInPlace(circularRadar);
}

// Gives control back only to a seeker that was really knocked over; for the others the call
// changes nothing, so it cannot override a stop made for another reason.
void SeekerController::RecoverFromHit() {
    if (!isHitted) return;
    spdlog::debug("Its call after hiting!");
    isHitted = false;
    if (BasicMovementController* loco = Locomotion()) loco->SetPlayer(true);
}

void SeekerController::ReviveMe() {
    if (MatchFlag(&GameManagerFixed::GameOverCheck)) return;
    startedMoving = true;
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) {
        capsule->SetTrigger(false);
        // An empty mask excludes no layer, so the capsule, solid again, collides with everything
        // its layer allows.
        capsule->SetExcludeLayers(0);
    }
    if (mRigidbody) mRigidbody->isKinematic = false;
}

// The hit object's info decides the course: type 0, also used when there is no object or no info,
// is an ordinary hit that may push the seeker, and any other type is a special one that stuns. A
// seeker in the middle of a catch is not frozen and plays no hit animation, but the impact effect
// and sounds still follow.
void SeekerController::ThrowableHit(engine::GameObject* hitObject, bool getCoins) {
    MovementController::ThrowableHit(hitObject, getCoins);
    const ThrowableHitInfo* info = hitObject ? hitObject->GetComponent<ThrowableHitInfo>() : nullptr;
    const int type = info ? info->currentType : 0;
    const bool special = type != 0;
    if (!isCatching) {
        if (special) {
            ShowStunRadar(true);
            if (mRigidbody) mRigidbody->isKinematic = true;
            if (BasicMovementController* loco = Locomotion()) loco->CanControl = false;
            if (RadarHandler* radar = Radar()) {
                radar->isStop = true;
                radar->ShowDisplays(false);
            }
        }
        if (info && !info->currentThrowableAnimationParameter.empty())
            if (auto* animator = ModelAnimator()) animator->SetTrigger(info->currentThrowableAnimationParameter);
    }
    ThrowableImpact(type, info ? info->currentThrowablePaticle : 0, info ? info->offsetOfParticle : engine::Vector3(0.0f));
    if (special) StartCoroutine(MovementStartAfter(kStunSeconds));
    SFXController::Play(SoundClip::throwableHit, 0.25f, engine::HapticPreset::Success);
    if (myBehavior == behavior::seeker) SFXController::Play(SoundClip::hitSeeker, 0.5f, engine::HapticPreset::Success);
    if (GameManagerFixed* gm = Match()) gm->MudEffectActive(role::mainPlayer);
    if (special || !hitObject || !mRigidbody) return;
    const int level = Match() ? Match()->currentLevel : 0;
    BasicMovementController* loco = Locomotion();
    if (!loco || !loco->ifGrounded() || level == 3 || level == 4) return;
    // The push is horizontal and of equal strength at any distance: with the seeker at (3, 1, 4)
    // and the object at the origin, the offset becomes (3, 0, 4), its length 5 and the direction
    // (0.6, 0, 0.8). A length near zero has no direction, and dividing by it would give invalid
    // forces.
    engine::Vector3 away = transform().position() - hitObject->transform().position();
    away.y = 0.0f;
    const float len = glm::length(away);
    if (len <= 0.00001f) return;
    mRigidbody->AddForce(away / len * kThrowablePush, engine::ForceMode::Impulse);
}

engine::Coroutine SeekerController::MovementStartAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    MovementStart();
}

void SeekerController::MovementStart() {
    ShowStunRadar(false);
    if (mRigidbody) mRigidbody->isKinematic = false;
    if (BasicMovementController* loco = Locomotion()) loco->CanControl = true;
    // Body and control are released in any case, but the radar stays stopped and hidden unless the
    // match has started, so no catch can happen before then.
    if (!MatchFlag(&GameManagerFixed::isGameStarted)) return;
    if (RadarHandler* radar = Radar()) {
        radar->isStop = false;
        radar->ShowDisplays(true);
    }
}

void SeekerController::SwapMaterials(int index, float duration) {
    selecterShaderPlayer = ShaderType::PassThrough;
    if (currentPetObject && index >= 0 && index < static_cast<int>(allNewMaterialsHandler.size()))
        currentPetObject->PetPassThroughLook(allNewMaterialsHandler[static_cast<size_t>(index)].bodyMaterial);
    ApplyLookIndex(index, false);
    if (circularRadar) circularRadar->SetActive(true);
    StartCoroutine(RestoreLookAfter(duration));
}

// Changes only the character's materials for five seconds, leaving the pet, the ring and
// selecterShaderPlayer alone until the restore.
void SeekerController::SwapMaterials(int index) {
    ApplyLookIndex(index, false);
    StartCoroutine(RestoreLookAfter(5.0f));
}

engine::Coroutine SeekerController::RestoreLookAfter(float duration) {
    co_await engine::WaitForSeconds{duration};
    if (circularRadar) circularRadar->SetActive(false);
    // X-ray may have been switched on during the wait, so it is checked only now. Returning early
    // keeps the normal look from overwriting the x-ray one.
    if (MatchFlag(&GameManagerFixed::isXray)) {
        XRayMaterial();
        co_return;
    }
    // currentMatIndex is read after the wait, so the look restored is the one current at that
    // moment.
    ApplyLookIndex(currentMatIndex, false);
    if (currentPetObject) currentPetObject->PetDefaultLook();
    selecterShaderPlayer = ShaderType::Normal;
}

// Puts the passing-walls look back on while the match says it is active, and returns whether it
// did. No timer starts here, so the look stays until other code replaces it.
bool SeekerController::CheckIsPassThrough() {
    if (!MatchFlag(&GameManagerFixed::isPassThroguh)) return false;
    ApplyLookIndex(1, false);
    if (circularRadar) circularRadar->SetActive(true);
    selecterShaderPlayer = ShaderType::PassThrough;
    if (currentPetObject && allNewMaterialsHandler.size() > 1)
        currentPetObject->PetPassThroughLook(allNewMaterialsHandler[1].costumeMaterial);
    return true;
}

// Restores the normal look at once, without the x-ray check that ends a timed look.
void SeekerController::DefaultMaterial() {
    if (currentPetObject) currentPetObject->PetDefaultLook();
    selecterShaderPlayer = ShaderType::Normal;
    ApplyLookIndex(currentMatIndex, false);
    if (circularRadar) circularRadar->SetActive(false);
}

void SeekerController::XRayMaterial() {
    if (currentPetObject) currentPetObject->PetXRayLook();
    selecterShaderPlayer = ShaderType::XRay;
    ApplyLookIndex(3, false);
}

void SeekerController::ResetSeekerPlayer() {
    ResetCatch();
    // Goes back to look 0 whatever currentMatIndex holds, and only once the model has supplied
    // both meshes.
    if (myNewBody && myNewCostume) ApplyLookIndex(0, false);
    gameObject().SetLayer(layers::Victim);
    ReleaseThrowable();
    canThrow = false;
    if (circularRadar) circularRadar->SetActive(false);
    isInvisible = false;
    ResetSpeed();
    selecterShaderPlayer = ShaderType::Normal;
    if (currentPetObject) currentPetObject->PetDefaultLook();
    ThrowableDefault();
    // Looping over the fields' addresses makes the assignment empty the members themselves. The
    // next model to bind through PlayerInfo fills them again.
    for (auto* skate : {&leftSkeats, &rightSkeats}) {
        if (*skate) (*skate)->SetActive(false);
        *skate = nullptr;
    }
}

}  // namespace hideseek
