#pragma once
// The state behind PhysicsWorld, shared by its source files; nothing outside this folder
// includes it, so Bullet stays out of the public headers.
#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Transform;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// One level of a transform chain as it was last seen: the world compares these instead of
// recomputing world poses, so an unchanged object costs a few compares per query.
struct PoseStamp {
    const Transform* transform = nullptr;
    const Transform* parent = nullptr;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
};

enum class StampChange { Same, Moved, Reparented };

// Bullet's world, whose step recomputes the bounds of the dynamic bodies only: the world's syncs
// keep every other object's bounds current whenever it moves (a static collider, a kinematic body,
// a trigger), and write back each dynamic body's after the step, but a dynamic body's bounds at the
// step also cover where it is predicted to go.
//
// Before a step Bullet derives each kinematic body's velocities from its last two poses. Bullet
// looks for them among all its objects (walls included); only the bodies are looked at here, and
// a body whose poses, velocities and step length are still bit for bit what its last save at rest
// read and wrote is left alone, since saving again would write the same bits.
struct SteppedWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isStaticOrKinematicObject() && body->isActive()) updateSingleAabb(body);
        }
    }
    void saveKinematicState(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
            const size_t slot = static_cast<size_t>(body->getUserIndex());
            if (slot >= restingSaves.size()) restingSaves.resize(slot + 1);
            RestingSave& last = restingSaves[slot];
            const bool atRest = Same(body->getInterpolationWorldTransform(), body->getWorldTransform());
            if (atRest && last.valid && Same(last.pose, body->getWorldTransform()) && Same(last.dt, dt) &&
                Same(last.linear, body->getLinearVelocity()) && Same(last.angular, body->getAngularVelocity()) &&
                Same(last.linear, body->getInterpolationLinearVelocity()) &&
                Same(last.angular, body->getInterpolationAngularVelocity()))
                continue;
            body->saveKinematicState(dt);
            last.valid = atRest;
            if (!atRest) continue;
            last.pose = body->getWorldTransform();
            last.dt = dt;
            last.linear = body->getLinearVelocity();
            last.angular = body->getAngularVelocity();
        }
    }

private:
    // A kinematic body's last save that read equal poses: the pose, step and velocities it left.
    struct RestingSave {
        btTransform pose;
        btScalar dt = 0;
        btVector3 linear, angular;
        bool valid = false;
    };
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    std::vector<RestingSave> restingSaves;  // by body slot (the body's user index)
};

struct PhysicsWorld::Impl {
    // Stored in btCollisionObject::getUserIndex2(); getUserIndex() holds the slot.
    static constexpr int kColliderObject = 1;
    static constexpr int kBodyObject = 2;

    struct ColliderSlot {
        Collider* collider = nullptr;  // null: a free slot
        uint64_t id = 0;
        int owner = -1;       // body slot while attached to a Rigidbody
        int child = -1;       // index in the owner's compound while a solid part of it
        bool placed = false;  // in Bullet (own object or compound child)
        bool moved = false;   // a collider without a body that its transform has moved
        bool refilter = false;
        bool changed = false;  // in `changed`: the collider's setters reported a change
        bool stale = false;    // a mobile one whose setters reported a change it has not read yet
        std::unique_ptr<btCollisionObject> object;  // own object: static colliders and every trigger
        std::unique_ptr<btCollisionShape> shape;
        ColliderShape world;
        std::vector<PoseStamp> chain;
        Vector3 center{0.0f};
        Vector4 params{0.0f};
        int layer = 0;
        uint32_t exclude = 0;  // Collider::excludeLayers() as last seen
        bool isTrigger = false;
    };

