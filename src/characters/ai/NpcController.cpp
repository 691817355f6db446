/*
 * Drives a computer-controlled hider or seeker over the navigation mesh. StartNPC launches the
 * first search as a delayed coroutine; a search picks a point and calls HeadTo, Update watches for
 * arrival, and arrival leads to the next search, at once or after a pause. While assigningTarget
 * is set a search is pending, and Update leaves the character alone. StopAgent and ReviveMe take a
 * character out of play and back, and keep the computer seeker's seekTargets in step. Initialize
 * has to run first, since it fetches the agent the movement helpers use.
 */
#include "characters/ai/NpcController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "characters/AccessoriesInfo.h"
#include "characters/PlayerInfo.h"
#include "characters/RadarHandler.h"
#include "characters/ThrowableHitInfo.h"
#include "characters/ai/NpcPowerups.h"
#include "characters/ai/SeekerFOV.h"
#include "engine/animation/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "level/ItemsPooler.h"
#include "match/GameManagerFixed.h"
#include "match/PetsController.h"
#include "progression/DailyMission.h"
#include "shared/GameLayers.h"
#include "shared/SaturatingAdd.h"

namespace hideseek {

using engine::Vector3;

namespace {

constexpr float kHidingRadius = 10.0f;  // m around the hider for a new point
constexpr float kPushDistance = 1.5f;   // m a default throwable pushes a character
constexpr float kPushSeconds = 0.25f;
constexpr float kHitSlowSeconds = 1.5f;
constexpr float kSpecialHitSeconds = 2.5f;
constexpr int kCoinBurstSlot = 8;  // effect pool: the coins of a paying hit

GameManagerFixed* Match() { return GameManagerFixed::instance; }

// False for every mode when there is no match driver, so a negated test such as the one in
// Invisibility passes in that case.
bool MatchModeIs(mode m) {
    const GameManagerFixed* gm = Match();
    return gm && gm->currentMode == m;
}

void PlaySound(SoundClip clip, float volume, engine::HapticPreset haptic = engine::HapticPreset::None) {
    SFXController::Play(clip, volume, haptic);
}

// The player's own hider (the seeker's choice treats it apart).
bool IsPlayerHider(const MovementController& c) {
    return c.myRole == role::mainPlayer && c.myBehavior == behavior::hider;
}

// Only an NpcController can count as caught here. A player's hider is never filtered out by this
// test, whatever CheckPlayerAlive says.
bool IsCaughtNpcHider(MovementController& c) {
    return dynamic_cast<NpcController*>(&c) != nullptr && !c.CheckPlayerAlive();
}

// The loops over these lists dereference each entry without a test, so entries whose object is
// gone have to be removed first.
void DropDestroyed(std::vector<engine::Ref<MovementController>>& list) {
    std::erase_if(list, [](const engine::Ref<MovementController>& r) { return !r; });
}

// Null when nothing carries the tag or when the tagged object has no NpcController, so callers
// must test the result before editing the seeker's list.
NpcController* ComputerSeeker(engine::Scene& scene) {
    engine::GameObject* seeker = scene.FindWithTag("Seeker");
    return seeker ? seeker->GetComponent<NpcController>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- agent helpers

void NpcController::EnableAgent() {
    if (navMesh) navMesh->SetEnabled(true);
}

void NpcController::StopAgentMotion() {
    if (navMesh && navMesh->gameObject().activeInHierarchy() && navMesh->isOnNavMesh()) navMesh->isStopped = true;
}

void NpcController::ResumeAgent() {
    if (navMesh && navMesh->isOnNavMesh()) navMesh->isStopped = false;
}

// Returns whether the agent accepted the destination. A missing agent or one off the mesh also
// gives false, so a caller that needs to tell the cases apart has to check the agent itself.
bool NpcController::HeadTo(const Vector3& point, bool resume) {
    if (!navMesh || !navMesh->isOnNavMesh()) return false;
    // The agent only requests a path for a destination given while it runs; stopped again
    // afterwards it keeps that path for the resume.
    const bool wasStopped = navMesh->isStopped;
    navMesh->isStopped = false;
    const bool placed = navMesh->SetDestination(point);
    // With resume false the agent goes back to the state it was found in: a stopped one stays
    // stopped and a running one keeps running.
    navMesh->isStopped = resume ? false : wasStopped;
    return placed;
}

void NpcController::SetRun(bool running) {
    if (myAnimator) myAnimator->SetBool("AIRun", running);
}

// ---------------------------------------------------------------- set-up

void NpcController::Initialize() {
    if (IsSeeker() && !GetComponent<SeekerFOV>()) {
        // Made here rather than in the scene, so it gets the seeker template's layers here too:
        // catchable hiders and what blocks the view.
        auto* fov = gameObject().AddComponent<SeekerFOV>();
        fov->targetMask = engine::LayerMask::Bit(layers::Victim);
        fov->obstructionMask = engine::LayerMask::Bit(layers::Wall);
    }
    MovementController::Initialize();
    navMesh = GetComponent<engine::NavMeshAgent>();
    if (trailParticle) hintParticle = trailParticle;
    if (playerModel) {
        if (auto* animator = playerModel->GetComponentInChildren<engine::Animator>(true)) {
            if (animatorController) animator->SetController(animatorController);
            myAnimator = animator;
        }
    }
}

void NpcController::InitializeHiderDifficulty() {
    const GameManagerFixed* gm = Match();
    if (!gm) {
        spdlog::warn("InitializeHiderDifficulty on '{}': no match driver, difficulty unchanged", gameObject().name);
        return;
    }
    // Also keeps a at 1 or more below, so the divisions can meet neither zero nor a negative
    // number.
    if (gm->currentLevel < 3) return;
    const float a = static_cast<float>(gm->currentLevel) - 2.0f;
    hiderStayDelay.x = engine::Mathf::Clamp(4.0f / a, 0.5f, 2.0f);
    hiderStayDelay.y = engine::Mathf::Clamp(6.0f / a, 0.75f, 3.0f);
    movingSpeed = engine::Mathf::Clamp(movingSpeed + a / 6.0f, 2.0f, 4.0f);
}

// Same scheme as for hiders, with shorter pauses. Level 3 gives 0.5 to 2 s; level 10 gives about
// 0.12 to 0.5 s, and the lower bound of 0.1 is reached at level 12.
void NpcController::InitializeSeekerDifficulty() {
    const GameManagerFixed* gm = Match();
    if (!gm) {
        spdlog::warn("InitializeSeekerDifficulty on '{}': no match driver, difficulty unchanged", gameObject().name);
        return;
    }
    if (gm->currentLevel < 3) return;
    const float a = static_cast<float>(gm->currentLevel) - 2.0f;
    seekerStayDelay.x = engine::Mathf::Clamp(0.95f / a, 0.1f, 0.5f);
    seekerStayDelay.y = engine::Mathf::Clamp(4.0f / a, 0.5f, 2.0f);
    movingSpeed = engine::Mathf::Clamp(movingSpeed + a / 6.0f, 2.0f, 4.0f);
    // Applied after the clamp, so a boss can exceed the limit of 4 and reach 4.6.
    if (BossNpc) movingSpeed *= 1.15f;
}

void NpcController::StartNPC() {
    // A retry queued before a deactivation died with the object's coroutines.
    retryPending_ = false;
    // A catch left over from the last match (its end ignored once the match was over) is gone.
    ResetCatch();
    EnableAgent();
    startedMoving = true;
    // Set before any coroutine starts, so that Update does not act on a targetPoint from earlier
    // while the first search is still waiting.
    assigningTarget = true;
    if (IsSeeker()) {
        if (RadarHandler* radar = Radar()) radar->StartRadar();
        StartCoroutine(StartSeeking(0.5f));
        return;
    }
    avoidTarget = nullptr;
    // The first seeker found becomes the one to keep away from. RandomNavmeshLocation measures its
    // points against it, and Update does nothing for a hider without it.
    for (MovementController* c : scene().FindObjectsOfType<MovementController>()) {
        if (c->myBehavior == behavior::seeker) {
            avoidTarget = &c->gameObject();
            break;
        }
    }
    if (!avoidTarget) {
        spdlog::warn("Warning in StartNPC no seeker in the scene for '{}'", gameObject().name);
        return;
    }
    // Three independent sequences: the look change after 3 s, the first hiding point after 0.5 s,
    // and the hint, which repeats until the hider is caught.
    StartCoroutine(Invisibility(3.0f));
    StartCoroutine(StartHiding(0.5f));
    StartCoroutine(ShowHint(4));
}

void NpcController::OnEnable() {
    spdlog::debug("Start NPC Controller");
    // Only an object that was marked as hit starts a new search here; the ordinary start goes
    // through StartNPC. The flag is cleared at once, so a later enable does not start a second
    // search.
    if (!isHitted) return;
    isHitted = false;
    retryPending_ = false;
    if (IsSeeker()) {
        if (RadarHandler* radar = Radar()) radar->StartRadar();
        StartCoroutine(StartSeeking(0.5f));
    } else {
        StartCoroutine(StartHiding(0.5f));
    }
}

// In seeker mode the cage's box collider is switched off while the cage itself stays as it is.
// ResetNPC switches the collider on again.
void NpcController::CageColliderDisableInSeekerMode() {
    if (!MatchModeIs(mode::seeker) || !bustedCage) return;
    if (auto* box = bustedCage->GetComponentInChildren<engine::BoxCollider>(true)) box->SetEnabled(false);
}

void NpcController::ResetNPC() {
    RadarDisable();
    // Has to run before myNewBody and myNewCostume are cleared below, because it puts look 0 back
    // only while both are set. It also hides playerModel and lets go of it, so nothing further
    // down can reach the model.
    InvisibleOnComplete();

    seekTargets.clear();
    hitTargets.clear();
    if (Alert) Alert->SetActive(false);
    if (auto* powerups = GetComponent<NpcPowerups>()) powerups->SpeedReset();

    canThrow = false;
    myNewBody = nullptr;
    myNewCostume = nullptr;
    // The array holds pointers to the members themselves, so the assignment in the loop empties
    // the real references and not copies of them.
    for (engine::Ref<engine::GameObject>* prop : {&animationCage, &iceGun, &firePoint, &leftSkeats, &rightSkeats}) {
        if (*prop) (*prop)->SetActive(false);
        *prop = nullptr;
    }
    currentSkin = 0;
    ResetCatch();
    playerTarget = nullptr;  // a hard-mode chase ends with its level
    resetTarget = false;

    // Done while throwablePoint is still set; a few lines further down the reference is dropped
    // and the child could no longer be reached from here.
    if (throwablePoint && throwablePoint->transform().childCount() > 0)
        throwablePoint->transform().GetChild(0)->gameObject().SetActive(false);
    if (RadarHandler* radar = Radar()) radar->isStarted = false;
    throwablePoint = nullptr;
    myAnimator = nullptr;
    // Cleared directly and not through ReviveMe, so a reset plays no sound, starts no search and
    // does not change the objective count.
    isBusted = false;
    isHitEffectStop = false;
    retryPending_ = false;

    if (bustedCage) {
        bustedCage->SetActive(false);
        if (auto* box = bustedCage->GetComponentInChildren<engine::BoxCollider>(true)) box->SetEnabled(true);
    }
}

// ---------------------------------------------------------------- caught and freed

void NpcController::DropThrowable() {
    if (!throwableObject) return;
    // The mesh is shown again while throwableObject still names the held object, before
    // ReleaseThrowable is called.
    if (throwableObject->transform().childCount() > 0) {
        engine::GameObject& first = throwableObject->transform().GetChild(0)->gameObject();
        if (auto* mesh = first.GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(true);
    }
    ReleaseThrowable();
    if (myAnimator) myAnimator->SetBool("Acquire", false);
    canThrow = false;
}

// Takes a character out of play. isBusted is both the guard on entry and the last state set: a
// second call returns at once, so one catch reports to CheckCompletion once. Code called from here
// before the end still sees isBusted as false.
void NpcController::StopAgent() {
    if (isBusted) return;
    startedMoving = false;
    SetRun(false);
    // The agent is stopped before it is disabled, and only while it is active and on the mesh, the
    // same conditions StopAgentMotion asks for.
    if (navMesh && navMesh->gameObject().activeInHierarchy() && navMesh->isOnNavMesh()) {
        navMesh->isStopped = true;
        navMesh->SetEnabled(false);
    }
    if (!IsSeeker()) {
        // The seeker's cone looks for the Victim layer, so the change of layer takes a caught
        // hider out of its overlap test.
        gameObject().SetLayer(layers::Busted);
        ApplyLookIndex(0, true);
        if (currentPetObject) currentPetObject->PetDefaultLook();
        currentMatIndex = 0;
        playerModel_PlayerInfo = playerModel ? playerModel->GetComponent<PlayerInfo>() : nullptr;
        characName = playerModel_PlayerInfo ? playerModel_PlayerInfo->characterAvatar : std::string{};
        if (GameManagerFixed* gm = Match()) gm->CheckCompletion(this, characName);
        if (mRigidbody) mRigidbody->isKinematic = true;
        // Caught, the body is a sensor that only characters matter to (it frees nobody by itself).
        if (auto* capsule = GetComponent<engine::CapsuleCollider>()) {
            capsule->SetTrigger(true);
            capsule->SetExcludeLayers(layers::Scenery);
        }
        // Taken out of the computer seeker's list so that it is no longer a candidate.
        // StartSeeking refills the list only when it is empty, so the removal lasts while other
        // hiders remain.
        if (NpcController* seeker = ComputerSeeker(scene())) {
            std::erase_if(seeker->seekTargets,
                          [this](const engine::Ref<MovementController>& r) { return r.get() == this; });
        }
    }
    isBusted = true;
    DropThrowable();
}

// Undoes StopAgent and does nothing for a character that is not caught. The collider becomes solid
// again, the agent is switched on, and the hider returns to the Victim layer and to the seeker's
// list before the match is told.
void NpcController::ReviveMe() {
    if (!isBusted) return;
    isHitEffectStop = false;
    startedMoving = true;
    isBusted = false;
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) {
        capsule->SetTrigger(false);
        capsule->SetExcludeLayers(0);
    }
    if (mRigidbody) mRigidbody->isKinematic = true;
    // The order matters: ResumeAgent acts only on an agent that is on the mesh, so the agent has
    // to be enabled first.
    EnableAgent();
    ResumeAgent();
    // Holds Update back until the search started below has chosen a point; the old targetPoint
    // dates from before the catch.
    assigningTarget = true;
    if (IsSeeker()) {
        StartCoroutine(StartSeeking(0.1f));
        return;
    }
    gameObject().SetLayer(layers::Victim);
    PlaySound(SoundClip::unlock, 1.0f);
    StartCoroutine(StartHiding(0.5f));
    if (bustedCage) bustedCage->SetActive(false);
    if (NpcController* seeker = ComputerSeeker(scene())) {
        // A second entry for the same hider would raise the list's size, which GetClosestHider
        // uses to decide whether a hidden player may be passed over.
        const bool listed = std::any_of(seeker->seekTargets.begin(), seeker->seekTargets.end(),
                                        [this](const engine::Ref<MovementController>& r) { return r.get() == this; });
        if (!listed) seeker->seekTargets.emplace_back(this);
    }
    if (GameManagerFixed* gm = Match()) gm->UpdateObjectiveCount(1, this);
    if (!playerModel_PlayerInfo && playerModel) playerModel_PlayerInfo = playerModel->GetComponent<PlayerInfo>();
}

// ---------------------------------------------------------------- hider

engine::Coroutine NpcController::Invisibility(float delay) {
    co_await engine::WaitForSeconds{delay};
    // The mode is read after the wait, so what counts is the mode in force when the delay ends.
    if (!MatchModeIs(mode::seeker)) {
        currentMatIndex = 0;
        co_return;
    }
    ApplyLookIndex(4, true);
    if (currentPetObject) currentPetObject->PetInvisibleLook();
    if (playerModel)
        if (auto* accessories = playerModel->GetComponentInChildren<AccessoriesInfo>(true))
            accessories->DisableSelectedAccessory();
    // Remembered as the resting look, so when SwapMaterials ends after a hit the hider goes back
    // to look 4 and not to look 0.
    currentMatIndex = 4;
}

engine::Coroutine NpcController::StartHiding(float duration) {
    co_await engine::WaitForSeconds{duration};
    // No check for a catch during the wait is needed here, because RandomNavmeshLocation returns
    // at once for a caught hider.
    RandomNavmeshLocation(kHidingRadius);
}

engine::Coroutine NpcController::RetryHiding(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Cleared before the new attempt. If that one fails as well, it must be able to queue another
    // retry.
    retryPending_ = false;
    if (!isBusted && startedMoving) RandomNavmeshLocation(kHidingRadius);
}

void NpcController::RandomNavmeshLocation(float radius) {
    if (isBusted) return;
    // std::max guarantees one attempt even if maxPointAttempts is zero or negative.
    for (int attempt = 0; attempt < std::max(1, maxPointAttempts); ++attempt) {
        assigningTarget = true;
        ++failSafe;
        StopAgentMotion();
        SetRun(false);
        const Vector3 candidate = transform().position() + engine::Random::insideUnitSphere() * radius;
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(candidate, hit, radius, engine::NavMesh::AllAreas)) return;
        // The sampled mesh point is measured, not the raw candidate, since sampling may move it. A
        // point at exactly kAvoidDistance is still rejected.
        if (avoidTarget && engine::Vec3::Distance(hit.position, avoidTarget->transform().position()) <= kAvoidDistance)
            continue;
        targetPoint = hit.position;
        HeadTo(targetPoint, true);
        SetRun(true);
        assigningTarget = false;
        return;
    }
    // Every sample lay near the seeker: stand still and look again a little later.
    if (!retryPending_) {
        retryPending_ = true;
        StartCoroutine(RetryHiding(retryDelay));
    }
}

// Called from Update on arrival. Setting assigningTarget before the wait keeps the next frames
// from arriving again and starting a coroutine each.
void NpcController::StartPreHiding() {
    SetRun(false);
    const float wait = engine::Random::Range(hiderStayDelay.x, hiderStayDelay.y);
    assigningTarget = true;
    StartCoroutine(StartHiding(wait));
}

engine::Coroutine NpcController::ShowHint(int delay) {
    while (!isBusted) {
        const int wait = engine::Random::Range(delay / 2, delay + 1);
        co_await engine::WaitForSeconds{static_cast<float>(wait)};
        // The hider may have been caught during the wait, so this is tested again before the hint
        // appears. Once shown, the hint is switched off after its second even if a catch comes in
        // between.
        if (isBusted) break;
        if (hintParticle) hintParticle->SetActive(true);
        co_await engine::WaitForSeconds{1.0f};
        if (hintParticle) hintParticle->SetActive(false);
    }
}

// ---------------------------------------------------------------- seeker

engine::Coroutine NpcController::StartSeeking(float duration) {
    if (isBusted) co_return;
    co_await engine::WaitForSeconds{duration};
    // Filled only when empty, so that hiders removed by StopAgent are not brought back by the next
    // search.
    if (seekTargets.empty()) {
        for (MovementController* c : scene().FindObjectsOfType<MovementController>())
            if (c->myBehavior == behavior::hider) seekTargets.emplace_back(c);
    }
    MovementController* target = GetClosestHider(&seekTargets);
    if (!target) co_return;
    currentTarget = &target->gameObject();
    // In hard mode the player's hider is followed directly and not through a random point near it.
    // While playerTarget is set, AssignDestination renews the destination each time it runs.
    if (IsPlayerHider(*target) && hardMode) {
        playerTarget = &target->gameObject();
        // If the chase ends because playerTarget or hardMode is cleared, this makes
        // AssignDestination choose a new hider at once and not wait for arrival at an outdated
        // targetPoint.
        resetTarget = true;
        // The per-frame chase only runs with assigningTarget clear; nothing else clears it on
        // this path, so the chase starts here. A throwable's hold still keeps the agent stopped.
        if (!isBusted) {
            if (!isHitEffectStop) ResumeAgent();
            SetRun(true);
            assigningTarget = false;
        }
        co_return;
    }
    RandomNavmeshLocation(npcDifficulty, target);
}

engine::Coroutine NpcController::RetrySeeking(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    retryPending_ = false;
    // assigningTarget is tested because another path may have found a destination during the
    // pause; a new search would then interrupt a running one.
    if (!isBusted && startedMoving && assigningTarget) StartCoroutine(StartSeeking(0.0f));
}

// Returns the nearest hider that may be chased, or null when the list is null, empty or holds
// none. Squared distances are compared, which gives the same order without square roots; on a tie
// the earlier entry stays.
MovementController* NpcController::GetClosestHider(std::vector<engine::Ref<MovementController>>* hiders) {
    if (!hiders) {
        spdlog::error("Hiders List is null GetClosestHider");
        return nullptr;
    }
    DropDestroyed(*hiders);
    if (hiders->empty()) return nullptr;
    const Vector3 here = transform().position();
    MovementController* best = nullptr;
    float bestSqr = 0.0f;
    for (const engine::Ref<MovementController>& ref : *hiders) {
        MovementController& h = *ref;
        if (IsCaughtNpcHider(h)) continue;
        // A player's hider on the hidden layer is passed over only while the list has other
        // entries. As the last entry it is still returned, so the seeker keeps a target.
        if (IsPlayerHider(h) && h.gameObject().layer() == kHiddenPlayerLayer && hiders->size() > 1) continue;
        const float sqr = engine::Vec3::SqrMagnitude(h.transform().position() - here);
        if (!best || sqr < bestSqr) {
            best = &h;
            bestSqr = sqr;
        }
    }
    return best;
}

// Picks a mesh point within radius of the given hider, so the seeker searches near it and does not
// walk straight to it. A smaller npcDifficulty, passed as the radius, therefore brings the seeker
// closer.
void NpcController::RandomNavmeshLocation(float radius, MovementController* closest) {
    MovementController* target = closest;
    // Bounded by failSafe: the second failure in a row falls back to the hider itself.
    while (true) {
        if (isBusted) return;
        if (!target) {
            spdlog::error("Navmesh Point not found for Seeker");
            return;
        }
        assigningTarget = true;
        ++failSafe;
        StopAgentMotion();
        SetRun(false);
        const Vector3 candidate = target->transform().position() + engine::Random::insideUnitSphere() * radius;
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(candidate, hit, radius, engine::NavMesh::AllAreas)) {
            targetPoint = hit.position;
            break;
        }
        target = GetClosestHider(&seekTargets);
        if (!target) {
            spdlog::error("Navmesh Point not found for Seeker");
            return;
        }
        currentTarget = &target->gameObject();
        // With failSafe at 0 on entry, the first miss makes it 1 and the loop tries the hider
        // chosen again above. The second miss makes it 2, so the count is reset and the hider's
        // own position is used without sampling.
        if (failSafe < 2) continue;
        failSafe = 0;
        targetPoint = target->transform().position();
        break;
    }
    // During a throwable's hold resume is false. StopAgentMotion has already stopped the agent, so
    // it receives its path but stays where it is.
    const bool placed = HeadTo(targetPoint, !isHitEffectStop);
    SetRun(true);
    assigningTarget = false;
    // HeadTo is also false for an agent missing or off the mesh, so that is ruled out here and
    // only a refused destination queues a retry. retryPending_ keeps it to one at a time.
    if (navMesh && navMesh->isOnNavMesh() && !placed && !retryPending_) {
        // No mesh near the fallback point either: the agent cannot head anywhere, so look again
        // after a pause instead of standing still for good.
        spdlog::warn("NpcController '{}': no reachable point near the hider; retrying in {} s", gameObject().name,
                     retryDelay);
        assigningTarget = true;
        retryPending_ = true;
        StartCoroutine(RetrySeeking(retryDelay));
    }
}

// Pauses for a random time before the next search. The hider given only sets currentTarget for
// now; StartSeeking chooses the closest one afresh after the wait.
void NpcController::StartPreSeeking(MovementController* closestHider) {
    if (closestHider) currentTarget = &closestHider->gameObject();
    SetRun(false);
    const float wait = engine::Random::Range(seekerStayDelay.x, seekerStayDelay.y);
    assigningTarget = true;
    StartCoroutine(StartSeeking(wait));
}

// The same choice as StartSeeking but without a pause or a hard-mode chase, for when a hider is
// already near.
void NpcController::FindClosetAgain() {
    MovementController* target = GetClosestHider(&seekTargets);
    if (!target) return;
    currentTarget = &target->gameObject();
    RandomNavmeshLocation(npcDifficulty, target);
}

// Decides the alert. Unlike GetClosestHider it does not pass over a player on the hidden layer, so
// a hidden player close by still raises the alert.
bool NpcController::AnyHiderCloser(std::vector<engine::Ref<MovementController>>* hiders) {
    if (!hiders) {
        spdlog::error("Hiders List is null");
        return false;
    }
    DropDestroyed(*hiders);
    const Vector3 here = transform().position();
    for (const engine::Ref<MovementController>& ref : *hiders) {
        MovementController& h = *ref;
        if (IsCaughtNpcHider(h)) continue;
        if (engine::Vec3::SqrMagnitude(h.transform().position() - here) < kCloseHiderSqrDistance) return true;
    }
    return false;
}

// The factor is applied to movingSpeed and not to the agent's present speed, so calling this every
// frame does not multiply the speed again and again.
void NpcController::AlertController(bool value) {
    if (Alert) Alert->SetActive(value);
    if (!navMesh) return;
    if (!value) navMesh->speed = movingSpeed;
    else if (navMesh->speed != movingSpeed * kAlertSpeedFactor) navMesh->speed = movingSpeed * kAlertSpeedFactor;
}

void NpcController::AssignDestination() {
    if (playerTarget && hardMode && navMesh) {
        // Passing the negated stop flag keeps the agent as it is: the path follows the player each
        // frame, but a seeker held by a throwable is not set moving by it.
        HeadTo(playerTarget->transform().position(), !navMesh->isStopped);
        return;
    }
    const bool arrived = engine::Vec3::Distance(transform().position(), targetPoint) < distanceThreshold;
    if (!arrived && !resetTarget) return;
    resetTarget = false;
    MovementController* target = GetClosestHider(&seekTargets);
    if (!target) return;
    // A hider farther off than kAvoidDistance earns a pause before the next search; for a nearer
    // one the seeker moves on at once.
    if (engine::Vec3::Distance(target->transform().position(), transform().position()) > kAvoidDistance)
        StartPreSeeking(target);
    else
        FindClosetAgain();
}

void NpcController::Update() {
    MovementController::Update();
    // Both flags mean that targetPoint must not be used: a caught character has no destination,
    // and a search has yet to set one.
    if (isBusted || assigningTarget) return;
    if (IsSeeker()) {
        AlertController(AnyHiderCloser(&seekTargets));
        AssignDestination();
        return;
    }
    if (!avoidTarget) return;
    if (engine::Vec3::Distance(transform().position(), targetPoint) >= distanceThreshold) return;
    // On arrival the hider rests only if the seeker is far enough away; otherwise it looks for the
    // next point in the same frame.
    if (engine::Vec3::Distance(avoidTarget->transform().position(), transform().position()) > kAvoidDistance)
        StartPreHiding();
    else
        RandomNavmeshLocation(kHidingRadius);
}

// ---------------------------------------------------------------- throwables

void NpcController::ThrowableHit(engine::GameObject* hitObject, bool getCoins) {
    MovementController::ThrowableHit(hitObject, getCoins);
    // hitObject may be null. Then info is null too, special is false, and the impact effect and
    // the push are skipped.
    ThrowableHitInfo* info = hitObject ? hitObject->GetComponent<ThrowableHitInfo>() : nullptr;
    if (info) ThrowableImpact(info->currentType, info->currentThrowablePaticle, info->offsetOfParticle);
    const bool special = info && info->currentType != 0;
    // While an earlier hit still holds the character, a further one shows its impact and nothing
    // more: no sound, slowing, coins or push.
    if (isHitEffectStop) return;

    if (!isCatching && special) {
        isHitEffectStop = true;
        if (IsSeeker()) {
            if (UIController* ui = UIController::instance; ui && !ui->dummyRadar.empty() && ui->dummyRadar[0])
                ui->dummyRadar[0]->SetActive(true);
            if (RadarHandler* radar = Radar()) {
                radar->isStop = true;
                radar->ShowDisplays(false);
            }
        }
        // info is read without a test because special is true only when info is set.
        if (myAnimator && !info->currentThrowableAnimationParameter.empty())
            myAnimator->SetTrigger(info->currentThrowableAnimationParameter);
    }
    PlaySound(SoundClip::throwableHit, 0.25f, engine::HapticPreset::MediumImpact);

    if (IsSeeker()) {
        PlaySound(SoundClip::hitSeeker, 0.5f, engine::HapticPreset::MediumImpact);
        // Only the exact base speed is halved: an alerted or boosted seeker keeps its pace.
        if (navMesh && navMesh->speed == movingSpeed) {
            navMesh->speed = movingSpeed / 2.0f;
            StartCoroutine(RestoreSpeedAfter(kHitSlowSeconds));
        }
        if (GameManagerFixed* gm = Match()) gm->MudEffectActive(role::npc);
    }
    if (special) StartCoroutine(MovementStartAfter(kSpecialHitSeconds));
    if (getCoins)
        if (GameManagerFixed* gm = Match()) {
            // The sum saturates, so a score near the top of its range stops there and does not
            // wrap round to a negative one.
            gm->collectablesScore = SaturatingAdd(gm->collectablesScore, 50);
            if (gm->collectablesScoreText) gm->collectablesScoreText->text = std::to_string(gm->collectablesScore);
        }
    if (getCoins) DailyMission::Report(MissionTypes::HitPlayers);
    if (!CheckPlayerAlive()) return;

    // Only a default throwable pushes, for special hits have their own hold. The push is kept
    // level by dropping the height difference, and a character standing right at the throwable is
    // not moved, since no direction can be derived.
    if (!special && hitObject && navMesh) {
        engine::Transform& moved = navMesh->transform();
        Vector3 away = moved.position() - hitObject->transform().position();
        away.y = 0.0f;
        if (engine::Vec3::SqrMagnitude(away) > 1e-8f) {
            Vector3 end = moved.position() + engine::Vec3::Normalized(away) * kPushDistance;
            // The push stops where the walkable ground does: a tween ignores walls, and a
            // character pushed through one would stand off the mesh for the rest of the match.
            engine::NavMeshHit edge;
            if (engine::NavMesh::Raycast(moved.position(), end, edge)) end = edge.position;
            end.y = moved.position().y;
            engine::Tween::Move(moved, end, kPushSeconds).SetEase(engine::Ease::OutBack);
        }
    }
    if (getCoins)
        if (GameManagerFixed* gm = Match(); gm && gm->mainPlayer)
            ItemsPooler::ShowEffect(kCoinBurstSlot, gm->mainPlayer->transform().position() + Vector3{0.0f, 1.0f, 0.0f});
    if (MatchModeIs(mode::seeker) && !IsSeeker()) SwapMaterials(2, 5.0f);
}

engine::Coroutine NpcController::RestoreSpeedAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Returns to movingSpeed as it is at that moment, not to a value saved when the slowing began.
    if (navMesh) navMesh->speed = movingSpeed;
}

