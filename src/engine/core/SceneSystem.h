#pragma once

namespace engine {

// A per-scene service the frame loop calls at fixed points (physics, navigation, tweens).
// Systems are called in the order they were first requested from the scene.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After the FixedUpdate of every component, once per fixed step; dt is the fixed step.
    virtual void FixedStep(float /*dt*/) {}
    // After Update and before the coroutines resume (agents move here).
    virtual void AfterUpdate(float /*deltaTime*/) {}
    // After the coroutines resumed, before LateUpdate (tweens advance here).
    virtual void AfterCoroutines(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    // After LateUpdate, before destroyed objects are deleted.
    virtual void AfterLateUpdate() {}
};

}  // namespace engine
