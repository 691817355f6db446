/*
 * Drives the state and the appearance of a hider through being caught, freed, invisible, x-rayed
 * or passing through walls. StopAgent and ReviveMe are opposites around isBusted, and ReviveMe
 * ends by calling Invisible, whose coroutine later picks the look to return to. Timed material
 * swaps end the same way, in RestoreAfterTimedLook. The choice of look rests on the match's flags,
 * on isInvisible and on the list of looks of the worn model, so these are read again when a timer
 * runs out and not remembered from its start.
 */
#include "characters/HiderController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "characters/BasicMovementController.h"
#include "characters/CharacterMaterial.h"
#include "characters/CharacterModelBuilder.h"
#include "characters/PlayerControllerNew.h"
#include "characters/PlayerInfo.h"
#include "characters/ai/NpcController.h"
#include "engine/animation/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "match/PetsController.h"
#include "shared/GameLayers.h"

namespace hideseek {

namespace {

GameManagerFixed* Match() { return GameManagerFixed::instance; }
// Takes a pointer to a bool member, so that one null check serves every flag; without a match each
// flag reads as false.
bool MatchFlag(bool GameManagerFixed::*flag) { return Match() && Match()->*flag; }

// Null when nothing is tagged as seeker or when that object has no NpcController, so callers skip
// the target list in both cases.
NpcController* ComputerSeeker(engine::Scene& scene) {
    engine::GameObject* seeker = scene.FindWithTag("Seeker");
    return seeker ? seeker->GetComponent<NpcController>() : nullptr;
}

}  // namespace

void HiderController::Awake() { Initialize(); }

void HiderController::Initialize() { MovementController::Initialize(); }

void HiderController::OnCloned(const engine::CloneMap& map) {
    // The base class remaps its own references; the two below belong to this class and would be
    // missed by it.
    MovementController::OnCloned(map);
    map.RemapInPlace(invisibleEffect);
    map.RemapInPlace(playerModel_PlayerInfo);
}

// ---------------------------------------------------------------------------------------------
// Caught and freed

void HiderController::StopAgent() {
    // A second catch must not get further: it would start another GameOver coroutine for the same
    // hider.
    if (isBusted) return;
    startedMoving = false;
    if (BasicMovementController* loco = Locomotion()) loco->SetPlayer(false);
    if (GameManagerFixed* gm = Match()) {
        StartCoroutine(gm->GameOver(kGameOverDelay, false));
        gm->TimerOn = false;
    }
    if (mRigidbody) mRigidbody->isKinematic = true;
    if (auto* animator = ModelAnimator()) animator->SetFloat("Speed", 0.0f);
    // Takes this hider off the computer seeker's list, along with references that have gone empty.
    // ReviveMe puts it back.
    if (NpcController* seeker = ComputerSeeker(scene()))
        std::erase_if(seeker->seekTargets, [this](const auto& r) { return !r || r.get() == this; });
    if (!playerModel_PlayerInfo) playerModel_PlayerInfo = ModelInfo();
    isBusted = true;
    // The throwable goes back to its pool before the animator leaves the holding pose; canThrow is
    // then cleared so that Update stops looking for targets.
    if (throwableObject) {
        ReleaseThrowable();
        if (auto* animator = ModelAnimator()) animator->SetBool("Acquire", false);
    }
    canThrow = false;
}

void HiderController::ReviveMe() {
    // Works only on a caught hider while the match is still running, so a late rescue cannot bring
    // the character back after the end.
    if (!isBusted || MatchFlag(&GameManagerFixed::GameOverCheck)) return;
    isBusted = false;
    // Contact tracking and the throw range search in the base class both wait for this flag.
    startedMoving = true;
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) {
        capsule->SetTrigger(false);
        capsule->SetExcludeLayers(0);
    }
    if (mRigidbody) mRigidbody->isKinematic = false;
    gameObject().SetLayer(layers::Victim);
    if (bustedCage) bustedCage->SetActive(false);
    if (NpcController* seeker = ComputerSeeker(scene())) {
        // The hider may still be listed, and a second entry would make the seeker hold the same
        // target twice.
        const bool listed = std::any_of(seeker->seekTargets.begin(), seeker->seekTargets.end(),
                                        [this](const auto& r) { return r.get() == this; });
        if (!listed) seeker->seekTargets.emplace_back(this);
    }
    if (GameManagerFixed* gm = Match()) gm->UpdateObjectiveCount(1, this);
    if (!playerModel_PlayerInfo) playerModel_PlayerInfo = ModelInfo();
    if (UIController::instance && playerModel_PlayerInfo)
        UIController::instance->DeactiveUiHolder(playerModel_PlayerInfo->character_Name);
    // Comes last because Invisible replaces the Victim layer set above with an invisible one, and
    // its coroutine goes back to a visible layer when the time is up.
    Invisible(kReviveInvisibleSeconds);
}

