/*
 * Carries a throwable from the pool to its target and back. ActiveObject only arms the throw; the
 * next Update calls Launch, which sets thrown and starts MissCheck. From then on Update spins the
 * object and homes in, until either OnTriggerEnter or MissCheck ends the flight through EndFlight
 * and returns the object to its slot. The hooks at the end connect the characters to this cycle,
 * and playerCheck has to be set between activation, which clears it, and ActiveObject, which reads
 * it.
 */
#include "level/ThrowableObject.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "characters/MovementController.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/SFXController.h"
#include "level/ItemsPooler.h"
#include "level/ThrowableInfo.h"
#include "match/GameManagerFixed.h"
#include "shared/PrefKeys.h"

namespace hideseek {

void ThrowableObject::Awake() {
    if (!mRigidBody) mRigidBody = GetComponent<engine::Rigidbody>();
}

void ThrowableObject::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(mTarget);
    for (auto& t : throwables) map.RemapInPlace(t);
    map.RemapInPlace(mRigidBody);
    map.RemapInPlace(trailParticle);
}

// Runs from the acquire hook and again from OnEnable, so a change of the saved kind is picked up
// each time. It calls CopyInto itself, so the settings do not depend on the model's own OnEnable
// having run.
void ThrowableObject::SelectKind() {
    int index = keys::CurrentThrowable.Get();
    if (index < 0 || index >= static_cast<int>(throwables.size())) {
        if (!throwables.empty())
            spdlog::warn("Throwable: saved kind {} outside the {} models, using kind 0", index, throwables.size());
        // With no models the index becomes -1, which SwitchMesh and OnDisable check before
        // indexing.
        index = throwables.empty() ? -1 : 0;
    }
    for (size_t i = 0; i < throwables.size(); ++i)
        if (throwables[i]) throwables[i]->SetActive(static_cast<int>(i) == index);
    selectedThrowable = index;
    if (index < 0 || !throwables[static_cast<size_t>(index)]) return;
    if (auto* info = throwables[static_cast<size_t>(index)]->GetComponent<ThrowableInfo>()) info->CopyInto();
}

void ThrowableObject::OnEnable() {
    SelectKind();
    SwitchMesh(true);
    playerCheck = false;
}

void ThrowableObject::OnDisable() {
    if (selectedThrowable >= 0 && selectedThrowable < static_cast<int>(throwables.size()) &&
        throwables[static_cast<size_t>(selectedThrowable)])
        throwables[static_cast<size_t>(selectedThrowable)]->SetActive(false);
    // Cleared only after the model above was hidden, since that step needs the index.
    selectedThrowable = -1;
    if (trailParticle) trailParticle->SetActive(false);
}

