#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class Scene;

// The scene's Bullet world (scene.System<PhysicsWorld>(), made by the first collider or body).
//
// Each fixed step: bring Bullet up to date with the components and transforms (only what
// changed: new or removed colliders, moved static colliders and kinematic bodies, a layer or
// trigger flag switched, a size changed), run one Bullet step of exactly dt, write the dynamic
// bodies' poses and velocities back, then deliver trigger exits, trigger enters and collision
// enters, each group in the order of the pairs' collider creation ids (the lower id's side
// first). A callback goes to every component of the collider's object, enabled or not as in the
// original engine, and, when the collider belongs to a Rigidbody on another object, to every
// component of that object too; never to an inactive object or to a component whose destruction
// is pending (so a closing scene is quiet). Callbacks may destroy, deactivate or create objects:
// events are collected first and each is checked again just before it is delivered.
//
// Which pairs produce events:
// - trigger events: at least one of the two is a trigger, and at least one of the two is
//   mobile: it belongs to a Rigidbody (dynamic or kinematic) or it is a collider without a
//   body whose transform has moved since the world first saw it (at the step or query after it
//   was enabled; placing it before then does not count). So a kinematic body moved
//   across a static trigger box fires enter and exit, and so does a trigger box (with or
//   without a body) moved over a static wall; two colliders that never moved and have no body
//   never do. Enter fires once per pair while the shapes overlap (within 1 mm); exit fires once
//   when the overlap ends, when a trigger becomes solid or the layers stop colliding (at the next
//   step), and when either collider is disabled or destroyed or its object deactivated (at once,
//   since the collider may be gone by the next step; the leaving side's object hears it only if
//   it stays active).
// - collision enter: two solid colliders of which at least one belongs to a dynamic body, once
//   per touching pair (within 1 cm; the pair keeps touching up to 2 cm, so a resting box does not
//   fire again).
// - never between colliders of the same body, nor between layers the collision matrix ignores.
//   Each collider counts with its own object's layer; for the contact response of a body made
//   of several solid colliders on different layers, Bullet sees the union of their layers.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    // Brings Bullet up to date with every collider and body as they are now. Steps do this in
    // full, and so does this call. Poses: the world watches every transform of its colliders' and
    // bodies' chains (Transform::Watch), and a query compares only those the scene listed as
    // moved since the last sync. Other fields: queries re-read them for bodies, their colliders
    // and colliders that have moved before; the others (walls and floors at rest) are synced
    // when their setters (or GameObject::SetLayer) report a change.
    void SyncTransforms();

    // A count that grows whenever something a query of the layers in `layerMask` could meet
    // changes: a collider of one of those layers added, removed (disabled, deactivated,
    // destroyed), moved, resized, re-centred, made a trigger or solid, given other exclude
    // layers, or moved to or from one of those layers. Between two calls with the same mask an
    // equal count means that everything on those layers is where and what it was, so a caller
    // may keep what it built from them (a vision cone's candidate walls). The call first brings
    // those layers up to date as a query of them would. The numbers themselves mean nothing and
    // differ between masks; a count of a world that was made afresh may repeat an old one (so
    // keep serial() with it).
    uint64_t LayerChanges(uint32_t layerMask);
    // A number no other world of the run has had, even one made where this one stood.
    uint64_t serial() const { return serial_; }

    // See Physics:: for the meaning; `direction` must be unit length here, `hit` may be null.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction q, RaycastHit* hit);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                    QueryTriggerInteraction q, std::vector<RaycastHit>& out);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    uint32_t layerMask, QueryTriggerInteraction q, RaycastHit* hit);
    void OverlapSphere(const Vector3& center, float radius, uint32_t layerMask, QueryTriggerInteraction q,
                       std::vector<Collider*>& out);

    struct Impl;

private:
    static uint64_t NextSerial();
    const uint64_t serial_ = NextSerial();
    friend class Collider;
    friend class Rigidbody;
    // One of the collider's settings changed: its slot is synced at the next sync.
    void Changed(Collider& c);
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