engine::Coroutine NpcController::MovementStartAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    MovementStart();
}

// Ends the radar part of a special hit: the dummy radar goes off and the real displays come back.
// A hider has none of this to undo.
void NpcController::MovementStart() {
    if (!IsSeeker()) return;
    if (UIController* ui = UIController::instance; ui && !ui->dummyRadar.empty() && ui->dummyRadar[0])
        ui->dummyRadar[0]->SetActive(false);
    if (RadarHandler* radar = Radar()) {
        radar->isStop = false;
        radar->ShowDisplays(true);
    }
}

// ---------------------------------------------------------------- invisibility and looks

void NpcController::Invisible(float duration) {
    MovementController::Invisible(duration);
    GameManagerFixed* gm = Match();
    if (gm) gm->invisible = true;
    // The look changes in hider mode only, while the layer below changes in every mode.
    if (MatchModeIs(mode::hider)) {
        if (invisibleEffect) invisibleEffect->SetActive(true);
        if (PlayerInfo* info = ModelInfo()) info->ActivationDeActivationHandler(false);
        // Without a scene material the model's own invisible look stands in.
        if (invisibleMaterial) ApplyMaterialToAll(invisibleMaterial, true);
        else if (allNewMaterialsHandler.size() > 4) ApplyLookIndex(4, true);
        if (currentPetObject) currentPetObject->PetInvisibleLook();
    }
    // The seeker's cone is given the Victim layer alone in Initialize, so on this layer the hider
    // is not among its targets until InvisibleEnd moves it back.
    gameObject().SetLayer(layers::Invisible);
    StartCoroutine(InvisibleEnd(duration));
}