// ---------------------------------------------------------------------------------------------
// Invisibility

void HiderController::ApplyToEffect(const CharacterMaterialPtr& material) {
    if (invisibleEffect && material)
        if (auto* r = invisibleEffect->GetComponent<engine::MeshRenderer>()) material->ApplyTo(*r);
}

void HiderController::ApplyInvisibleLook() {
    // A material set for the scene wins over the model's own look. With neither, the current
    // materials stay on and a warning is logged.
    if (invisibleMaterial) {
        ApplyMaterialToAll(invisibleMaterial, true);
        ApplyToEffect(invisibleMaterial);
        return;
    }
    constexpr size_t kInvisible = CharacterModelBuilder::kLookInvisible;
    if (allNewMaterialsHandler.size() <= kInvisible) {
        spdlog::warn("{}: no invisible look to show", gameObject().name);
        return;
    }
    ApplyLook(allNewMaterialsHandler[kInvisible], true);
    ApplyToEffect(allNewMaterialsHandler[kInvisible].bodyMaterial);
}

void HiderController::ApplyMixedLook() {
    if (mixedShader) {
        ApplyMaterialToAll(mixedShader, true);
        ApplyToEffect(mixedShader);
        return;
    }
    constexpr size_t kPassing = CharacterModelBuilder::kLookPassingWall;
    constexpr size_t kInvisible = CharacterModelBuilder::kLookInvisible;
    // The mix needs the invisible entry for its transparency. With a shorter list the plain
    // invisible path takes over, including its warning.
    if (allNewMaterialsHandler.size() <= kInvisible) {
        ApplyInvisibleLook();
        return;
    }
    // The passing-walls tint, as faint as the invisible look.
    const MaterialHandler& invisible = allNewMaterialsHandler[kInvisible];
    // Works on a copy, because the looks are shared pointers and changing the alpha in place would
    // alter the stored passing-walls look. With a passing alpha of 0.8 and an invisible alpha of
    // 0.25, the copy keeps the passing colour at alpha 0.25. If the first material is missing the
    // second is used as it is.
    auto faded = [&](const CharacterMaterialPtr& from, const CharacterMaterialPtr& alphaOf) -> CharacterMaterialPtr {
        if (!from) return alphaOf;
        auto m = std::make_shared<CharacterMaterial>(*from);
        m->name = from->name + "_Mixed";
        m->shader = ShaderType::Invisible;
        m->passingWalls = true;
        if (alphaOf) m->color.a = alphaOf->color.a;
        return m;
    };
    MaterialHandler mixed;
    mixed.selecterShader = ShaderType::Invisible;
    mixed.bodyMaterial = faded(allNewMaterialsHandler[kPassing].bodyMaterial, invisible.bodyMaterial);
    mixed.costumeMaterial = faded(allNewMaterialsHandler[kPassing].costumeMaterial, invisible.costumeMaterial);
    ApplyLook(mixed, true);
    ApplyToEffect(mixed.bodyMaterial);
}

void HiderController::Invisible(float duration) {
    spdlog::debug("DerivedClass: HiderController (Invisible) ");
    // The base call sets isInvisible, moves a held throwable to its invisible holder and raises
    // the model; ResetInvisibility undoes these steps.
    MovementController::Invisible(duration);
    if (invisibleEffect) invisibleEffect->SetActive(true);
    if (!playerModel_PlayerInfo) playerModel_PlayerInfo = ModelInfo();
    if (playerModel_PlayerInfo) playerModel_PlayerInfo->ActivationDeActivationHandler(false);
    if (auto* animator = ModelAnimator()) animator->SetBool("FloatGhost", true);
    // Both power-ups can run together, so the layer has to stand for the pair when the wall timer
    // is also on display.
    gameObject().SetLayer(PassingWallTimerShown() ? layers::InvisiblePassingwall : layers::Invisible);
    if (Match() && Match()->isMixedShader()) {
        ApplyMixedLook();
        selecterShaderPlayer = ShaderType::Invisible;
        SetOutline(false);
        if (currentPetObject) currentPetObject->PetMixedLook();
    } else {
        ApplyInvisibleLook();
        selecterShaderPlayer = ShaderType::Invisible;
        if (currentPetObject) currentPetObject->PetInvisibleLook();
        SetOutline(true);
    }
    StartCoroutine(ResetInvisibility(duration));
}

