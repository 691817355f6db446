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

Collider::Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center), excludeLayers(other.excludeLayers) {}

Collider::~Collider() { Leave(); }

Rigidbody* Collider::attachedRigidbody() const {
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
    s.center = t.TransformPoint(center);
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