    struct BodySlot {
        Rigidbody* rb = nullptr;  // null: a free slot
        uint64_t id = 0;
        std::unique_ptr<btRigidBody> body;
        // The body's shape: a lone solid's own shape (Bullet's CCD needs a convex one), else a
        // compound of the solids owned here, or an empty shape.
        btCollisionShape* activeShape = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        bool compound = false;
        std::vector<int> solids;    // collider slots, compound child order (by creation id)
        std::vector<int> triggers;  // attached trigger collider slots
        std::vector<PoseStamp> chain;
        Vector3 objectPosition{0.0f};
        Quaternion objectRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The body's frame (centre of mass) in the object's frame: body pose = object pose * offset.
        btTransform offset = btTransform::getIdentity();
        bool inWorld = false;
        bool dirty = true;  // compound (and Bullet registration) needs rebuilding
        bool refilter = false;
        bool layersChanged = false;
        bool movedThisSync = true;
        bool deferredThisSync = false;  // moved, but left for a sync that can see it
        uint32_t layerBits = 0;
        uint32_t excludeBits = 0;  // the layers every solid of the body excludes
        // Settings as last applied to Bullet.
        bool kinematic = false;
        float mass = -1.0f, drag = -1.0f, angularDrag = -1.0f, dampingDt = -1.0f;
        uint32_t locks = 0xffffffffu;
        CollisionDetectionMode ccd = CollisionDetectionMode::Discrete;
        Vector3 velocityBefore{0.0f};
    };

    struct PairKey {
        uint64_t lo = 0, hi = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    struct PairEntry {
        bool trigger = false;
        bool announced = false;  // enter delivered; only then does an exit follow
        uint32_t generation = 0;
    };

    enum class EventKind { TriggerExit, TriggerEnter, CollisionEnter };
    struct Event {
        EventKind kind = EventKind::TriggerEnter;
        PairKey key;
        uint32_t generation = 0;
        Ref<Collider> lo, hi;
        std::vector<ContactPoint> contacts;  // seen from lo
        Vector3 relativeVelocity{0.0f};      // seen from lo
    };

    struct RawContact {
        PairKey key;
        int lo = -1, hi = -1;  // collider slots
        float distance = 0.0f;
        Vector3 point{0.0f};
        Vector3 normalTowardsLo{0.0f};
    };

    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };
    struct ObjectInfo {
        int owner = -1;
        uint32_t layerBits = 0;
        uint32_t excludeBits = 0;
        bool trigger = false;
        bool mobile = false;
        bool dynamic = false;
    };

    explicit Impl(PhysicsWorld& self, Scene& scene);
    ~Impl();

    // Registration (PhysicsWorld.cpp)
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    // A collider's setter changed one of its settings (or its object's layer).
    void MarkChanged(const Collider& c);
    // Something a query of that layer could see changed (see PhysicsWorld::LayerChanges).
    void CountChange(int layer);

    // What a query can hit: the colliders whose layer is in `layers` (triggers only if `triggers`).
    struct Reach {
        uint32_t layers = LayerMask::kEverything;
        bool triggers = true;
        bool Everything() const { return layers == LayerMask::kEverything && triggers; }
    };

    // Keeping Bullet in step with the components (PhysicsWorld.cpp). A query's sync brings up to
    // date only what it can hit (`reach`); what else moved waits, woken, for a sync that can see it
    // or for the next step, which takes everything.
    void Sync(bool forStep, float dt, Reach reach);
    // Whether a query of that reach may hit the collider, going by its layer and trigger flag both
    // as last synced and as they are now (one of the two is what the sync would leave).
    bool Within(const ColliderSlot& s, const Reach& reach) const;
    bool Within(const BodySlot& b, const Reach& reach) const;
    void PlacePending();
    void MarkRefilter(ColliderSlot& s);
    void RebuildMobile();
    // The layers that every one of these collider slots excludes (none for no slot).
    uint32_t ExcludedByAll(const std::vector<int>& solids) const;
    // poseMayHaveChanged: compare its transforms with the stamps (a MovePosition or MoveRotation
    // applied here is compared whatever the flag).
    void SyncBody(int bi, bool forStep, float dt, bool poseMayHaveChanged);
    // poseMayHaveChanged: compare its transforms with the stamps (else only its other fields).
    void SyncCollider(int ci, bool poseMayHaveChanged);
    void CreateBody(int bi);
    void RebuildBody(int bi);
    void ApplyBodySettings(BodySlot& b, float dt);
    void Place(int ci);
    void Unplace(int ci);
    int ResolveOwner(int ci) const;
    void BuildShape(ColliderSlot& s);
    void SetObjectPose(ColliderSlot& s);
    void AddToBullet(btCollisionObject* obj);
    void RemoveFromBullet(btCollisionObject* obj);
    void WriteBack();
    ObjectInfo Info(const btCollisionObject* obj) const;
    static StampChange CompareStamp(const std::vector<PoseStamp>& chain, const Transform& t);
    static void TakeStamp(std::vector<PoseStamp>& chain, const Transform& t);
    // TakeStamp for a slot (collider slot ci as ci, body slot bi as BodyWatcher(bi)), watching
    // each transform of its chain; a changed chain leaves the old transforms' watcher lists.
    void Restamp(std::vector<PoseStamp>& chain, const Transform& t, int watcher);
    void Unwatch(const std::vector<PoseStamp>& chain, int watcher);
    static int BodyWatcher(int bi) { return -1 - bi; }
    // The transforms the scene lists as moved since the last sync wake the slots watching them.
    void TakeMoved();