engine::Coroutine HiderController::ResetInvisibility(float duration) {
    co_await engine::WaitForSeconds{duration};
    // Leaving here keeps isInvisible, the layer and the surrounding effect as they are, since the
    // steps that undo them come further down.
    if (MatchFlag(&GameManagerFixed::isInvisible)) {
        // An invisibility power-up outlasts this one: stay invisible under its look.
        ApplyInvisibleLook();
        selecterShaderPlayer = ShaderType::Invisible;
        if (currentPetObject) currentPetObject->PetInvisibleLook();
        SetOutline(true);
        co_return;
    }
    // The wall power-up may have outlasted the invisibility, in which case the character has to
    // keep a layer that passes walls.
    gameObject().SetLayer(PassingWallTimerShown() ? layers::PassingWall : layers::Victim);
    if (invisibleEffect) invisibleEffect->SetActive(false);
    if (playerModel_PlayerInfo) playerModel_PlayerInfo->ActivationDeActivationHandler(true);
    isInvisible = false;
    // Brings back the boost trail and skates that Invisible hid, provided a speed boost is still
    // running.
    SpeedParticleEnable();
    if (auto* animator = ModelAnimator()) animator->SetBool("FloatGhost", false);
    ThrowableDefault();
    // Lowers the model again from the height at which Invisible had set it.
    if (playerModel) playerModel->transform().SetLocalPosition(engine::Vector3(0.0f));
    if (playerModel_PlayerInfo && playerModel_PlayerInfo->ragdollMain)
        playerModel_PlayerInfo->ragdollMain->transform().SetLocalPosition(engine::Vector3(0.0f));

    // The order sets the priority: the seeker's x-ray first, then passing through walls, then the
    // normal look at currentMatIndex.
    if (MatchFlag(&GameManagerFixed::isNPCSeekerXRay)) {
        XRayMaterial();
    } else if (!MatchFlag(&GameManagerFixed::isPassThroguh)) {
        SetOutline(false);
        ApplyLookIndex(currentMatIndex, true);
        selecterShaderPlayer = ShaderType::Normal;
        if (currentPetObject) currentPetObject->PetDefaultLook();
    } else {
        ApplyLookIndex(1, true);
        selecterShaderPlayer = ShaderType::PassThrough;
        SetOutline(false);
        if (currentPetObject && allNewMaterialsHandler.size() > 1)
            currentPetObject->PetPassThroughLook(allNewMaterialsHandler[1].costumeMaterial);
    }
}

// ---------------------------------------------------------------------------------------------
// Timed looks

void HiderController::SwapMaterials(int index, float duration) {
    // The mixed look comes before the requested index. While isXray holds no material is changed
    // here, yet the restore timer below still starts.
    if (Match() && Match()->isMixedShader()) {
        ApplyMixedLook();
        SetOutline(false);
        if (currentPetObject) currentPetObject->PetMixedLook();
    } else if (!MatchFlag(&GameManagerFixed::isXray)) {
        ApplyLookIndex(index, true);
        if (currentPetObject && index >= 0 && index < static_cast<int>(allNewMaterialsHandler.size()))
            currentPetObject->PetPassThroughLook(allNewMaterialsHandler[static_cast<size_t>(index)].costumeMaterial);
    }
    StartCoroutine(RestoreLookAfter(duration));
}

// The short form lasts five seconds and applies the index without asking for the mixed or x-ray
// state.
void HiderController::SwapMaterials(int index) {
    ApplyLookIndex(index, true);
    StartCoroutine(RestoreLookAfter(5.0f));
}

engine::Coroutine HiderController::RestoreLookAfter(float duration) {
    co_await engine::WaitForSeconds{duration};
    RestoreAfterTimedLook();
}

void HiderController::RestoreAfterTimedLook() {
    // Chosen from the state at the moment the timer ends, so an x-ray or invisibility that began
    // during the timed look is respected.
    if (MatchFlag(&GameManagerFixed::isNPCSeekerXRay)) {
        XRayMaterial();
    } else if (!MatchFlag(&GameManagerFixed::isPassThroguh) && isInvisible) {
        ApplyInvisibleLook();
        if (currentPetObject) currentPetObject->PetInvisibleLook();
        SetOutline(true);
    } else {
        SetOutline(false);
        ApplyLookIndex(currentMatIndex, true);
        if (currentPetObject) currentPetObject->PetDefaultLook();
    }
}

// ---------------------------------------------------------------------------------------------
// Look checks

void HiderController::XRayMaterial() {
    if (currentPetObject) currentPetObject->PetXRayLook();
    selecterShaderPlayer = ShaderType::XRay;
    constexpr size_t kXRay = 3;
    // The model changes only if entry 3 exists with both materials and the body and costume
    // renderers are set. The pet and selecterShaderPlayer have switched by then in either case.
    if (allNewMaterialsHandler.size() > kXRay && allNewMaterialsHandler[kXRay].HasBoth() && myNewBody && myNewCostume)
        ApplyLook(allNewMaterialsHandler[kXRay], true);
}

