/*
 * Works out an object's activity from its chain of parents and turns changes of it into lifecycle
 * callbacks. SetActive compares the state before and after, and PropagateActive passes a real
 * change to the components first, then to the children. Attach brings a single new component up to
 * the object's present state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(&scene) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetLayer(int value) {
    if (layer_ == value) return;
    layer_ = value;
    for (const auto& c : components_) c->LayerChanged();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Taken before the flag changes: under an inactive parent the state is false both times, so no
    // callback runs.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    OnHierarchyActiveMaybeChanged(wasActive);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Owner, list and registration are in place before Awake, which may already use them.
    scene_->Register(raw);
    if (activeInHierarchy()) {
        raw->RunAwake();
        // Checked again because Awake may have disabled the component or deactivated the object.
        if (raw->enabled_ && activeInHierarchy()) raw->RunEnable();
    }
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now != wasActive) PropagateActive(now);
}

void GameObject::PropagateActive(bool nowActive) {
    // Callbacks may add components or re-parent children, so walk by index over fresh sizes.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (nowActive) {
            // Awake does not depend on enabled_; only OnEnable does.
            c->RunAwake();
            if (c->enabled_) c->RunEnable();
        } else {
            c->RunDisable();
            // Needed for disabled components too, as their coroutines keep running until the
            // object is deactivated.
            scene_->coroutines().StopAll(*c);
        }
        // A callback flipped this object back: the newer call has propagated its own change.
        if (activeInHierarchy() != nowActive) return;
    }
    // A copy, because callbacks may re-parent children during the walk.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        // A child that is itself inactive stays so either way, and one moved elsewhere no longer
        // follows this object.
        if (go.activeSelf_ && child->parent() == &transform_) go.PropagateActive(nowActive);
    }
}

}  // namespace engine
