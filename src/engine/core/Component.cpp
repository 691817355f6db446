/*
 * Guards a component's lifecycle with flags and forwards its coroutine calls to the scene's
 * scheduler. SetEnabled drives the steps here, while GameObject drives them on attaching and on
 * activity changes. The Run methods set their flag before calling out, so a callback that
 * re-enters finds the step already taken.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

bool Component::isActiveAndEnabled() const { return enabled_ && onEnableCalled_; }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Without an active object only the flag changes; GameObject reads it when the object is next
    // activated.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (value) {
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::RunAwake() {
    if (awoken_) return;
    awoken_ = true;
    Awake();
}

void Component::RunEnable() {
    if (onEnableCalled_) return;
    onEnableCalled_ = true;
    // A started component rejoins the frame lists at once; startQueued_ stops repeated toggling
    // from queueing an unstarted one twice.
    if (started_) scene().JoinRunLists(this);
    // One that waited inactive for its Start gets it before its first Update after this.
    if (!started_ && !startQueued_) {
        startQueued_ = true;
        scene().pendingStart_.push_back(this);
    }
    OnEnable();
}

void Component::RunDisable() {
    if (!onEnableCalled_) return;
    onEnableCalled_ = false;
    if (listed_) scene().LeaveRunLists(this);
    OnDisable();
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    return scene().coroutines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(CoroutineHandle handle) { scene().coroutines().Stop(handle); }

void Component::StopAllCoroutines() { scene().coroutines().StopAll(*this); }

}  // namespace engine
