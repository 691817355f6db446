#pragma once
// Base of every behaviour in a scene.
//
// Frame order (Scene::Step runs it; docs/frame.md has the call tree):
//   1. Awake + OnEnable run when a component first finds itself on an object that is active in the
//      hierarchy (at AddComponent, Instantiate or SetActive(true)); OnEnable again on every re-enable.
//   2. Start runs once, at the beginning of the first frame in which the component is active and
//      enabled, before any FixedUpdate or Update of that frame.
//   3. FixedUpdate steps of 0.02 s of scaled time, as many as the frame needs; after each step the
//      physics world steps and delivers OnTriggerEnter / OnTriggerExit / OnCollisionEnter.
//   4. Update.
//   5. Timed sequences (coroutines) resume.
//   6. Tweens advance.
//   7. LateUpdate.
//   8. Destroyed objects get OnDisable + OnDestroy and are deleted; their handles read null.
// Deactivating an object calls OnDisable and stops the coroutines of its components; disabling a
// single component calls OnDisable but, as in the original engine, leaves its coroutines running.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class CloneMap;

class Component : public Object {
public:
    Component() = default;
    // A copy (made by Instantiate) has the fields of the original and a fresh lifecycle.
    Component(const Component& other)
        : Object(other), enabled_(other.enabled_), callbacks_(other.callbacks_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs the sequence at once up to its first wait; it then resumes after Update each frame its
    // wait is over. Stops when this component's object is deactivated or destroyed.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    // Before a frame is drawn (Scene::RunWillRender), for what only shows on screen: a run that draws
    // nothing (headless, tests) never calls it, so game logic must not depend on it.
    virtual void OnWillRender() {}
    // After Instantiate copied this component: point handles that referred into the template's
    // hierarchy at the matching copies (CloneMap::Remap).
    virtual void OnCloned(const CloneMap&) {}

    // The per-frame callbacks a class overrides (bits of Scene::RunList): the frame walks only the
    // components that have the callback in question.
    enum : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kWillRender = 8, kAllFrameCallbacks = 15 };
    template <class T>
    static constexpr uint8_t FrameCallbacksOf() {
        uint8_t bits = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnWillRender), void (Component::*)()>) bits |= kWillRender;
        return bits;
    }

private:
    friend class GameObject;
    friend class Scene;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    void RunAwake();
    void RunEnable();
    void RunDisable();
    // The object's layer changed (GameObject::SetLayer); a component that keeps state by layer
    // elsewhere (a collider in the physics world) passes it on.
    virtual void LayerChanged() {}

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    size_t sceneIndex_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;  // in the scene's list of components waiting for their Start
    uint8_t callbacks_ = kAllFrameCallbacks;
    uint8_t listed_ = 0;  // the frame lists (callback bits) that hold this component
};

}  // namespace engine