engine::Coroutine NpcController::InvisibleEnd(float duration) {
    co_await engine::WaitForSeconds{duration};
    if (GameManagerFixed* gm = Match()) gm->invisible = false;
    gameObject().SetLayer(layers::Victim);
    if (invisibleEffect) invisibleEffect->SetActive(false);
    if (PlayerInfo* info = ModelInfo()) info->ActivationDeActivationHandler(true);
    isInvisible = false;
    if (!MatchModeIs(mode::seeker)) SpeedParticleEnable();
    if (playerModel) playerModel->transform().SetLocalPosition(Vector3{0.0f});
    if (myAnimator) myAnimator->SetBool("FloatGhost", false);
    ThrowableDefault();
    if (MatchModeIs(mode::hider)) {
        // Goes back to the resting look held in currentMatIndex, which Invisible left unchanged,
        // and not to look 0.
        ApplyLookToAll(currentMatIndex);
        if (currentPetObject) currentPetObject->PetDefaultLook();
    }
}

// Ends invisibility at once for ResetNPC, without waiting for the timer. It differs from
// InvisibleEnd in returning to look 0 and in hiding and releasing the model, so the character
// needs a new one afterwards.
void NpcController::InvisibleOnComplete() {
    if (GameManagerFixed* gm = Match()) gm->invisible = false;
    gameObject().SetLayer(layers::Victim);
    if (invisibleEffect) invisibleEffect->SetActive(false);
    isInvisible = false;
    ResetSpeed();
    if (myAnimator) myAnimator->SetBool("FloatGhost", false);
    ThrowableDefault();
    if (myNewBody && myNewCostume) ApplyLookToAll(0);
    if (MatchModeIs(mode::hider) && currentPetObject) currentPetObject->PetDefaultLook();
    if (playerModel) {
        playerModel->transform().SetLocalPosition(Vector3{0.0f});
        playerModel->SetActive(false);
        playerModel = nullptr;
    }
}

