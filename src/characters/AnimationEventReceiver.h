#pragma once
// On every character model, next to its animator: relays the catch animation's events
// ("AnimationEvent", "DisableMovement", "EnableMovement") to the parent character.
#include "engine/animation/AnimationEventHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hideseek {

class MovementController;

class AnimationEventReceiver : public engine::Component, public engine::AnimationEventHandler {
public:
    engine::Ref<MovementController> parentController;  // found at creation, again when null

    void Awake() override;
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

    void AnimationEvent();
    void DisableMovement();
    void EnableMovement();

private:
    MovementController* Parent();
};

}  // namespace hideseek