void HiderController::ConvertingFromXrays() {
    // These checks also act: the first that holds has already put its look on and returned true,
    // so the normal look must not follow. Passing through walls is tried before invisibility.
    if (CheckIsPassThrough() || CheckIsInvisible()) return;
    SetOutline(false);
    ApplyLookIndex(currentMatIndex, true);
    selecterShaderPlayer = ShaderType::Normal;
    if (currentPetObject) currentPetObject->PetDefaultLook();
}

bool HiderController::CheckIsPassThrough() {
    if (!MatchFlag(&GameManagerFixed::isPassThroguh)) return false;
    ApplyLookIndex(1, true);
    selecterShaderPlayer = ShaderType::PassThrough;
    SetOutline(false);
    if (currentPetObject && allNewMaterialsHandler.size() > 1)
        currentPetObject->PetPassThroughLook(allNewMaterialsHandler[1].costumeMaterial);
    return true;
}

bool HiderController::CheckIsInvisible() {
    if (!isInvisible) return false;
    ApplyInvisibleLook();
    selecterShaderPlayer = ShaderType::Invisible;
    if (currentPetObject) currentPetObject->PetInvisibleLook();
    SetOutline(true);
    return true;
}

// Returns true after dressing the character and its pet in the mixed look, and false with nothing
// changed.
bool HiderController::CheckIsMixed() {
    if (!(Match() && Match()->isMixedShader())) return false;
    ApplyMixedLook();
    SetOutline(false);
    selecterShaderPlayer = ShaderType::Invisible;
    if (currentPetObject) currentPetObject->PetMixedLook();
    return true;
}

void HiderController::CheckXRay() {
    if (!MatchFlag(&GameManagerFixed::isXray)) return;
    ApplyLookIndex(3, true);
    SetOutline(false);
    selecterShaderPlayer = ShaderType::XRay;
    if (currentPetObject) currentPetObject->PetXRayLook();
}

void HiderController::DisableMainPlayerName() {
    if (myRole == role::mainPlayer && nameContainer) nameContainer->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Throwable hit and reset

void HiderController::ThrowableHit(engine::GameObject* hitObject, bool getCoins) {
    MovementController::ThrowableHit(hitObject, getCoins);
    SFXController::Play(SoundClip::throwableHit, 0.25f, engine::HapticPreset::Success);
    SFXController::Play(SoundClip::hitSeeker, 0.5f, engine::HapticPreset::Success);
    if (GameManagerFixed* gm = Match()) gm->MudEffectActive(role::mainPlayer);
    BasicMovementController* loco = Locomotion();
    // The push needs a grounded character and a known source; the sounds, the hit effect and the
    // mud have already played by this point.
    if (!hitObject || !mRigidbody || !loco || !loco->ifGrounded()) return;
    engine::Vector3 away = transform().position() - hitObject->transform().position();
    // Dropping the height keeps the push level. From a source at (0, 0, 0) to a hider at (3, 2, 4)
    // the direction is (0.6, 0, 0.8), and a push of 2250 gives an impulse of (1350, 0, 1800).
    away.y = 0.0f;
    const float len = glm::length(away);
    // A source straight above or below leaves no horizontal direction, and dividing by that length
    // would give invalid numbers.
    if (len <= 0.00001f) return;
    mRigidbody->AddForce(away / len * kThrowablePush, engine::ForceMode::Impulse);
}

void HiderController::ResetHiderPlayer() {
    // Goes back to entry 0, whatever currentMatIndex holds, unlike the restores after timed looks.
    ApplyLookIndex(0, true);
    if (invisibleEffect) invisibleEffect->SetActive(false);
    gameObject().SetLayer(layers::Victim);
    if (playerModel) playerModel->transform().SetLocalPosition(engine::Vector3(0.0f));
    ReleaseThrowable();
    canThrow = false;
    if (playerModel_PlayerInfo) playerModel_PlayerInfo->ActivationDeActivationHandler(true);
    isInvisible = false;
    selecterShaderPlayer = ShaderType::Normal;
    // Ends a running boost at once, which also divides the raised speed back down.
    ResetSpeed();
    if (currentPetObject) currentPetObject->PetDefaultLook();
    isBusted = false;
    if (bustedCage) bustedCage->SetActive(false);
    if (mRigidbody) mRigidbody->isKinematic = false;
    // The references are dropped as well as hidden, so later boosts show no skates until new ones
    // are assigned.
    for (auto* skate : {&leftSkeats, &rightSkeats}) {
        if (*skate) (*skate)->SetActive(false);
        *skate = nullptr;
    }
}

}  // namespace hideseek
