/*
 * Owns the game objects and runs their components from creation or cloning to deletion. Step
 * drives a frame in a fixed order: Start, fixed steps, Update, coroutines, LateUpdate, then
 * deletion. Components sit in components_ in registration order; once started and enabled they
 * also join a run list for each callback they have. Destroy merely marks and queues, so pointers
 * used by running callbacks stay valid until DeletePending frees them at the end of Step. Slots
 * emptied by deletion stay in place until that same function compacts the lists, which keeps
 * sceneIndex_ usable as an index in between.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/CloneMap.h"
#include "engine/core/Time.h"

namespace engine {

Scene::Scene(std::string sceneName) : name_(std::move(sceneName)) {
    // The first scene becomes current by itself; a later one takes over when it is stepped or
    // rendered.
    if (!current_) current_ = this;
}

// The whole scene is marked before the first callback runs, so searches made from OnDisable or
// OnDestroy find nothing that is about to go. Coroutines stop before the objects are freed, and
// the systems go last, so they still exist while component destructors run.
Scene::~Scene() {
    // Unloading: every live component hears OnDisable and OnDestroy, as when a scene is closed.
    for (auto& o : objects_)
        if (o && !o->transform().parent()) MarkDestroyed(o.get());
    for (auto& o : objects_)
        if (o && !o->transform().parent()) DeactivateForDeletion(o.get());
    for (Component* c : components_)
        if (c && c->awoken_) c->OnDestroy();
    coroutines_.StopAllEverything();
    coroutines_.Collect();
    objects_.clear();
    systemOrder_.clear();
    systems_.clear();
    if (current_ == this) current_ = nullptr;
}

void Scene::TakeMovedTransforms(std::vector<Transform*>& out) {
    out.clear();
    // The caller receives the list and the scene keeps the caller's emptied buffer, so capacity is
    // reused. Clearing listed_ matches the fact that none of these transforms is in
    // movedTransforms_ now.
    out.swap(movedTransforms_);
    for (Transform* t : out) t->listed_ = false;
}

void Scene::ForgetMovedTransform(Transform* t) {
    movedTransforms_.erase(std::remove(movedTransforms_.begin(), movedTransforms_.end(), t), movedTransforms_.end());
}

GameObject* Scene::CreateGameObject(std::string objectName, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(objectName)));
    GameObject* go = owned.get();
    // DeleteObjectTree uses this index to find the owning slot, so it must equal the position the
    // object is pushed to.
    go->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    ++liveObjects_;
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

// Caches the matches for each type and tests just the components registered since the last call:
// with 10 scanned and 13 registered, it casts numbers 10 to 12. The cast must belong to the type,
// as its results are kept under that key. The list can contain inactive components and ones
// waiting for deletion, which Listed filters out. The reference shows a live cache, so creating or
// deleting components can change it while a caller iterates.
const std::vector<Scene::TypeMatch>& Scene::ComponentsOfType(std::type_index type, void* (*cast)(Component*)) const {
    TypeMatches& found = typeMatches_[type];
    for (size_t i = found.scanned; i < components_.size(); ++i)
        if (Component* c = components_[i])
            if (void* t = cast(c)) found.matches.push_back({c, t});
    found.scanned = components_.size();
    return found.matches;
}

bool Scene::Listed(const Component* c, bool includeInactive) {
    return !c->IsDestroyPending() && (includeInactive || c->gameObject().activeInHierarchy());
}

// Queues the component for Start whether or not it is active; RunStarts sorts that out. Appending
// is what makes sceneIndex_ follow registration order, on which the run lists and type lists rely.
void Scene::Register(Component* c) {
    c->sceneIndex_ = components_.size();
    components_.push_back(c);
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

// Copies an object and its children depth first, without calling any component callback. It
// records each original and its copy in map, and each new component in copies, so the caller can
// run OnCloned once the whole tree exists. Components and children waiting for deletion are left
// out.
GameObject* Scene::CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                             std::vector<Component*>& copies) {
    GameObject* go = CreateGameObject(original.name);
    go->tag = original.tag;
    go->SetLayer(original.layer());
    go->activeSelf_ = original.activeSelf_;
    const Transform& from = original.transform();
    Transform& to = go->transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    if (parent) {
        // Both sides of the link are written by hand here, so parent_ and children_ must be kept
        // in agreement.
        to.parent_ = parent;
        parent->children_.push_back(&to);
    }
    map.Add(&original, go);
    for (const auto& c : original.components_) {
        if (c->IsDestroyPending()) continue;
        if (!c->cloner_) {
            spdlog::error("Instantiate: a component of '{}' cannot be copied and was left out", original.name);
            continue;
        }
        std::unique_ptr<Component> copy = c->cloner_(*c);
        // Carried over so that the copy can itself be cloned later.
        copy->cloner_ = c->cloner_;
        copy->gameObject_ = go;
        map.Add(c.get(), copy.get());
        copies.push_back(copy.get());
        Register(copy.get());
        go->components_.push_back(std::move(copy));
    }
    for (Transform* child : from.children())
        if (!child->gameObject().IsDestroyPending()) CloneTree(child->gameObject(), &to, map, copies);
    return go;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<Component*> copies;
    // The tree is built without a parent and attached afterwards. A parent that lies inside the
    // original is therefore not met again while its children are being copied.
    GameObject* root = CloneTree(original, nullptr, map, copies);
    root->name = original.name + "(Clone)";
    const bool active = root->activeSelf_;
    root->activeSelf_ = false;  // no callbacks until the whole copy exists
    if (parent) root->transform().SetParent(parent, false);
    // References are remapped while the root is still inactive, so callbacks set off by SetActive
    // below see the finished copy.
    for (Component* c : copies) c->OnCloned(map);
    root->SetActive(active);
    return root;
}

GameObject* Scene::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    CloneMap map;
    std::vector<Component*> copies;
    GameObject* root = CloneTree(original, nullptr, map, copies);
    root->name = original.name + "(Clone)";
    const bool active = root->activeSelf_;
    root->activeSelf_ = false;
    if (parent) root->transform().SetParent(parent, false);
    // The pose is set after parenting, because a world position depends on the parent, and before
    // OnCloned and activation, so callbacks already see the object in place.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    for (Component* c : copies) c->OnCloned(map);
    root->SetActive(active);
    return root;
}

// Marks the object, its components and all descendants at once. Searches and Runs test this flag,
// so the subtree drops out of both immediately although its memory lives on.
void Scene::MarkDestroyed(GameObject* object) {
    object->destroyPending_ = true;
    for (auto& c : object->components_) c->destroyPending_ = true;
    for (Transform* child : object->transform().children()) MarkDestroyed(&child->gameObject());
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object) return;
    if (delay > 0.0f) {
        // A delayed object is not marked yet and keeps running until its time comes. The token
        // tells ProcessDelayedDestroys whether it was deleted earlier by other means.
        delayed_.push_back({Time::timeAsDouble() + delay, object->Token(), object, nullptr});
        return;
    }
    // Stops double queuing, also for a child whose ancestor was destroyed first, since marking
    // reached it.
    if (object->destroyPending_) return;
    MarkDestroyed(object);
    // destroyObjects_ and destroyTokens_ run in parallel: entry i of one belongs to entry i of the
    // other, so they must be pushed and swapped together.
    destroyObjects_.push_back(object);
    destroyTokens_.push_back(object->Token());
}

void Scene::Destroy(Component* component, float delay) {
    if (!component) return;
    if (delay > 0.0f) {
        delayed_.push_back({Time::timeAsDouble() + delay, component->Token(), nullptr, component});
        return;
    }
    if (component->destroyPending_) return;
    // Just this component is marked; its owner and siblings go on running.
    component->destroyPending_ = true;
    destroyComponents_.push_back(component);
    destroyComponentTokens_.push_back(component->Token());
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    // Searches in creation order and returns the first match. Slots can be empty between a
    // deletion and the next compaction, hence the null test.
    for (const auto& o : objects_)
        if (o && !o->destroyPending_ && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->destroyPending_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view objectName) const {
    for (const auto& o : objects_)
        if (o && !o->destroyPending_ && o->name == objectName && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->destroyPending_ && !o->transform().parent()) out.push_back(o.get());
    return out;
}

void Scene::Step(float unscaledDt) {
    current_ = this;
    Time::BeginFrame(unscaledDt);
    if (frameStartHook_) frameStartHook_();

    // Start runs before anything else of the frame, for components enabled since the last one.
    RunStarts();
    RunFixedSteps();

    // Components added from here on wait for their Start, so they are in no list yet.
    Walk(1, [](Component* c) { c->Update(); });
    for (size_t k = 0; k < systemOrder_.size(); ++k) systemOrder_[k]->AfterUpdate(Time::deltaTime());

    coroutines_.ResumeDue();
    for (size_t k = 0; k < systemOrder_.size(); ++k)
        systemOrder_[k]->AfterCoroutines(Time::deltaTime(), Time::unscaledDeltaTime());

    Walk(2, [](Component* c) { c->LateUpdate(); });
    for (size_t k = 0; k < systemOrder_.size(); ++k) systemOrder_[k]->AfterLateUpdate();

    // Runs before DeletePending so that an object whose delay has expired is freed in this same
    // frame.
    ProcessDelayedDestroys();
    DeletePending();
}

void Scene::RunWillRender() {
    current_ = this;
    Walk(3, [](Component* c) { c->OnWillRender(); });
}

bool Scene::Runs(const Component* c) { return c->started_ && !c->IsDestroyPending() && c->isActiveAndEnabled(); }

// The list number selects the callback (0 FixedUpdate, 1 Update, 2 LateUpdate, 3 OnWillRender) and
// is also the bit for that callback in callbacks_ and listed_.
template <class Call>
void Scene::Walk(int list, Call call) {
    // By index over the live size: a callback may start or stop others. One that joins behind the
    // cursor moves it on, so it waits for the next walk, as it would in registration order.
    RunList& run = runLists_[list];
    run.walking = true;
    for (run.cursor = 0; run.cursor < run.items.size(); ++run.cursor) {
        Component* c = run.items[run.cursor];
        if (c && Runs(c)) call(c);
    }
    run.walking = false;
    if (!run.stale) return;
    run.stale = false;
    const uint8_t bit = static_cast<uint8_t>(1u << list);
    auto& items = run.items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [bit](Component* c) {
                                   // One that was disabled and enabled again during the walk runs
                                   // once more, so it keeps its place and its bit.
                                   if (c && Runs(c)) return false;
                                   if (c) c->listed_ &= static_cast<uint8_t>(~bit);
                                   return true;
                               }),
                items.end());
}

void Scene::JoinRunLists(Component* c) {
    // started_ must already be set, or the component joins nothing.
    if (!Runs(c)) return;
    for (int k = 0; k < kRunLists; ++k) {
        const uint8_t bit = static_cast<uint8_t>(1u << k);
        // Skips callbacks the component does not have and lists it is already in, so a repeated
        // call adds no duplicates.
        if (!(c->callbacks_ & bit) || (c->listed_ & bit)) continue;
        RunList& run = runLists_[k];
        auto& items = run.items;
        // Sorted by registration; a slot emptied during a walk keeps its place until the walk ends.
        size_t at = items.size();
        // Binary search reads sceneIndex_ from each entry it probes, so it needs a list without
        // empty slots. A stale list may have some, so that case steps back from the end past empty
        // slots and later registrations.
        if (!run.stale) {
            at = static_cast<size_t>(
                std::lower_bound(items.begin(), items.end(), c,
                                 [](const Component* a, const Component* b) { return a->sceneIndex_ < b->sceneIndex_; }) -
                items.begin());
        } else {
            while (at > 0 && (!items[at - 1] || items[at - 1]->sceneIndex_ > c->sceneIndex_)) --at;
        }
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), c);
        // Keeps the cursor on the running component: with the cursor at 2, an insert at 1 moves
        // that component to 3. An insert beyond the cursor is still reached by this walk.
        if (run.walking && at <= run.cursor) ++run.cursor;
        c->listed_ |= bit;
    }
}

void Scene::LeaveRunLists(Component* c) {
    for (int k = 0; k < kRunLists; ++k) {
        const uint8_t bit = static_cast<uint8_t>(1u << k);
        if (!(c->listed_ & bit)) continue;
        RunList& run = runLists_[k];
        if (run.walking) {
            // Skipped by the walk from here on and dropped at its end.
            run.stale = true;
            continue;
        }
        auto it = std::find(run.items.begin(), run.items.end(), c);
        if (it != run.items.end()) run.items.erase(it);
        c->listed_ &= static_cast<uint8_t>(~bit);
    }
}

void Scene::RunStarts() {
    // Start may enable or add components; those wait for the next frame. One still inactive leaves
    // the list and comes back when it is enabled (Component::RunEnable). The per-frame callbacks
    // walk only the run lists, so inactive templates and disabled components cost nothing per frame.
    std::vector<Component*> pending;
    pending.swap(pendingStart_);
    for (Component* c : pending) {
        if (!c || c->destroyPending_) continue;
        // Cleared even if the component turns out to be inactive, as it is no longer in the queue.
        c->startQueued_ = false;
        if (c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;
        // Set before JoinRunLists, which tests it through Runs. Joining before Start lets the
        // component take part in this frame's fixed steps and Update.
        c->started_ = true;
        JoinRunLists(c);
        c->Start();
    }
}

void Scene::RunFixedSteps() {
    fixedAccumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    // Runs as many whole steps as the frame time covers and carries the rest over: with a step of
    // 0.02 and a frame of 0.05, two steps run and 0.01 remains. The 1e-9 keeps rounding error from
    // delaying a step that is due.
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        Time::inFixedStep_ = true;
        Walk(0, [](Component* c) { c->FixedUpdate(); });
        // By index: a hook may request a new system, which appends to the list.
        for (size_t k = 0; k < systemOrder_.size(); ++k) systemOrder_[k]->FixedStep(static_cast<float>(step));
        Time::inFixedStep_ = false;
    }
}

void Scene::ProcessDelayedDestroys() {
    if (delayed_.empty()) return;
    std::vector<Delayed> due;
    const double now = Time::timeAsDouble() + 1e-9;
    // Entries not yet due move to the front and due ones to the back, each group in its old order.
    // The due ones leave delayed_ before anything is destroyed.
    auto it = std::stable_partition(delayed_.begin(), delayed_.end(), [now](const Delayed& d) { return d.at > now; });
    due.assign(it, delayed_.end());
    delayed_.erase(it, delayed_.end());
    for (const Delayed& d : due) {
        // The token is tested before the raw pointer is touched, as the object may be gone
        // already.
        if (d.token.expired()) continue;
        if (d.object) Destroy(d.object);
        else Destroy(d.component);
    }
}

void Scene::DeletePending() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<GameObject*> objects;
        std::vector<std::weak_ptr<LifeToken>> objectTokens;
        // Swapping empties the queues, so whatever the callbacks destroy lands in a fresh batch
        // for the next round. Tokens are checked one by one because deleting one entry can free a
        // later one, such as a component whose owner went first.
        objects.swap(destroyObjects_);
        objectTokens.swap(destroyTokens_);
        std::vector<Component*> comps;
        std::vector<std::weak_ptr<LifeToken>> compTokens;
        comps.swap(destroyComponents_);
        compTokens.swap(destroyComponentTokens_);

        for (size_t i = 0; i < objects.size(); ++i)
            if (!objectTokens[i].expired()) DeleteObjectTree(objects[i]);
        for (size_t i = 0; i < comps.size(); ++i)
            if (!compTokens[i].expired()) DeleteComponent(comps[i]->gameObject(), comps[i]);
    }
    coroutines_.Collect();

    if (compactComponents_) {
        // A type list's scanned part loses the empty slots in it: keptBefore[i] counts the
        // components left in [0, i).
        if (!typeMatches_.empty()) {
            // For components [A, empty, B] this gives 0, 1, 1, 2, so a scanned value of 3 becomes
            // 2. It must be computed before the empty slots are erased below.
            keptBefore_.assign(components_.size() + 1, 0);
            for (size_t i = 0; i < components_.size(); ++i) keptBefore_[i + 1] = keptBefore_[i] + (components_[i] ? 1 : 0);
            for (auto& [type, found] : typeMatches_) found.scanned = keptBefore_[std::min(found.scanned, components_.size())];
        }
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        // Removal keeps the relative order, so run lists and type lists sorted by the old indices
        // remain sorted by the new ones.
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneIndex_ = i;
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
        compactComponents_ = false;
    }
}

void Scene::DeactivateForDeletion(GameObject* object) {
    if (!object->activeInHierarchy()) return;
    // Inactive first, as SetActive(false) does: the walk stops early on an object that still
    // reads active (it takes that for a callback having switched it back on).
    object->activeSelf_ = false;
    object->PropagateActive(false);
}

// Goes in passes: deactivate, call OnDestroy throughout the tree, then free it. No object of the
// tree is freed until all those callbacks have run, so they can still reach one another.
void Scene::DeleteObjectTree(GameObject* object) {
    DeactivateForDeletion(object);
    std::vector<GameObject*> tree;
    auto collect = [&tree](auto& self, GameObject* o) -> void {
        tree.push_back(o);
        for (Transform* c : o->transform().children()) self(self, &c->gameObject());
    };
    collect(collect, object);
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->awoken_) o->components_[i]->OnDestroy();

    // OnDestroy may have re-parented things; unlink the root and free the tree as it is now.
    object->transform().SetParent(nullptr, true);
    tree.clear();
    collect(collect, object);
    // The tree was collected parents first, so the reverse order frees children before their
    // parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            coroutines_.StopAll(*c);
            Unregister(c.get());
        }
        o->transform().parent_ = nullptr;
        o->transform().children_.clear();
        // The index is copied because o dangles once its slot is reset. The slot itself stays, so
        // the other objects keep their indices.
        const size_t idx = o->sceneIndex_;
        objects_[idx].reset();
        --liveObjects_;
    }
    compactComponents_ = true;
}

// The component is disabled and told of its end while it is still registered. Unregister must come
// before the erase, which frees c.
void Scene::DeleteComponent(GameObject& owner, Component* c) {
    c->RunDisable();
    if (c->awoken_) c->OnDestroy();
    coroutines_.StopAll(*c);
    Unregister(c);
    auto& list = owner.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    compactComponents_ = true;
}

void Scene::Unregister(Component* c) {
    for (int k = 0; k < kRunLists; ++k) {
        const uint8_t bit = static_cast<uint8_t>(1u << k);
        if (!(c->listed_ & bit)) continue;
        RunList& run = runLists_[k];
        auto it = std::find(run.items.begin(), run.items.end(), c);
        if (it != run.items.end()) {
            // Mid-walk the slot is emptied rather than erased, so the cursor stays on its entry.
            if (run.walking) {
                *it = nullptr;
                run.stale = true;
            } else {
                run.items.erase(it);
            }
        }
        c->listed_ &= static_cast<uint8_t>(~bit);
    }
    // Confirms that the slot really holds this component before emptying it.
    if (c->sceneIndex_ < components_.size() && components_[c->sceneIndex_] == c) {
        components_[c->sceneIndex_] = nullptr;
        // Every list is in registration order, which sceneIndex_ follows until the next compaction.
        for (auto& [type, found] : typeMatches_) {
            // The search reads sceneIndex_ through the stored pointers, so a component has to
            // leave these lists before it is freed.
            auto& matches = found.matches;
            auto it = std::lower_bound(matches.begin(), matches.end(), c->sceneIndex_,
                                       [](const TypeMatch& m, size_t index) { return m.component->sceneIndex_ < index; });
            if (it != matches.end() && it->component == c) matches.erase(it);
        }
    }
    // The queue entry is emptied rather than erased; RunStarts skips nulls.
    if (!c->started_) std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    // The parent's scene wins, since a child belongs with its parent; then the current scene, and
    // failing both, the original's own.
    Scene* scene = parent ? &parent->gameObject().scene() : Scene::Current();
    if (!scene) scene = &original.scene();
    return scene->Instantiate(original, parent);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    Scene* scene = parent ? &parent->gameObject().scene() : Scene::Current();
    if (!scene) scene = &original.scene();
    return scene->Instantiate(original, position, rotation, parent);
}

void Destroy(GameObject* object, float delay) {
    // Goes to the scene that owns the object, which need not be the current one; null is ignored.
    if (object) object->scene().Destroy(object, delay);
}

void Destroy(Component* component, float delay) {
    if (component) component->scene().Destroy(component, delay);
}

}  // namespace engine