// A renderer on the model itself is switched alone; the children are switched only when the model
// has none of its own.
void ThrowableObject::SwitchMesh(bool status) {
    if (selectedThrowable < 0 || selectedThrowable >= static_cast<int>(throwables.size())) return;
    engine::GameObject* model = throwables[static_cast<size_t>(selectedThrowable)].get();
    if (!model) return;
    if (auto* own = model->GetComponent<engine::MeshRenderer>()) {
        own->SetEnabled(status);
        return;
    }
    for (auto* r : model->GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(status);
}

void ThrowableObject::ActiveObject(engine::GameObject* target) {
    SFXController::Play(SoundClip::throwObject, 0.5f);
    // Leaves the holder's hierarchy first, so the holder's movement no longer carries the object
    // along.
    transform().SetParent(nullptr, true);
    mTarget = target;
    if (trailParticle) trailParticle->SetActive(true);
    throwTriggered = true;
    if (playerCheck)
        if (GameManagerFixed* gm = GameManagerFixed::instance) ++gm->playerThrows;
}

// Needs both mRigidBody and mTarget; Update checks them before calling.
void ThrowableObject::Launch() {
    // A kinematic body ignores forces, so this has to come before AddForce.
    mRigidBody->isKinematic = false;
    const engine::Vector3 from = transform().position();
    const engine::Vector3 to = mTarget->transform().position();
    const float g = std::abs(engine::Physics::gravity.y);
    // Velocity that covers the distance in kFlightSeconds; the vertical part adds g * T / 2 to
    // make up for gravity. For a target 5 m away at the same height and g = 9.81, that is 4 m/s
    // across and about 6.1 m/s up. It aims at where the target stands now; homing corrects for
    // later movement.
    engine::Vector3 v = (to - from) / kFlightSeconds;
    v.y = (to.y - from.y) / kFlightSeconds + g * 0.5f * kFlightSeconds;
    mRigidBody->AddForce(v, engine::ForceMode::VelocityChange);
    thrown = true;
    StartCoroutine(MissCheck());
}

void ThrowableObject::Update() {
    if (mTarget && !thrown && throwTriggered && mRigidBody) {
        Launch();
        return;
    }
    if (!thrown) return;
    const float dt = engine::Time::deltaTime();
    transform().Rotate(engine::Vector3(0.0f, kSpinDegrees * dt, kSpinDegrees * dt));
    // If the target is gone, the object keeps flying until MissCheck collects it.
    if (!mTarget) return;
    const engine::Vector3 here = transform().position();
    const engine::Vector3 aim = mTarget->transform().position();
    const engine::Vector3 to = aim - here;
    const float distance = glm::length(to);
    if (distance >= kHomingDistance) return;
    if (mRigidBody) {
        // Takes the body away from gravity and its launch velocity, which would otherwise work
        // against the SetPosition below.
        mRigidBody->isKinematic = true;
        mRigidBody->velocity = engine::Vector3(0.0f);
    }
    const float step = bulletSpeed * dt;
    // Lands exactly on the target instead of overshooting, and avoids dividing by a zero distance.
    // At 12 m/s and 60 frames per second a step is 0.2 m.
    transform().SetPosition(distance <= step ? aim : here + to / distance * step);
}

void ThrowableObject::OnTriggerEnter(engine::Collider& other) {
    // Touches while the object is still held do not count, and below, neither does touching
    // anything but the chosen target.
    if (!throwTriggered || !mTarget) return;
    engine::GameObject* hitObject = &other.gameObject();
    if (hitObject != mTarget.get()) return;
    auto* victim = hitObject->GetComponent<MovementController>();
    if (!victim) return;
    // Read before the victim reacts, so the hit count does not depend on what ThrowableHit does to
    // this object.
    const bool byPlayer = playerCheck;
    victim->ThrowableHit(&gameObject(), byPlayer);
    if (byPlayer)
        if (GameManagerFixed* gm = GameManagerFixed::instance) ++gm->playerHits;
    EndFlight();
    if (ItemsPooler::Instance) ItemsPooler::Instance->ReturnToPool(kPoolSlot, &gameObject());
}

// Resets the flight state so that a reused copy waits for the next ActiveObject; clearing thrown
// also tells MissCheck that the flight is over.
void ThrowableObject::EndFlight() {
    playerCheck = false;
    mTarget = nullptr;
    throwTriggered = false;
    thrown = false;
    if (trailParticle) trailParticle->SetActive(false);
}

engine::Coroutine ThrowableObject::MissCheck() {
    co_await engine::WaitForSeconds{kMissSeconds};
    if (!thrown) co_return;
    EndFlight();
    if (mRigidBody) {
        // Stops the body, so a missed object does not return to the pool still moving.
        mRigidBody->isKinematic = true;
        mRigidBody->velocity = engine::Vector3(0.0f);
    }
    spdlog::debug("Throw Disable");
    if (ItemsPooler::Instance) ItemsPooler::Instance->ReturnToPool(kPoolSlot, &gameObject());
}

void ThrowableObject::InstallCharacterHooks() {
    MovementController::acquireThrowable = [](MovementController&) -> engine::GameObject* {
        ItemsPooler* pool = ItemsPooler::Instance;
        engine::GameObject* item = pool ? pool->AvailableItem(kPoolSlot) : nullptr;
        if (!item) return nullptr;
        auto* thrown = item->GetComponent<ThrowableObject>();
        if (!thrown) {
            // Handed back so that the slot does not lose a copy.
            pool->ReturnToPool(kPoolSlot, item);
            return nullptr;
        }
        thrown->SelectKind();
        return item;
    };
    MovementController::launchThrowable = [](engine::GameObject& held, engine::GameObject& target, bool byPlayer) {
        auto* thrown = held.GetComponent<ThrowableObject>();
        if (!thrown) {
            held.SetActive(false);
            return;
        }
        // Must precede ActiveObject, which counts the player's throws by this flag.
        thrown->playerCheck = byPlayer;
        thrown->ActiveObject(&target);
    };
}

}  // namespace hideseek