// An index outside the list changes nothing, so currentMatIndex may hold a look that this model
// does not have.
void NpcController::ApplyLookToAll(int index) {
    if (index < 0 || index >= static_cast<int>(allNewMaterialsHandler.size())) return;
    ApplyLookIndex(index, true);
}

// Shows another look for a while. currentMatIndex is left alone on purpose of the return:
// SwapMaterialsEnd reads it after the wait, so a resting look chosen meanwhile is the one that
// comes back.
void NpcController::SwapMaterials(int index, float duration) {
    if (!myNewBody || !myNewCostume) return;
    if (index < 0 || index >= static_cast<int>(allNewMaterialsHandler.size())) return;
    if (!allNewMaterialsHandler[static_cast<size_t>(index)].HasBoth()) return;
    ApplyLookIndex(index, true);
    StartCoroutine(SwapMaterialsEnd(duration));
}

engine::Coroutine NpcController::SwapMaterialsEnd(float duration) {
    co_await engine::WaitForSeconds{duration};
    ApplyLookToAll(currentMatIndex);
    if (MatchModeIs(mode::hider) && currentPetObject) currentPetObject->PetDefaultLook();
}

// Entry 1 of the list supplies the pet's material, which is why at least two entries are required.
void NpcController::PassthroughPet() {
    if (!currentPetObject || allNewMaterialsHandler.size() < 2) return;
    currentPetObject->PetPassThroughLook(allNewMaterialsHandler[1].bodyMaterial);
}

