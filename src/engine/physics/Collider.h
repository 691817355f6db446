#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

// Base of the collision shapes. The shape follows its object's world pose and lossyScale;
// center() is an offset in the object's local space (scaled with it). While it is active and
// enabled the collider belongs to its scene's PhysicsWorld. The settings change only through the
// setters here and in the subclasses (and GameObject::SetLayer for the layer): each one that
// changes a value tells the world, which brings that collider up to date at its next sync; the
// world follows the transform by itself. A collider out of the world (disabled, on an inactive
// object, or not yet enabled) is read afresh when it is placed. Bullet objects live in the world,
// never in the component, so a copy made by Instantiate starts with none and the same settings.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool value);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value);
    // Layer bits (LayerMask::Bit) of the colliders this one never meets: no contact, no trigger or
    // collision callbacks, on top of the layers' collision matrix. Queries are not affected.
    uint32_t excludeLayers() const { return excludeLayers_; }
    void SetExcludeLayers(uint32_t bits);

    // The Rigidbody on this object or the nearest parent that has one; null when that one is
    // disabled or there is none (a static collider).
    Rigidbody* attachedRigidbody() const;
    // World-space AABB of the shape as the transform is now.
    Bounds bounds() const;
    // Closest point of the shape to a world point; the point itself when it lies inside.
    Vector3 ClosestPoint(const Vector3& worldPoint) const;
    // The shape in world space as the transform is now.
    virtual ColliderShape WorldShape() const = 0;

    // Increases with every collider made (copies included). Callbacks and OverlapSphere results
    // come in this order.
    uint64_t creationId() const { return creationId_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The object's pose with center() applied, for the subclasses' WorldShape.
    ColliderShape BaseShape(Vector3& absScale) const;
    // The subclass's dimensions; the world rebuilds the shape when they change.
    virtual Vector4 ShapeParams() const = 0;
    // Stores `value` in `field`; when its bits changed, the world that holds this collider is told.
    template <class T>
    void Change(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        Changed();
    }
    // Tells the world that holds this collider (if any) that one of its settings changed.
    void Changed();

private:
    friend class PhysicsWorld;
    void LayerChanged() override { Changed(); }
    void Leave();

    bool isTrigger_ = false;
    Vector3 center_{0.0f};
    uint32_t excludeLayers_ = 0;
    uint64_t creationId_ = NextId();
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    static uint64_t NextId();
};

}  // namespace engine
