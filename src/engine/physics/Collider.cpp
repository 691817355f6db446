/*
 * Ties a collider to its scene's PhysicsWorld and builds its world-space shape. Enabling adds it
 * to the world; disabling or destroying it takes it out, and Changed() passes edits on only while
 * world_ is set. Bounds and closest-point queries rebuild the shape from the current transform on
 * each call.
 */
#include "engine/physics/Collider.h"

#include <atomic>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

uint64_t Collider::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// world_ is not copied, since membership belongs to the original.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), center_(other.center_), excludeLayers_(other.excludeLayers_) {}

void Collider::SetTrigger(bool value) { Change(isTrigger_, value); }
void Collider::SetCenter(const Vector3& value) { Change(center_, value); }
void Collider::SetExcludeLayers(uint32_t bits) { Change(excludeLayers_, bits); }

void Collider::Changed() {
    if (world_) world_->Changed(*this);
}

Collider::~Collider() { Leave(); }

Rigidbody* Collider::attachedRigidbody() const {
    // The nearest Rigidbody, starting at this object, decides: if it is inactive the result is
    // null, even with an active one further up.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) return rb->isActiveAndEnabled() ? rb : nullptr;
    return nullptr;
}

Bounds Collider::bounds() const { return WorldShape().bounds(); }

Vector3 Collider::ClosestPoint(const Vector3& worldPoint) const { return WorldShape().ClosestPoint(worldPoint); }

ColliderShape Collider::BaseShape(Vector3& absScale) const {
    const Transform& t = transform();
    absScale = glm::abs(t.lossyScale());
    ColliderShape s;
    s.center = t.TransformPoint(center_);
    s.rotation = t.rotation();
    return s;
}

void Collider::OnEnable() {
    if (!world_) scene().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() { Leave(); }

void Collider::OnDestroy() { Leave(); }

void Collider::Leave() {
    if (world_) world_->Remove(*this);
}

}  // namespace engine