// Puts on a resting look for character and pet; petLook is the pet's matching method, called
// through a member pointer. When the entry is absent or incomplete the materials stay, but the
// accessory is still switched off and the index is still recorded.
void NpcController::WearLook(int index, LookMeshes meshes, void (PetsController::*petLook)()) {
    const bool listed = index >= 0 && index < static_cast<int>(allNewMaterialsHandler.size());
    if (listed && allNewMaterialsHandler[static_cast<size_t>(index)].HasBoth()) {
        if (meshes == LookMeshes::All) ApplyLookIndex(index, true);
        else if (myNewBody && myNewCostume) ApplyLookIndex(index, false);
        if (currentPetObject) ((*currentPetObject).*petLook)();
    }
    if (playerModel)
        if (auto* accessories = playerModel->GetComponentInChildren<AccessoriesInfo>(true))
            accessories->DisableSelectedAccessory();
    currentMatIndex = index;
}

void NpcController::DefaultMaterial() {
    if (BossNpc) return;
    WearLook(0, LookMeshes::All, &PetsController::PetDefaultLook);
}

// The invisible and x-ray looks need their entry in the list; without it nothing changes.
void NpcController::Invisble() {
    // Look 4 is the fifth entry, so the list must hold at least five. Returning here also keeps
    // WearLook from recording an index that does not exist.
    if (allNewMaterialsHandler.size() <= 4) return;
    WearLook(4, LookMeshes::All, &PetsController::PetInvisibleLook);
}

void NpcController::XRayCharacter() {
    if (allNewMaterialsHandler.size() <= 3) return;
    WearLook(3, LookMeshes::BodyAndCostume, &PetsController::PetXRayLook);
}

}  // namespace hideseek
