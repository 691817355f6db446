#pragma once
// The thrown object: held in a character's hand, then released at a target. It flies a ballistic
// arc of 1.25 s, spins, homes in over the last 5 m at `bulletSpeed`, and on touching its target
// calls the target's ThrowableHit; 1.35 s after the launch a throw that touched nothing is a miss.
// Either way it goes back to pool slot 0. Its kind settings (the ThrowableHitInfo base) come from
// the model of the saved "CurrentThrowable".
#include <vector>

#include "characters/ThrowableHitInfo.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
class Collider;
}

namespace hideseek {

class ThrowableObject : public ThrowableHitInfo {
public:
    static constexpr int kPoolSlot = 0;
    static constexpr float kFlightSeconds = 1.25f;
    static constexpr float kMissSeconds = 1.35f;
    static constexpr float kHomingDistance = 5.0f;  // m
    static constexpr float kSpinDegrees = 250.0f;   // per second, about local y and z

    bool throwTriggered = false;
    bool thrown = false;
    engine::Ref<engine::GameObject> mTarget;
    std::vector<engine::Ref<engine::GameObject>> throwables;  // one model per kind, by "CurrentThrowable"
    int selectedThrowable = -1;                              // -1 while inactive
    engine::Ref<engine::Rigidbody> mRigidBody;
    float bulletSpeed = 12.0f;  // m/s while homing
    engine::Ref<engine::GameObject> trailParticle;
    bool playerCheck = false;  // thrown by the player's character: a hit earns coins

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCloned(const engine::CloneMap& map) override;

    void ActiveObject(engine::GameObject* target);
    void SwitchMesh(bool status);
    // The kind the saved "CurrentThrowable" names, made current before the object is shown; a
    // saved index outside the models takes model 0.
    void SelectKind();

    // Makes the characters take their thrown objects from pool slot 0 and launch them through
    // this class. Called once the pool exists.
    static void InstallCharacterHooks();

private:
    engine::Coroutine MissCheck();
    void Launch();
    void EndFlight();
};

}  // namespace hideseek
