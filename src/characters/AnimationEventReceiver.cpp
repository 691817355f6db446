/*
 * Animation events arrive by name, are matched to one of three methods, and each method passes the
 * same name on to the MovementController found above this object; other names are ignored.
 */
#include "characters/AnimationEventReceiver.h"

#include "characters/MovementController.h"
#include "engine/core/Transform.h"

namespace hideseek {

void AnimationEventReceiver::Awake() { Parent(); }

// Searches again while the ref is null, so a model parented after Awake still finds its character.
// Without a parent it returns null and the event is dropped.
MovementController* AnimationEventReceiver::Parent() {
    if (!parentController) {
        engine::Transform* up = transform().parent();
        parentController = up ? up->gameObject().GetComponentInParent<MovementController>() : nullptr;
    }
    return parentController.get();
}

void AnimationEventReceiver::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == "AnimationEvent") AnimationEvent();
    else if (event.functionName == "DisableMovement") DisableMovement();
    else if (event.functionName == "EnableMovement") EnableMovement();
}

void AnimationEventReceiver::AnimationEvent() {
    if (MovementController* mc = Parent()) mc->OnAnimationEvent("AnimationEvent");
}

void AnimationEventReceiver::DisableMovement() {
    if (MovementController* mc = Parent()) mc->OnAnimationEvent("DisableMovement");
}

void AnimationEventReceiver::EnableMovement() {
    if (MovementController* mc = Parent()) mc->OnAnimationEvent("EnableMovement");
}

}  // namespace hideseek
