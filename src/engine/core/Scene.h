#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"

namespace engine {

// Owns every object of one scene and runs its frames (the order is documented on Component).
class Scene {
public:
    explicit Scene(std::string sceneName = "Scene");
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }

    // The scene that free functions such as Instantiate without a parent use. The first scene
    // created becomes current; a destroyed current scene leaves none.
    static Scene* Current() { return current_; }
    static void SetCurrent(Scene* scene) { current_ = scene; }

    GameObject* CreateGameObject(std::string objectName = "GameObject", Transform* parent = nullptr);
    // Deep copy of a template (its components, children and their components). The copy keeps the
    // template's local pose under the new parent; Awake/OnEnable run once the copy is complete.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Takes effect at the end of the frame (or after delay seconds of scaled time).
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);

    // In registration order. Which components are of a type is kept per type between calls and made
    // anew after a component is added or removed, so a call costs a pass over that type's components.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypeMatch& m : ComponentsOfType(typeid(T), &CastTo<T>))
            if (Listed(m.component, includeInactive)) out.push_back(static_cast<T*>(m.cast));
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypeMatch& m : ComponentsOfType(typeid(T), &CastTo<T>))
            if (Listed(m.component, includeInactive)) return static_cast<T*>(m.cast);
        return nullptr;
    }
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view objectName) const;  // active objects only
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return liveObjects_; }

    // A per-scene service, made on first use, e.g. scene.System<PhysicsWorld>().
    template <class T>
    T& System() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        systemOrder_.push_back(owned.get());
        systems_.emplace(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    CoroutineScheduler& coroutines() { return coroutines_; }

    // The watched transforms (Transform::Watch) that moved or changed parent since the last call,
    // each once, in the order of their first change; the list starts anew.
    void TakeMovedTransforms(std::vector<Transform*>& out);

    // One frame of unscaledDt real seconds.
    void Step(float unscaledDt);
    // Before the frame Step left is drawn: OnWillRender of the started, active, enabled components
    // that have it, in registration order. The window's renderer calls it once per drawn frame.
    void RunWillRender();

    // Called by every scene's Step right after the clock advances and before any component runs:
    // program-wide services that outlive scenes deliver their callbacks here. One hook at a time;
    // an empty function removes it.
    static void SetFrameStartHook(std::function<void()> hook) { frameStartHook_ = std::move(hook); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // The components a per-frame callback runs on: started, active and enabled ones whose class
    // overrides it, in registration order (the order of components_).
    struct RunList {
        std::vector<Component*> items;
        size_t cursor = 0;       // the entry being called while walking
        bool walking = false;
        bool stale = false;      // holds entries that stopped running during the walk
    };
    static constexpr int kRunLists = 4;  // FixedUpdate, Update, LateUpdate, OnWillRender (Component's bits 1, 2, 4, 8)

    // A component of the scene and the same object as a T*, for FindObjectsOfType.
    struct TypeMatch {
        Component* component;
        void* cast;
    };
    // The matches among components_[0, scanned), in that order. Components join at the end, so a
    // later call casts the newcomers alone; one that leaves is taken out of every list.
    struct TypeMatches {
        size_t scanned = 0;
        std::vector<TypeMatch> matches;
    };
    template <class T>
    static void* CastTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    const std::vector<TypeMatch>& ComponentsOfType(std::type_index type, void* (*cast)(Component*)) const;
    static bool Listed(const Component* c, bool includeInactive);

    void Register(Component* c);
    // A component started, active and enabled joins the lists of its callbacks; one that stops
    // running leaves them (at the end of a walk that is under way).
    static bool Runs(const Component* c);
    void JoinRunLists(Component* c);
    void LeaveRunLists(Component* c);
    template <class Call>
    void Walk(int list, Call call);
    void MarkDestroyed(GameObject* object);
    void RunStarts();
    void RunFixedSteps();
    void ProcessDelayedDestroys();
    void DeletePending();
    void DeactivateForDeletion(GameObject* object);
    void DeleteObjectTree(GameObject* object);
    void DeleteComponent(GameObject& owner, Component* c);
    void Unregister(Component* c);
    void ForgetMovedTransform(Transform* t);
    GameObject* CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                          std::vector<Component*>& copies);

    std::string name_;
    std::vector<Transform*> movedTransforms_;  // declared before objects_: outlives their transforms
    std::vector<std::unique_ptr<GameObject>> objects_;  // null slots are compacted at frame end
    std::vector<Component*> components_;                // update order; null slots compacted
    std::vector<Component*> pendingStart_;
    mutable std::unordered_map<std::type_index, TypeMatches> typeMatches_;
    std::vector<size_t> keptBefore_;  // scratch of the compaction
    RunList runLists_[kRunLists];
    std::vector<GameObject*> destroyObjects_;
    std::vector<std::weak_ptr<LifeToken>> destroyTokens_;
    std::vector<Component*> destroyComponents_;
    std::vector<std::weak_ptr<LifeToken>> destroyComponentTokens_;
    struct Delayed {
        double at;
        std::weak_ptr<LifeToken> token;
        GameObject* object;
        Component* component;
    };
    std::vector<Delayed> delayed_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
    CoroutineScheduler coroutines_;
    double fixedAccumulator_ = 0.0;
    size_t liveObjects_ = 0;
    bool compactComponents_ = false;
    static inline Scene* current_ = nullptr;
    static inline std::function<void()> frameStartHook_;
};

// The free functions the gameplay code calls, as in the original engine.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);

}  // namespace engine
