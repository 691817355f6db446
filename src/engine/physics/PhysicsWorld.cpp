/*
 * Mirrors a scene's colliders and rigidbodies in a Bullet world, steps it and writes the results
 * back. Components register into numbered slots, and Sync later turns those into Bullet objects,
 * compares moved transforms with stored stamps and applies changed settings. A solid collider on a
 * body becomes part of that body's shape; triggers and static colliders get collision objects of
 * their own. FixedStep runs Sync, one Bullet step, WriteBack and event delivery in that order.
 * Slots and Bullet objects refer to each other by index, so freed slots are reused and not erased.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

namespace engine {

namespace {

constexpr float kFriction = 0.6f;
constexpr float kMinDimension = 1e-4f;  // m; Bullet shapes degenerate below this
constexpr float kMaxBoxMargin = 0.04f;  // Bullet's default convex margin

btTransform MakeTransform(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Bullet damps v *= (1 - d)^dt; the original engine's drag is v *= 1 - drag * dt per step.
float DampingFor(float drag, float dt) {
    // Finds the d for which Bullet's formula gives the wanted factor per step. Drag 1 at dt 0.02:
    // keep = 0.98, d = 1 - 0.98^50 = 0.636, and (1 - 0.636)^0.02 is 0.98 again. Once drag * dt
    // reaches 1, full damping stops the body.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    const float keep = 1.0f - drag * dt;
    if (keep <= 0.0f) return 1.0f;
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

// Folds freezeRotation into the constraint bits, so one comparison in SyncBody notices a change of
// either field.
uint32_t LocksOf(const Rigidbody& rb) {
    return rb.constraints | (rb.freezeRotation ? RigidbodyConstraints::FreezeRotation : 0u);
}

// Covers what BuildShape bakes into a Bullet shape. Centre and rotation are left out because a
// change of pose needs no new shape.
bool SameDimensions(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis;
}

}  // namespace

// A trigger sphere meeting a box (a character's trigger among walls and floors) needs only how far
// apart the two are: Bullet's direct sphere-box test gives that for the same rounded box (core
// plus margin) that GJK sees, without GJK's iterations or, for a sphere deep in the box, its
// penetration search. A pair where both objects respond to contacts keeps the general algorithm,
// so solid contacts and the solver see exactly what they did.
struct PhysicsWorld::Impl::TriggerSphereBox : btCollisionAlgorithmCreateFunc {
    // Not owned. It must be set before the first pair is created, since solid pairs are handed to
    // it.
    btCollisionAlgorithmCreateFunc* general = nullptr;
    btSphereBoxCollisionAlgorithm::CreateFunc direct;
    // Bullet's direct test must know which object of the pair is the box, hence one instance for
    // each order.
    explicit TriggerSphereBox(bool boxFirst) { direct.m_swapped = boxFirst; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        // The choice is made once, when Bullet creates the pair's algorithm. A collider whose
        // trigger flag changes must therefore be taken out and added again, which SyncCollider
        // arranges through MarkRefilter.
        if (a->getCollisionObject()->hasContactResponse() && b->getCollisionObject()->hasContactResponse())
            return general->CreateCollisionAlgorithm(ci, a, b);
        return direct.CreateCollisionAlgorithm(ci, a, b);
    }
};

// Relaxed order is enough: the numbers need to be distinct, and no other memory is published
// through them.
uint64_t PhysicsWorld::NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider& c) { impl_->AddCollider(c); }
void PhysicsWorld::Remove(Collider& c) { impl_->RemoveCollider(c); }
void PhysicsWorld::Add(Rigidbody& rb) { impl_->AddBody(rb); }
void PhysicsWorld::Remove(Rigidbody& rb) { impl_->RemoveBody(rb); }

void PhysicsWorld::Changed(Collider& c) { impl_->MarkChanged(c); }

// Brings poses and collider settings up to date outside a step. Velocities, pending forces and
// pending move targets stay untouched until FixedStep.
void PhysicsWorld::SyncTransforms() { impl_->Sync(false, 0.0f, Impl::Reach{}); }

uint64_t PhysicsWorld::LayerChanges(uint32_t layerMask) {
    // What a query of these layers would bring up to date, so that a move is counted before it
    // is asked about.
    impl_->Sync(false, 0.0f, Impl::Reach{layerMask, true});
    // CountChange only increments, so a sum equal to an earlier one for the same mask means that
    // no change was counted in those layers in between.
    uint64_t sum = 0;
    for (int layer = 0; layer < LayerMask::kCount; ++layer)
        if (layerMask & LayerMask::Bit(layer)) sum += impl_->layerChanges[static_cast<size_t>(layer)];
    return sum;
}

void PhysicsWorld::FixedStep(float dt) {
    // Refuses zero, negative and NaN steps.
    if (!(dt > 0.0f)) return;
    impl_->Sync(true, dt, Impl::Reach{});
    // One Bullet step of exactly dt: the scene already runs fixed steps, so no substeps.
    impl_->world.stepSimulation(dt, 0, dt);
    // Runs before the events are delivered, so callbacks see the transforms and velocities this
    // step produced.
    impl_->WriteBack();
    // The buffer is swapped out of the member and back, which keeps its capacity from step to
    // step. While Deliver runs callbacks, the list being walked is not the member.
    std::vector<Impl::Event> events;
    events.swap(impl_->stepEvents);
    events.clear();
    impl_->CollectEvents(events);
    impl_->Deliver(events);
    events.clear();
    events.swap(impl_->stepEvents);
}

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, Scene& s)
    : self(owner),
      scene(s),
      sphereBox(std::make_unique<TriggerSphereBox>(false)),
      boxSphere(std::make_unique<TriggerSphereBox>(true)) {
    filter.impl = this;
    // The configuration's own algorithms are kept as the fallback for solid pairs. Both orders are
    // registered because Bullet looks an algorithm up by the ordered pair of shape types.
    sphereBox->general = config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    boxSphere->general = config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE);
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Gravity is set per body (useGravity); the world's own value would be copied into every body.
    world.setGravity(btVector3(0, 0, 0));
    // Bullet then refreshes the bounds of active objects only, so code here that moves an object
    // calls updateSingleAabb itself.
    world.setForceUpdateAllAabbs(false);
    matrixVersion = Physics::collisionMatrixVersion();
}

// Takes the objects out of the Bullet world while both still exist, then clears the back
// references of components that outlive this world.
PhysicsWorld::Impl::~Impl() {
    for (ColliderSlot& s : colliders) {
        if (s.object) world.removeCollisionObject(s.object.get());
        if (s.collider) {
            s.collider->world_ = nullptr;
            s.collider->slot_ = -1;
        }
    }
    for (BodySlot& b : bodies) {
        if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
        if (b.rb) {
            b.rb->world_ = nullptr;
            b.rb->slot_ = -1;
        }
    }
}

// Only fills a slot and queues it. The owner, shape and Bullet object are worked out by
// PlacePending at the next sync.
void PhysicsWorld::Impl::AddCollider(Collider& c) {
    int ci;
    if (!freeColliders.empty()) {
        ci = freeColliders.back();
        freeColliders.pop_back();
    } else {
        ci = static_cast<int>(colliders.size());
        // Growing the vector may move every slot, so a ColliderSlot reference must not be kept
        // across a registration.
        colliders.emplace_back();
    }
    ColliderSlot& s = colliders[static_cast<size_t>(ci)];
    // Wipes whatever the slot's previous collider left: stamps, flags, owner and child index.
    s = ColliderSlot{};
    s.collider = &c;
    s.id = c.creationId();
    c.world_ = &self;
    c.slot_ = ci;
    pendingPlace.push_back(ci);
}

void PhysicsWorld::Impl::MarkChanged(const Collider& c) {
    const int ci = c.slot_;
    if (ci < 0 || static_cast<size_t>(ci) >= colliders.size()) return;
    ColliderSlot& s = colliders[static_cast<size_t>(ci)];
    // The pointer check rejects an index that now belongs to another collider. The flag keeps a
    // slot from being queued again while its change is still waiting.
    if (s.collider != &c || s.changed) return;
    s.changed = true;
    changed.push_back(ci);
}

void PhysicsWorld::Impl::CountChange(int layer) {
    if (layer >= 0 && layer < LayerMask::kCount) ++layerChanges[static_cast<size_t>(layer)];
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    const int ci = c.slot_;
    // The slot is not this collider's, so only the component's own fields are reset and the slot
    // is left alone.
    if (ci < 0 || static_cast<size_t>(ci) >= colliders.size() || colliders[static_cast<size_t>(ci)].collider != &c) {
        c.world_ = nullptr;
        c.slot_ = -1;
        return;
    }
    const uint64_t id = colliders[static_cast<size_t>(ci)].id;
    std::vector<Event> exits;
    // The exits are gathered while the slot still names its collider, and delivered as the last
    // step, once the slot has been released.
    EndPairsOf(id, exits);
    // For a placed collider this also queues the slot for placing again. PlacePending skips that
    // entry while the slot is empty; if the slot is reused first, the extra entry finds it already
    // placed.
    Unplace(ci);
    ColliderSlot& s = colliders[static_cast<size_t>(ci)];
    s.collider = nullptr;
    Unwatch(s.chain, ci);
    s.chain.clear();
    if (s.shape) retiredShapes.push_back(std::move(s.shape));
    freeColliders.push_back(ci);
    c.world_ = nullptr;
    c.slot_ = -1;
    // Told at once: a destroyed collider is deleted before the next step could report it.
    Deliver(exits);
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    int bi;
    if (!freeBodies.empty()) {
        bi = freeBodies.back();
        freeBodies.pop_back();
    } else {
        bi = static_cast<int>(bodies.size());
        bodies.emplace_back();
    }
    BodySlot& b = bodies[static_cast<size_t>(bi)];
    b = BodySlot{};
    b.rb = &rb;
    b.id = rb.creationId_;
    rb.world_ = &self;
    rb.slot_ = bi;
    // A new body can take over colliders already placed as static or on a body further up, so the
    // next PlacePending checks the owner of each one.
    ownersDirty = true;
    bodiesAdded = true;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    const int bi = rb.slot_;
    // Cleared first, so that ResolveOwner no longer accepts this body.
    rb.world_ = nullptr;
    rb.slot_ = -1;
    if (bi < 0 || static_cast<size_t>(bi) >= bodies.size() || bodies[static_cast<size_t>(bi)].rb != &rb) return;
    // Its colliders stay registered; the next sync places them as static ones or on another body.
    const std::vector<int> solids = bodies[static_cast<size_t>(bi)].solids;
    // Copies, because Unplace erases from the slot's own lists while these are walked.
    const std::vector<int> triggers = bodies[static_cast<size_t>(bi)].triggers;
    for (int ci : solids) Unplace(ci);
    for (int ci : triggers) Unplace(ci);
    BodySlot& b = bodies[static_cast<size_t>(bi)];
    if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
    b.body.reset();
    if (b.shape) retiredShapes.push_back(std::move(b.shape));
    b.rb = nullptr;
    b.solids.clear();
    b.triggers.clear();
    Unwatch(b.chain, BodyWatcher(bi));
    b.chain.clear();
    freeBodies.push_back(bi);
    ownersDirty = true;
}

// Walks the live parents beside the stored ones. The walk goes on after finding a moved link,
// because a changed parent higher up outranks it: Reparented may mean another owner, Moved cannot.
StampChange PhysicsWorld::Impl::CompareStamp(const std::vector<PoseStamp>& chain, const Transform& t) {
    const Transform* cur = &t;
    StampChange result = StampChange::Same;
    for (const PoseStamp& p : chain) {
        if (cur != p.transform || cur->parent() != p.parent) return StampChange::Reparented;
        if (result == StampChange::Same &&
            (cur->localPosition() != p.position || cur->localRotation() != p.rotation || cur->localScale() != p.scale))
            result = StampChange::Moved;
        cur = cur->parent();
    }
    // An empty stamp leaves cur set and so counts as Reparented.
    return cur ? StampChange::Reparented : result;
}

// Records the local pose of each transform up to the root. The world pose follows from these, so
// when none of them differs the object has not moved.
void PhysicsWorld::Impl::TakeStamp(std::vector<PoseStamp>& chain, const Transform& t) {
    chain.clear();
    for (const Transform* cur = &t; cur; cur = cur->parent())
        chain.push_back({cur, cur->parent(), cur->localPosition(), cur->localRotation(), cur->localScale()});
}

// Refreshes the stamp, and touches the watcher map only when the chain consists of other
// transforms than before. The frequent case, the same parents with new poses, costs no map work.
void PhysicsWorld::Impl::Restamp(std::vector<PoseStamp>& chain, const Transform& t, int watcher) {
    size_t i = 0;
    bool sameLinks = true;
    for (const Transform* cur = &t; cur; cur = cur->parent(), ++i) {
        if (i >= chain.size() || chain[i].transform != cur) {
            sameLinks = false;
            break;
        }
    }
    // Also catches a stored chain longer than the live one, as after detaching from a parent.
    sameLinks = sameLinks && i == chain.size();
    if (!sameLinks) Unwatch(chain, watcher);
    TakeStamp(chain, t);
    if (sameLinks) return;
    for (const PoseStamp& p : chain) {
        p.transform->Watch();
        watchers[p.transform].push_back(watcher);
    }
}

void PhysicsWorld::Impl::Unwatch(const std::vector<PoseStamp>& chain, int watcher) {
    // The chain's transforms are only keys here: one may be gone already.
    for (const PoseStamp& p : chain) {
        auto it = watchers.find(p.transform);
        if (it == watchers.end()) continue;
        std::vector<int>& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), watcher), list.end());
        // Dropping empty lists keeps the map from collecting keys of transforms that nobody
        // watches.
        if (list.empty()) watchers.erase(it);
    }
}

// Turns the scene's list of moved transforms into wake marks for the slots that watch them. The
// wake arrays must already cover all slots, so Sync resizes them first.
void PhysicsWorld::Impl::TakeMoved() {
    scene.TakeMovedTransforms(moved);
    for (const Transform* t : moved) {
        auto it = watchers.find(t);
        if (it == watchers.end()) continue;
        for (int who : it->second) {
            if (who < 0) {
                // Negative watchers are bodies: -1 stands for body 0 and -4 for body 3, which
                // leaves 0 and up for collider slots.
                bodyWake[static_cast<size_t>(-1 - who)] = 1;
            } else if (!wake[static_cast<size_t>(who)]) {
                wake[static_cast<size_t>(who)] = 1;
                // The mark tested above keeps each slot in this list once, even when several of
                // its parents moved.
                woken.push_back(who);
            }
        }
    }
}

// Gives -1, meaning static, when there is no body, or when the body is not registered in this
// world.
int PhysicsWorld::Impl::ResolveOwner(int ci) const {
    const Collider* c = colliders[static_cast<size_t>(ci)].collider;
    Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
    if (!rb || rb->world_ != &self || rb->slot_ < 0) return -1;
    return rb->slot_;
}

void PhysicsWorld::Impl::BuildShape(ColliderSlot& s) {
    // The old shape is retired and not deleted, since a Bullet object or a compound may point at
    // it until later in the sync.
    if (s.shape) retiredShapes.push_back(std::move(s.shape));
    const ColliderShape& w = s.world;
    switch (w.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 he = glm::max(w.halfExtents, Vector3{kMinDimension});
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // Bullet keeps a box's margin inside its size, so a thin box needs a smaller one. Half
            // extents (0.1, 1, 1) give 0.2 * 0.1 = 0.02; from a smallest half extent of 0.2
            // upwards the usual 0.04 applies.
            box->setMargin(std::min(kMaxBoxMargin, 0.2f * std::min({he.x, he.y, he.z})));
            s.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            s.shape = std::make_unique<btSphereShape>(std::max(w.radius, kMinDimension));
            break;
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(w.radius, kMinDimension);
            // Bullet measures a capsule's height between the sphere centres, without the caps.
            const float h = 2.0f * w.halfSegment;
            // With hardly any segment left the capsule is a sphere, so the simpler shape is used.
            if (h < kMinDimension)
                s.shape = std::make_unique<btSphereShape>(r);
            else if (w.axis == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (w.axis == 2)
                s.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                s.shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
    }
}

void PhysicsWorld::Impl::SetObjectPose(ColliderSlot& s) {
    const btTransform t = MakeTransform(s.world.center, s.world.rotation);
    s.object->setWorldTransform(t);
    // Equal current and interpolation poses make this a teleport, from which no velocity is
    // derived.
    s.object->setInterpolationWorldTransform(t);
    // There is no broadphase handle until the object is in the world; Place updates the bounds
    // itself after adding it.
    if (s.object->getBroadphaseHandle()) world.updateSingleAabb(s.object.get());
}

// Every object gets the same group and a full mask, because PairFilter makes the decision. It is
// asked when pairs form, so removing an object and adding it again is how changed layers or flags
// take effect.
void PhysicsWorld::Impl::AddToBullet(btCollisionObject* obj) {
    if (btRigidBody* body = btRigidBody::upcast(obj))
        world.addRigidBody(body, 1, -1);
    else
        world.addCollisionObject(obj, 1, -1);
}

void PhysicsWorld::Impl::RemoveFromBullet(btCollisionObject* obj) {
    if (btRigidBody* body = btRigidBody::upcast(obj))
        world.removeRigidBody(body);
    else
        world.removeCollisionObject(obj);
}

// Reads all of the collider's settings into its slot and builds the shape. The slot must hold a
// collider, be unplaced and have its owner set already. A solid on a body only joins the body's
// list, and RebuildBody puts it into the shape later in the sync.
void PhysicsWorld::Impl::Place(int ci) {
    ColliderSlot& s = colliders[static_cast<size_t>(ci)];
    Collider& c = *s.collider;
    s.layer = c.gameObject().layer();
    s.exclude = c.excludeLayers();
    s.isTrigger = c.isTrigger();
    s.center = c.center();
    s.params = c.ShapeParams();
    // The values just read include anything the setters reported, so both marks are dropped. Sync
    // skips a leftover entry in its changed list by this flag.
    s.changed = false;
    s.stale = false;
    CountChange(s.layer);
    s.world = c.WorldShape();
    Restamp(s.chain, c.transform(), ci);
    BuildShape(s);
    s.shape->setUserIndex(ci);
    s.moved = false;
    s.placed = true;
    mobileDirty = true;
    if (s.owner >= 0 && !s.isTrigger) {
        BodySlot& b = bodies[static_cast<size_t>(s.owner)];
        b.solids.push_back(ci);
        b.dirty = true;
        return;
    }
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    // A trigger carried by a body is flagged static too: SetObjectPose moves it, not the solver.
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    s.object->setFriction(kFriction);
    s.object->setUserIndex(ci);
    s.object->setUserIndex2(kColliderObject);
    // A static collider that never moves needs no AABB update and no narrow phase against other
    // static ones; the first move wakes it for good.
    if (s.owner >= 0)
        s.object->forceActivationState(DISABLE_DEACTIVATION);
    else
        s.object->forceActivationState(ISLAND_SLEEPING);
    SetObjectPose(s);
    AddToBullet(s.object.get());
    world.updateSingleAabb(s.object.get());
    if (s.owner >= 0) bodies[static_cast<size_t>(s.owner)].triggers.push_back(ci);
}

// Undoes Place and queues the slot again, so the next PlacePending puts the collider back with
// fresh values. It does nothing for an unplaced slot.
void PhysicsWorld::Impl::Unplace(int ci) {
    ColliderSlot& s = colliders[static_cast<size_t>(ci)];
    if (!s.placed) return;
    // A collider that disappears changes what queries on its layer find, so it counts as a change.
    CountChange(s.layer);
    if (s.object) {
        RemoveFromBullet(s.object.get());
        s.object.reset();
        if (s.owner >= 0) {
            auto& list = bodies[static_cast<size_t>(s.owner)].triggers;
            list.erase(std::remove(list.begin(), list.end(), ci), list.end());
        }
    } else if (s.owner >= 0) {
        BodySlot& b = bodies[static_cast<size_t>(s.owner)];
        b.solids.erase(std::remove(b.solids.begin(), b.solids.end(), ci), b.solids.end());
        b.dirty = true;
    }
    // The owner's compound may still point at the shape until it is rebuilt.
    if (s.shape) retiredShapes.push_back(std::move(s.shape));
    s.placed = false;
    s.child = -1;
    // Reset last, because the owner is needed above to find the body's lists. A caller that knows
    // the new owner must set it after this call.
    s.owner = -1;
    mobileDirty = true;
    pendingPlace.push_back(ci);
}

// Makes a Bullet body with an empty shape and mass 1, not yet in the world. The dirty mark has
// RebuildBody give it its real shape, mass and pose in the same sync.
void PhysicsWorld::Impl::CreateBody(int bi) {
    BodySlot& b = bodies[static_cast<size_t>(bi)];
    b.shape = std::make_unique<btEmptyShape>();
    b.activeShape = b.shape.get();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.activeShape);
    info.m_friction = kFriction;
    info.m_restitution = 0.0f;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(bi);
    b.body->setUserIndex2(kBodyObject);
    // Without this flag addRigidBody would overwrite the body's gravity with the world's zero each
    // time the body is added again.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.dirty = true;
}

// Copies the Rigidbody's fields to Bullet and remembers them in the slot, where SyncBody compares
// them at the next step. Inertia and sweep sizes are computed from activeShape, so that must be
// current.
void PhysicsWorld::Impl::ApplyBodySettings(BodySlot& b, float dt) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    float mass = rb.mass;
    if (!(mass > 0.0f)) {
        // The slot remembers the mass as it was set, not the replacement, so a zero or negative
        // mass is not reported again while it stays the same.
        if (b.mass != mass)
            spdlog::warn("Rigidbody on '{}': mass {} must be positive; using 1e-7", rb.gameObject().name, mass);
        mass = 1e-7f;
    }
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    if (b.kinematic) {
        // A mass of zero makes Bullet flag the body static as well, so the flags are corrected
        // after this call and not before.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // An empty shape has no inertia to compute, so each axis gets a tenth of the mass: 0.2 for
        // a mass of 2.
        if (b.solids.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            b.activeShape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() &
                               ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        // setMassProps changes only the local inertia; this carries it over to the world-space
        // tensor the solver uses.
        body.updateInertiaTensor();
    }
    b.locks = LocksOf(rb);
    using namespace RigidbodyConstraints;
    // A factor of 0 cancels the solver's impulses along a locked axis, 1 lets them through.
    auto free = [&](uint32_t bit) { return (b.locks & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(FreezePositionX), free(FreezePositionY), free(FreezePositionZ)));
    body.setAngularFactor(btVector3(free(FreezeRotationX), free(FreezeRotationY), free(FreezeRotationZ)));
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    // The damping depends on the step length, so a different dt at a later step has to trigger
    // this method again.
    b.dampingDt = dt;
    body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    b.ccd = rb.collisionDetectionMode;
    if (b.ccd != CollisionDetectionMode::Discrete && !b.solids.empty()) {
        btVector3 lo, hi;
        b.activeShape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // A sphere of radius 0.5 has a smallest half size of 0.5: it is swept once it moves more
        // than 0.25 in a step, using an inner sphere of radius 0.4. A threshold of 0, set below,
        // turns sweeping off.
        const float smallest = std::max(kMinDimension, std::min({half.x(), half.y(), half.z()}));
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
    }
    // Bodies are kept from falling asleep, since a sleeping one would not respond to the velocity
    // SyncBody writes.
    body.forceActivationState(DISABLE_DEACTIVATION);
}

// Assembles the body's shape from its solids, then reapplies its settings and pose and puts it
// back into the world. All solids must be placed, as their shapes and world poses are read here.
void PhysicsWorld::Impl::RebuildBody(int bi) {
    BodySlot& b = bodies[static_cast<size_t>(bi)];
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.inWorld) {
        world.removeRigidBody(&body);
        b.inWorld = false;
    }
    // Creation order makes the child indices independent of slot reuse and of the order of
    // placing.
    std::sort(b.solids.begin(), b.solids.end(), [this](int x, int y) {
        return colliders[static_cast<size_t>(x)].id < colliders[static_cast<size_t>(y)].id;
    });
    const Transform& t = rb.transform();
    b.objectPosition = t.position();
    b.objectRotation = t.rotation();
    Restamp(b.chain, t, BodyWatcher(bi));
    const btTransform objectPose = MakeTransform(b.objectPosition, b.objectRotation);
    const btTransform toLocal = objectPose.inverse();

    uint32_t bits = 0;
    for (int ci : b.solids) bits |= LayerMask::Bit(colliders[static_cast<size_t>(ci)].layer);
    const uint32_t excluded = ExcludedByAll(b.solids);
    if (b.shape) retiredShapes.push_back(std::move(b.shape));
    b.compound = false;
    if (b.solids.empty()) {
        b.shape = std::make_unique<btEmptyShape>();
        b.activeShape = b.shape.get();
        b.offset = btTransform::getIdentity();
    } else if (b.solids.size() == 1) {
        // A lone solid is used directly, without a compound. Its pose relative to the object goes
        // into offset, and child 0 marks it as part of the built shape.
        ColliderSlot& s = colliders[static_cast<size_t>(b.solids.front())];
        b.activeShape = s.shape.get();
        b.offset = toLocal * MakeTransform(s.world.center, s.world.rotation);
        s.child = 0;
    } else {
        std::vector<btTransform> rel;
        rel.reserve(b.solids.size());
        // Starting inside out, so the first child's bounds replace both corners.
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (int ci : b.solids) {
            const ColliderSlot& s = colliders[static_cast<size_t>(ci)];
            rel.push_back(toLocal * MakeTransform(s.world.center, s.world.rotation));
            btVector3 a, z;
            s.shape->getAabb(rel.back(), a, z);
            lo.setMin(a);
            hi.setMax(z);
        }
        // Bullet takes the shape's origin as the centre of mass, so the children are shifted to
        // the middle of their common bounds. Parts spanning x 0..1 and 3..4 give an offset of 2,
        // and the part centred at 0.5 ends up at -1.5.
        b.offset = btTransform(btQuaternion::getIdentity(), (lo + hi) * 0.5f);
        const btTransform shift = b.offset.inverse();
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (size_t i = 0; i < b.solids.size(); ++i) {
            ColliderSlot& s = colliders[static_cast<size_t>(b.solids[i])];
            // The compound only points at the child shapes; the collider slots keep owning them.
            compound->addChildShape(shift * rel[i], s.shape.get());
            s.child = static_cast<int>(i);
        }
        b.shape = std::move(compound);
        b.activeShape = b.shape.get();
        b.compound = true;
    }
    body.setCollisionShape(b.activeShape);
    b.layerBits = bits;
    b.excludeBits = excluded;
    b.layersChanged = false;
    // Has to follow setCollisionShape and come before the body is added: it reads the new shape,
    // and Bullet looks at mass and flags when adding.
    ApplyBodySettings(b, lastDt);
    // The offset leads from the object's pose to the Bullet body's pose; WriteBack applies its
    // inverse.
    const btTransform pose = objectPose * b.offset;
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    AddToBullet(&body);
    b.inWorld = true;
    b.dirty = false;
    b.refilter = false;
}

void PhysicsWorld::Impl::PlacePending() {
    // New bodies first, so that colliders placed below can join them.
    if (bodiesAdded) {
        bodiesAdded = false;
        for (size_t bi = 0; bi < bodies.size(); ++bi)
            if (bodies[bi].rb && !bodies[bi].body) CreateBody(static_cast<int>(bi));
    }
    // Ownership may have changed anywhere, so every collider is resolved again, and those already
    // placed on the right owner are left alone. This pass also covers the waiting list.
    if (ownersDirty) {
        ownersDirty = false;
        for (size_t ci = 0; ci < colliders.size(); ++ci) {
            if (!colliders[ci].collider) continue;
            const int owner = ResolveOwner(static_cast<int>(ci));
            if (colliders[ci].placed && owner == colliders[ci].owner) continue;
            // Unplace resets the owner to -1, so the new one is assigned after it.
            Unplace(static_cast<int>(ci));
            colliders[ci].owner = owner;
            Place(static_cast<int>(ci));
        }
        // Everything listed, including what Unplace has just added, was placed by the loop.
        pendingPlace.clear();
        return;
    }
    if (pendingPlace.empty()) return;
    std::vector<int> todo;
    todo.swap(pendingPlace);
    for (int ci : todo) {
        ColliderSlot& s = colliders[static_cast<size_t>(ci)];
        // Entries can be repeated, or belong to a collider that was removed in the meantime.
        if (!s.collider || s.placed) continue;
        s.owner = ResolveOwner(ci);
        Place(ci);
    }
}

bool PhysicsWorld::Impl::Within(const ColliderSlot& s, const Reach& reach) const {
    const Collider& c = *s.collider;
    // The stored and the current layer both count. A collider moved from layer 3 to 5 must be
    // synced for a query of layer 3, which should no longer find it, and for one of layer 5, which
    // should.
    if (!((LayerMask::Bit(s.layer) | LayerMask::Bit(c.gameObject().layer())) & reach.layers)) return false;
    // Left out only when it was a trigger and still is; one that changed either way matters to a
    // query that skips triggers.
    return reach.triggers || !(s.isTrigger && c.isTrigger());
}

bool PhysicsWorld::Impl::Within(const BodySlot& b, const Reach& reach) const {
    // Queries meet a body through its solids only (its triggers are objects of their own).
    for (int ci : b.solids)
        if (Within(colliders[static_cast<size_t>(ci)], reach)) return true;
    return false;
}

// Brings the Bullet world in line with the components. A step covers everything; a query may pass
// a reach, and moves outside it are kept for a later sync. Bodies go first, then colliders, then
// rebuilds and new filtering, each stage using marks left by the ones before.
void PhysicsWorld::Impl::Sync(bool forStep, float dt, Reach reach) {
    if (forStep) {
        lastDt = dt;
        reach = {};
    }
    const bool all = reach.Everything();
    const bool refilterAll = matrixVersion != Physics::collisionMatrixVersion();
    matrixVersion = Physics::collisionMatrixVersion();
    // Poses: only the slots whose transforms the scene listed as moved since the last sync are
    // compared with their stamps, and the colliders of a body that moved here. Other fields: a
    // collider's only when its setters reported a change; a body's (public fields) at every step.

    PlacePending();
    // Grown before TakeMoved, which indexes both arrays by slot number.
    if (wake.size() < colliders.size()) wake.resize(colliders.size(), 0);
    if (bodyWake.size() < bodies.size()) bodyWake.resize(bodies.size(), 0);
    TakeMoved();
    // Bodies come before colliders, because SyncCollider relies on movedThisSync and
    // deferredThisSync of the owner.
    for (size_t bi = 0; bi < bodies.size(); ++bi) {
        BodySlot& b = bodies[bi];
        b.deferredThisSync = false;
        if (!b.rb) {
            // A freed slot loses its mark, so the next body to use it does not inherit a wake-up.
            bodyWake[bi] = 0;
            continue;
        }
        if (!(forStep || bodyWake[bi] || b.dirty)) {
            b.movedThisSync = false;
        } else if (all || b.dirty || Within(b, reach)) {
            SyncBody(static_cast<int>(bi), forStep, dt, bodyWake[bi] != 0);
            bodyWake[bi] = 0;
        } else {
            b.movedThisSync = false;
            // The wake mark stays set for a later sync. Meanwhile colliders on this body must go
            // by their own marks, because movedThisSync says nothing about the postponed move.
            b.deferredThisSync = true;
        }
    }
    if (mobileDirty) RebuildMobile();
    auto live = [this](int ci) {
        const ColliderSlot& slot = colliders[static_cast<size_t>(ci)];
        return slot.collider && slot.placed;
    };
    // Static and never moved since it was placed; all other placed colliders are in the mobile
    // list.
    auto resting = [this](int ci) {
        const ColliderSlot& slot = colliders[static_cast<size_t>(ci)];
        return slot.owner < 0 && !slot.moved;
    };
    // Each slot synced here is no longer woken; one left out keeps its mark for a later sync.
    auto sync = [this](int ci, bool poseMayHaveChanged) {
        wake[static_cast<size_t>(ci)] = 0;
        SyncCollider(ci, poseMayHaveChanged);
    };
    // A resting collider whose settings changed is synced whatever the reach (its new layer or
    // trigger flag may be what puts it in reach). A mobile one is marked stale and re-reads its
    // settings below, at a sync whose reach holds it.
    if (!changed.empty()) {
        // In slot order, as every other pass here goes.
        std::sort(changed.begin(), changed.end());
        for (int ci : changed) {
            ColliderSlot& slot = colliders[static_cast<size_t>(ci)];
            if (!slot.changed) continue;  // a repeat, or a slot placed afresh since
            slot.changed = false;
            if (!live(ci)) continue;
            if (resting(ci))
                sync(ci, wake[static_cast<size_t>(ci)] != 0);
            else
                slot.stale = true;
        }
        changed.clear();
    }
    for (int ci : woken)
        if (wake[static_cast<size_t>(ci)] && live(ci) && resting(ci) &&
            (all || Within(colliders[static_cast<size_t>(ci)], reach)))
            sync(ci, true);
    // A mobile collider nothing changed, moved or carried is not looked at. The body's move
    // counts for every collider on it: one applied by MovePosition at this sync came after the
    // scene's list was taken, so it woke none of them.
    for (int ci : mobile) {
        if (!live(ci)) continue;
        const ColliderSlot& slot = colliders[static_cast<size_t>(ci)];
        const bool poseMayHaveChanged =
            wake[static_cast<size_t>(ci)] || (slot.owner >= 0 && bodies[static_cast<size_t>(slot.owner)].movedThisSync);
        if (!poseMayHaveChanged && !slot.stale) continue;
        if (forStep || all || Within(slot, reach)) sync(ci, poseMayHaveChanged);
    }
    // What was left out stays woken; a slot that left the world meanwhile is stamped afresh when
    // it is placed again.
    size_t kept = 0;
    // Compacts the list in place: entries still marked and placed slide to the front, the rest
    // lose their marks.
    for (int ci : woken) {
        if (!wake[static_cast<size_t>(ci)]) continue;
        if (live(ci))
            woken[kept++] = ci;
        else
            wake[static_cast<size_t>(ci)] = 0;
    }
    woken.resize(kept);
    // Colliders that changed body or kind above wait again; placing takes their current pose.
    PlacePending();

    // Runs after the second placing, because placing and SyncCollider both mark bodies dirty.
    // Dirty bodies are rebuilt whatever the reach.
    for (size_t bi = 0; bi < bodies.size(); ++bi) {
        BodySlot& b = bodies[bi];
        if (!b.rb) continue;
        if (b.layersChanged) {
            b.layersChanged = false;
            uint32_t bits = 0;
            for (int ci : b.solids) bits |= LayerMask::Bit(colliders[static_cast<size_t>(ci)].layer);
            const uint32_t excluded = ExcludedByAll(b.solids);
            // A part may change its layer without changing the body's combined bits, for example
            // when another part already covers the new layer and a third the old one. The body is
            // then left alone.
            if (bits != b.layerBits || excluded != b.excludeBits) {
                b.layerBits = bits;
                b.excludeBits = excluded;
                b.refilter = true;
            }
        }
        if (b.dirty) {
            RebuildBody(static_cast<int>(bi));
        } else if ((b.refilter || refilterAll) && b.inWorld) {
            RemoveFromBullet(b.body.get());
            AddToBullet(b.body.get());
            b.refilter = false;
        }
    }
    if (refilterPending || refilterAll) {
        refilterPending = false;
        for (ColliderSlot& s : colliders) {
            if (!s.object || !(s.refilter || refilterAll)) continue;
            RemoveFromBullet(s.object.get());
            AddToBullet(s.object.get());
            s.refilter = false;
        }
    }
    // Every dirty body has been rebuilt by now and resized objects have their new shapes, so the
    // retired ones can be deleted.
    retiredShapes.clear();
}

// The layers that all the solids exclude: masks 0b0110 and 0b0011 give 0b0010. The broadphase sees
// the body as one object, so a layer that only some parts exclude must not be dropped there.
// Without solids nothing is excluded.
uint32_t PhysicsWorld::Impl::ExcludedByAll(const std::vector<int>& solids) const {
    if (solids.empty()) return 0;
    uint32_t bits = LayerMask::kEverything;
    for (int ci : solids) bits &= colliders[static_cast<size_t>(ci)].exclude;
    return bits;
}

// Lists, in slot order, the placed colliders that sit on a body or have moved since placing, which
// Sync checks one by one.
void PhysicsWorld::Impl::RebuildMobile() {
    mobileDirty = false;
    mobile.clear();
    for (size_t ci = 0; ci < colliders.size(); ++ci) {
        const ColliderSlot& s = colliders[ci];
        if (s.collider && s.placed && (s.owner >= 0 || s.moved)) mobile.push_back(static_cast<int>(ci));
    }
}

// Both marks are needed: Sync walks the slots only when refilterPending is set, and then picks the
// ones marked themselves.
void PhysicsWorld::Impl::MarkRefilter(ColliderSlot& s) {
    s.refilter = true;
    refilterPending = true;
}

void PhysicsWorld::Impl::SyncBody(int bi, bool forStep, float dt, bool poseMayHaveChanged) {
    BodySlot& b = bodies[static_cast<size_t>(bi)];
    Rigidbody& rb = *b.rb;
    // Settings matter to the simulation only; RebuildBody applies them all.
    if (forStep && rb.isKinematic != b.kinematic) b.dirty = true;
    // Nothing to apply for a query, or for a body whose rebuild will apply all of its settings
    // anyway.
    if (!forStep || b.dirty) {
    } else if (rb.mass != b.mass || rb.drag != b.drag || rb.angularDrag != b.angularDrag || LocksOf(rb) != b.locks ||
               rb.collisionDetectionMode != b.ccd || (forStep && dt != b.dampingDt)) {
        ApplyBodySettings(b, forStep ? dt : lastDt);
    }
    Transform& t = rb.transform();
    if (forStep) {
        // Requested moves take effect at a step, not at a query. The scene's moved list was taken
        // before this write, so the flag has to be raised by hand.
        if (rb.pendingPosition_) {
            t.SetPosition(*rb.pendingPosition_);
            poseMayHaveChanged = true;
        }
        if (rb.pendingRotation_) {
            t.SetRotation(*rb.pendingRotation_);
            poseMayHaveChanged = true;
        }
        rb.pendingPosition_.reset();
        rb.pendingRotation_.reset();
    }
    // A body waiting for its rebuild takes its pose there; one whose transforms the scene did not
    // list as moved is where it was stamped.
    const StampChange change = b.dirty || !poseMayHaveChanged ? StampChange::Same : CompareStamp(b.chain, t);
    b.movedThisSync = b.dirty || change != StampChange::Same;
    // A new parent can change which body the colliders belong to; the second PlacePending in the
    // same sync sorts that out.
    if (change == StampChange::Reparented) ownersDirty = true;
    if (change != StampChange::Same) {
        b.objectPosition = t.position();
        b.objectRotation = t.rotation();
        Restamp(b.chain, t, BodyWatcher(bi));
        const btTransform pose = MakeTransform(b.objectPosition, b.objectRotation) * b.offset;
        b.body->setWorldTransform(pose);
        // A kinematic body keeps its previous pose as the interpolation start, from which Bullet
        // derives the velocity it pushes with; anything else is a teleport.
        if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
        if (b.inWorld) world.updateSingleAabb(b.body.get());
    }
    if (!forStep) return;
    if (rb.isKinematic) {
        // Dropped and not kept, or forces gathered while kinematic would all act at once when the
        // body becomes dynamic.
        rb.pendingVelocityChange_ = Vector3{0.0f};
        rb.pendingAcceleration_ = Vector3{0.0f};
        return;
    }
    using namespace RigidbodyConstraints;
    const uint32_t locks = LocksOf(rb);
    // Accelerations are scaled by the step, velocity changes are not: velocity 1, change 2 and
    // acceleration 10 at dt 0.02 give 3.2. Both sums are then cleared so that they act once.
    Vector3 v = rb.velocity + rb.pendingVelocityChange_ + rb.pendingAcceleration_ * dt;
    rb.pendingVelocityChange_ = Vector3{0.0f};
    rb.pendingAcceleration_ = Vector3{0.0f};
    // Bullet's axis factors do not limit a velocity that is set directly, so locked axes are
    // zeroed here.
    if (locks & FreezePositionX) v.x = 0.0f;
    if (locks & FreezePositionY) v.y = 0.0f;
    if (locks & FreezePositionZ) v.z = 0.0f;
    Vector3 w = rb.angularVelocity;
    if (locks & FreezeRotationX) w.x = 0.0f;
    if (locks & FreezeRotationY) w.y = 0.0f;
    if (locks & FreezeRotationZ) w.z = 0.0f;
    // Kept because the solver changes the body's own velocity during the step. Gravity for this
    // step is not in it yet.
    b.velocityBefore = v;
    b.body->setLinearVelocity(ToBt(v));
    b.body->setAngularVelocity(ToBt(w));
    // Set at every step, so a change of Physics::gravity or useGravity works from the next step
    // on.
    b.body->setGravity(rb.useGravity ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
}

// Compares the slot with its component and does the least that brings Bullet up to date: new
// flags, new filtering, a new pose, a new shape or a rebuild of the body. After an Unplace it
// returns at once, because Place will read everything again.
void PhysicsWorld::Impl::SyncCollider(int ci, bool poseMayHaveChanged) {
    ColliderSlot& s = colliders[static_cast<size_t>(ci)];
    Collider& c = *s.collider;
    s.stale = false;
    if (c.isTrigger() != s.isTrigger) {
        if (s.owner >= 0) {
            // A solid part of a body becomes its own trigger object, or the other way round.
            Unplace(ci);
            return;
        }
        CountChange(s.layer);
        s.isTrigger = c.isTrigger();
        int flags = s.object->getCollisionFlags();
        if (s.isTrigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else
            flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.object->setCollisionFlags(flags);
        MarkRefilter(s);
    }
    const int layer = c.gameObject().layer();
    if (layer != s.layer || c.excludeLayers() != s.exclude) {
        // Both layers count as changed, since the old one loses a collider and the new one gains
        // it.
        CountChange(s.layer);
        if (layer != s.layer) CountChange(layer);
        s.layer = layer;
        s.exclude = c.excludeLayers();
        // A solid on a body has no object of its own, so the body is told to combine its layer
        // bits again.
        if (s.object)
            MarkRefilter(s);
        else
            bodies[static_cast<size_t>(s.owner)].layersChanged = true;
    }
    const Transform& t = c.transform();
    // A collider on its body's own object moved exactly when the body did.
    // (Unless the body's own sync was left for later: then its wake mark tells.)
    const bool onBodyObject = s.owner >= 0 && &bodies[static_cast<size_t>(s.owner)].rb->transform() == &t &&
                              !bodies[static_cast<size_t>(s.owner)].deferredThisSync;
    const bool compare = onBodyObject ? bodies[static_cast<size_t>(s.owner)].movedThisSync : poseMayHaveChanged;
    const StampChange change = compare ? CompareStamp(s.chain, t) : StampChange::Same;
    // A new parent that leads to the same body needs no new placing and is handled below as a
    // plain move.
    if (change == StampChange::Reparented && ResolveOwner(ci) != s.owner) {
        Unplace(ci);
        return;
    }
    const Vector4 params = c.ShapeParams();
    if (change == StampChange::Same && params == s.params && c.center() == s.center) return;
    CountChange(s.layer);
    s.params = params;
    s.center = c.center();
    const ColliderShape shape = c.WorldShape();
    Restamp(s.chain, t, ci);
    const bool resized = !SameDimensions(shape, s.world);
    s.world = shape;
    if (resized) {
        BuildShape(s);
        s.shape->setUserIndex(ci);
        // The object stays and only its shape is exchanged. Adding it again drops the pair
        // algorithms that were chosen for the old shape.
        if (s.object) {
            s.object->setCollisionShape(s.shape.get());
            MarkRefilter(s);
        } else {
            bodies[static_cast<size_t>(s.owner)].dirty = true;
        }
    }
    if (s.object) {
        SetObjectPose(s);
        // The first move turns a resting static collider into a mobile one. It must be filtered
        // again, because PairFilter now allows trigger pairs it refused while both sides were at
        // rest.
        if (s.owner < 0 && change != StampChange::Same && !s.moved) {
            s.moved = true;
            mobileDirty = true;
            s.object->forceActivationState(DISABLE_DEACTIVATION);
            MarkRefilter(s);
        }
        return;
    }
    BodySlot& b = bodies[static_cast<size_t>(s.owner)];
    // A dirty body reads this slot's new pose in its rebuild, and a negative child index means the
    // part is not in the shape yet.
    if (b.dirty || s.child < 0) return;
    // A solid part moved relative to its body (an animated child): move the compound child, or
    // rebuild a body made of that part alone.
    const btTransform rel =
        MakeTransform(b.objectPosition, b.objectRotation).inverse() * MakeTransform(s.world.center, s.world.rotation);
    const btTransform local = b.offset.inverse() * rel;
    // For a body made of this part alone, offset already contains the part's pose, so local is the
    // identity as long as nothing moved.
    const btTransform old = b.compound ? static_cast<btCompoundShape*>(b.shape.get())->getChildTransform(s.child)
                                       : btTransform::getIdentity();
    // Differences of up to 1e-5 m, the root of 1e-10, are taken as rounding, which avoids needless
    // rebuilds. The absolute value is used because q and -q are the same rotation.
    if ((old.getOrigin() - local.getOrigin()).length2() <= 1e-10f &&
        std::fabs(old.getRotation().dot(local.getRotation())) >= 1.0f - 1e-7f)
        return;
    if (b.compound) {
        static_cast<btCompoundShape*>(b.shape.get())->updateChildTransform(s.child, local, true);
        if (b.inWorld) world.updateSingleAabb(b.body.get());  // the step updates dynamic bodies' bounds only
    } else
        b.dirty = true;
}

// Copies the simulated poses and velocities of dynamic bodies to their components, then lets the
// colliders on each body follow. Kinematic bodies are skipped because their transforms lead and
// Bullet follows.
void PhysicsWorld::Impl::WriteBack() {
    for (size_t bi = 0; bi < bodies.size(); ++bi) {
        BodySlot& b = bodies[bi];
        if (!b.rb || !b.inWorld || b.kinematic) continue;
        Rigidbody& rb = *b.rb;
        const btTransform pose = b.body->getWorldTransform() * b.offset.inverse();
        Transform& t = rb.transform();
        b.objectPosition = ToGlm(pose.getOrigin());
        // Normalized so that rounding does not build up over many steps.
        b.objectRotation = glm::normalize(ToGlm(pose.getRotation()));
        t.SetPosition(b.objectPosition);
        t.SetRotation(b.objectRotation);
        // Stamping the pose just written keeps the next sync from taking it for a move made by the
        // game and teleporting the body.
        Restamp(b.chain, t, BodyWatcher(static_cast<int>(bi)));
        rb.velocity = ToGlm(b.body->getLinearVelocity());
        rb.angularVelocity = ToGlm(b.body->getAngularVelocity());
        world.updateSingleAabb(b.body.get());
        auto follow = [this](int ci) {
            ColliderSlot& s = colliders[static_cast<size_t>(ci)];
            const ColliderShape before = s.world;
            s.world = s.collider->WorldShape();
            if (s.world.center != before.center || s.world.rotation != before.rotation) CountChange(s.layer);
            Restamp(s.chain, s.collider->transform(), ci);
            // Only triggers have an object here; solids travel inside the body's shape.
            if (s.object) SetObjectPose(s);
        };
        for (int ci : b.solids) follow(ci);
        for (int ci : b.triggers) follow(ci);
    }
}

// Finds the slot behind a Bullet object: user index 2 tells which table, the user index which
// entry. It reads the stored values, so a changed setting is seen only after a sync.
PhysicsWorld::Impl::ObjectInfo PhysicsWorld::Impl::Info(const btCollisionObject* obj) const {
    ObjectInfo info;
    const size_t index = static_cast<size_t>(obj->getUserIndex());
    if (obj->getUserIndex2() == kColliderObject) {
        const ColliderSlot& s = colliders[index];
        info.owner = s.owner;
        info.layerBits = LayerMask::Bit(s.layer);
        info.excludeBits = s.exclude;
        info.trigger = s.isTrigger;
        // A collider counts as mobile when a body carries it or when it has moved since it was
        // placed.
        info.mobile = s.owner >= 0 || s.moved;
    } else if (obj->getUserIndex2() == kBodyObject) {
        const BodySlot& b = bodies[index];
        info.owner = static_cast<int>(index);
        info.layerBits = b.layerBits;
        info.excludeBits = b.excludeBits;
        info.mobile = true;
        info.dynamic = !b.kinematic;
    }
    return info;
}

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const ObjectInfo ia = impl->Info(static_cast<const btCollisionObject*>(a->m_clientObject));
    const ObjectInfo ib = impl->Info(static_cast<const btCollisionObject*>(b->m_clientObject));
    // Keeps a body from meeting its own triggers, and those triggers from meeting each other.
    if (ia.owner >= 0 && ia.owner == ib.owner) return false;
    if (!Physics::LayerSetsCollide(ia.layerBits, ib.layerBits)) return false;
    // A side whose every layer the other side excludes meets nothing there.
    if ((ib.layerBits & ~ia.excludeBits) == 0 || (ia.layerBits & ~ib.excludeBits) == 0) return false;
    // A trigger pair needs one side that can move; two resting colliders are not paired.
    if (ia.trigger || ib.trigger) return ia.mobile || ib.mobile;
    // Solid contacts need a dynamic side, so kinematic bodies produce none with static colliders
    // or with each other.
    return ia.dynamic || ib.dynamic;
}

}  // namespace engine
