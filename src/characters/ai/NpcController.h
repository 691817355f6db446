#pragma once
// Every computer-controlled character, hider or seeker, moving on the level's navmesh.
//
// A hider runs to random reachable points at least 5 m from the seeker, waits there a short,
// level-dependent time, leaves at once when the seeker is close, shows its trail now and then as
// a hint, and is caught and freed. A seeker heads for a random point near the nearest free hider,
// pauses when it arrives far from every hider, re-targets at once when one is near, runs 1.5 x
// faster with its alert sign while a hider is within about 5.92 m, and pauses during a catch.
//
// Point searches are bounded: after maxPointAttempts failed samples in one search the character
// waits retryDelay seconds and searches again, so no frame ever spins.
#include <cstdint>
#include <string>
#include <vector>

#include "characters/CharacterMaterial.h"
#include "characters/MovementController.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace engine {
class NavMeshAgent;
class Animator;
}  // namespace engine

namespace hideseek {

class PlayerInfo;
class PetsController;

class NpcController : public MovementController {
public:
    float distanceThreshold = 0.1f;  // m from targetPoint that counts as arrived
    engine::Ref<engine::NavMeshAgent> navMesh;
    bool assigningTarget = true;  // a destination is being prepared; the per-frame step waits
    engine::Vector3 targetPoint{0.0f};
    engine::Ref<engine::GameObject> avoidTarget;  // the seeker a hider keeps away from
    engine::Ref<engine::GameObject> invisibleEffect;
    CharacterMaterialPtr invisibleMaterial;
    engine::Ref<engine::GameObject> Alert;  // sign over an alerted seeker
    engine::Ref<engine::GameObject> hintParticle;
    bool isBusted = false;  // hider: caught; seeker: paused by its own catch
    engine::Ref<engine::Animator> myAnimator;
    std::vector<engine::Ref<MovementController>> seekTargets;  // the hiders a seeker hunts
    float npcDifficulty = 5.0f;  // m, a seeker's search radius around its target hider
    engine::Ref<engine::GameObject> currentTarget;
    engine::Vector2 hiderStayDelay{2.0f, 3.0f};   // s, shortest and longest wait at a point
    engine::Vector2 seekerStayDelay{0.5f, 2.0f};  // s
    engine::Ref<PlayerInfo> playerModel_PlayerInfo;
    int failSafe = 0;  // seeker destination attempts since the last fall-back to the hider itself
    bool isHitEffectStop = false;  // a throwable's effect holds the character
    float ws_StartMoving = 1.5f;   // s
    std::string characName;        // avatar of the caught hider, reported to the match driver

    // The bound on point searches (see above).
    int maxPointAttempts = 10;
    float retryDelay = 0.5f;  // s

    static constexpr float kAvoidDistance = 5.0f;        // m a hider keeps from the seeker
    static constexpr float kCloseHiderSqrDistance = 35.0f;  // m^2, a seeker's alert range
    static constexpr float kAlertSpeedFactor = 1.5f;
    static constexpr int kHiddenPlayerLayer = 11;  // the player's hider is skipped while on it

    // ---- set-up, called by the match driver
    void Initialize() override;
    void InitializeHiderDifficulty();
    void InitializeSeekerDifficulty();
    void StartNPC() override;
    void ResetNPC();
    void CageColliderDisableInSeekerMode();

    // ---- caught / paused and freed / resumed
    void StopAgent() override;
    void ReviveMe() override;
    bool CheckPlayerAlive() override { return !isBusted; }
    bool IsBustOrNot() const { return isBusted; }

    // ---- throwables
    void ThrowableHit(engine::GameObject* hitObject, bool getCoins) override;
    void MovementStart();

    // ---- invisibility and looks
    void Invisible(float duration) override;
    void SwapMaterials(int index, float duration) override;
    void PassthroughPet();
    void InvisibleOnComplete();
    void DefaultMaterial();
    void Invisble();
    void XRayCharacter();

    // ---- hider
    engine::Coroutine Invisibility(float delay);
    engine::Coroutine StartHiding(float duration);
    // One search for a hiding point at least kAvoidDistance from avoidTarget.
    void RandomNavmeshLocation(float radius);
    void StartPreHiding();
    engine::Coroutine ShowHint(int delay);

    // ---- seeker
    engine::Coroutine StartSeeking(float duration);
    // Nearest free hider; drops destroyed entries. Null for no list or no candidate.
    MovementController* GetClosestHider(std::vector<engine::Ref<MovementController>>* hiders);
    void RandomNavmeshLocation(float radius, MovementController* closest);
    void StartPreSeeking(MovementController* closestHider);
    void FindClosetAgain();
    bool AnyHiderCloser(std::vector<engine::Ref<MovementController>>* hiders);
    void AlertController(bool value);
    void AssignDestination();

    // ---- engine hooks
    void OnEnable() override;
    void Update() override;

protected:
    engine::Coroutine RestoreSpeedAfter(float seconds);
    engine::Coroutine MovementStartAfter(float seconds);
    engine::Coroutine InvisibleEnd(float duration);
    engine::Coroutine SwapMaterialsEnd(float duration);
    engine::Coroutine RetryHiding(float seconds);
    engine::Coroutine RetrySeeking(float seconds);

private:
    void EnableAgent();
    void StopAgentMotion();
    // Sets the agent's destination; the agent runs afterwards when `resume`, else keeps its
    // stopped state. False off the mesh or with no mesh near point.
    bool HeadTo(const engine::Vector3& point, bool resume);
    void ResumeAgent();
    void SetRun(bool running);
    void DropThrowable();
    void ApplyLookToAll(int index);
    enum class LookMeshes { All, BodyAndCostume };
    // Puts on look `index` when it has both materials (the pet takes `petLook`), hides the
    // model's selected accessory and makes `index` the current look.
    void WearLook(int index, LookMeshes meshes, void (PetsController::*petLook)());
    bool IsSeeker() const { return myBehavior == behavior::seeker; }
    bool retryPending_ = false;  // a bounded search gave up; one delayed retry is queued
};

}  // namespace hideseek