    // Contacts and callbacks (PhysicsWorld_Contacts.cpp)
    void CollectEvents(std::vector<Event>& out);
    void Deliver(std::vector<Event>& events);
    void EndPairsOf(uint64_t id, std::vector<Event>& out);
    int ResolveCollider(const btCollisionObject* obj, int index) const;
    Vector3 BodyVelocity(int ci) const;

    // Queries (PhysicsWorld_Queries.cpp)
    template <class F>
    void ForEachCollider(const btCollisionObject* obj, F&& f) const;
    bool Accepts(const ColliderSlot& s, uint32_t layerMask, bool hitTriggers) const;
    void FillHit(int ci, const Vector3& point, const Vector3& normal, float distance, RaycastHit& hit) const;
    float RayLength(const Vector3& origin, const Vector3& dir, float maxDistance, float radius) const;

    PhysicsWorld& self;
    Scene& scene;
    // Bullet's default pools (4096 manifolds and algorithms, cleared at construction) are a large
    // part of a scene's start; an arena's few dozen bodies need far fewer, and a full pool falls
    // back to the heap.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    // The algorithm makers for sphere-box pairs (PhysicsWorld.cpp), registered with the dispatcher.
    struct TriggerSphereBox;
    std::unique_ptr<TriggerSphereBox> sphereBox, boxSphere;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<ColliderSlot> colliders;
    std::vector<int> freeColliders;
    std::vector<int> pendingPlace;
    std::vector<BodySlot> bodies;
    std::vector<int> freeBodies;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // freed once no compound holds them
    bool ownersDirty = false;
    bool bodiesAdded = false;  // a body slot waits for its Bullet body
    bool refilterPending = false;
    // Colliders of bodies and those that have moved. Every slot, mobile or resting, is synced only
    // when its setters reported a change, a transform of its chain moved (the scene's list wakes
    // it), or, on a body, when the body moved; a mobile one waits for a sync whose reach holds it,
    // a resting one whose settings changed is synced at once. Poses are compared only for the
    // woken slots and those riding on a body that moved.
    std::vector<int> mobile;
    std::vector<int> changed;  // collider slots, possibly repeated; the slot's `changed` tells
    // Every transform of a stamped chain, with the slots whose chains hold it.
    std::unordered_map<const Transform*, std::vector<int>> watchers;
    std::vector<Transform*> moved;  // reused by TakeMoved
    std::vector<int> woken;
    std::vector<uint8_t> wake;      // by collider slot: in `woken`
    std::vector<uint8_t> bodyWake;  // by body slot
    bool mobileDirty = true;
    std::array<uint64_t, LayerMask::kCount> layerChanges{};  // by layer number
    uint32_t matrixVersion = 0;
    float lastDt = 0.02f;

    std::map<PairKey, PairEntry> pairs;
    uint32_t nextGeneration = 1;
    std::vector<RawContact> rawContacts;  // reused between steps
    std::vector<Event> stepEvents;        // reused between steps
};

template <class F>
void PhysicsWorld::Impl::ForEachCollider(const btCollisionObject* obj, F&& f) const {
    const int index = obj->getUserIndex();
    if (obj->getUserIndex2() == kColliderObject) {
        f(index);
    } else if (obj->getUserIndex2() == kBodyObject) {
        for (int ci : bodies[static_cast<size_t>(index)].solids) f(ci);
    }
}

}  // namespace engine
