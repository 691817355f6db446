/*
 * Checks the arguments of scene queries, makes the direction a unit vector and passes the query to
 * the current scene's PhysicsWorld. Unusable arguments or no current scene give an empty result.
 * It also keeps the layer collision matrix as one mask of ignored layers per layer, shared by all
 * worlds, with a version number by which a world notices that its pairs need filtering again.
 */
#include "engine/physics/Physics.h"

#include <bit>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Null, after logging the query's name, when there is no current scene; each caller then treats
// the query as having found nothing.
PhysicsWorld* CurrentWorld(const char* query) {
    Scene* scene = Scene::Current();
    if (!scene) {
        spdlog::error("Physics::{}: there is no current scene", query);
        return nullptr;
    }
    return &scene->System<PhysicsWorld>();
}

// Unit direction, or false for a zero / non-finite one.
bool Normalize(const Vector3& direction, Vector3& unit) {
    // The negated comparison rejects NaN as well as tiny lengths, because every ordered comparison
    // with NaN is false.
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    unit = direction / len;
    return true;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < LayerMask::kCount; }

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction q) {
    Vector3 dir;
    // Zero, negative and NaN distances are refused here, while infinity passes.
    if (!(maxDistance > 0.0f) || !Normalize(direction, dir)) return false;
    PhysicsWorld* world = CurrentWorld("Raycast");
    return world && world->Raycast(origin, dir, maxDistance, layerMask, q, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction q) {
    Vector3 dir;
    if (!(maxDistance > 0.0f) || !Normalize(direction, dir)) return false;
    PhysicsWorld* world = CurrentWorld("Raycast");
    return world && world->Raycast(origin, dir, maxDistance, layerMask, q, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    Vector3 dir;
    if (!(maxDistance > 0.0f) || !Normalize(direction, dir)) return hits;
    if (PhysicsWorld* world = CurrentWorld("RaycastAll"))
        world->RaycastAll(origin, dir, maxDistance, layerMask, q, hits);
    return hits;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction q) {
    // The direction is normalized inside Raycast, so the segment's length is passed separately as
    // the limit. Equal end points give length 0 and no hit.
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask, q);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask, QueryTriggerInteraction q) {
    return Raycast(start, end - start, glm::length(end - start), layerMask, q);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction q) {
    Vector3 dir;
    if (!(maxDistance > 0.0f) || !Normalize(direction, dir)) return false;
    // Written this way round so that a NaN radius is refused too.
    if (!(radius >= 0.0f)) {
        spdlog::warn("Physics::SphereCast: radius {} is negative; nothing is cast", radius);
        return false;
    }
    PhysicsWorld* world = CurrentWorld("SphereCast");
    if (!world) return false;
    // A sphere without size is a ray, so the ray query answers it.
    if (radius == 0.0f) return world->Raycast(origin, dir, maxDistance, layerMask, q, &hit);
    return world->SphereCast(origin, radius, dir, maxDistance, layerMask, q, &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(center, radius, out, layerMask, q);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                   uint32_t layerMask, QueryTriggerInteraction q) {
    // Cleared before any check, so a refused call cannot leave the results of an earlier one
    // behind.
    results.clear();
    if (!(radius >= 0.0f)) return 0;
    if (PhysicsWorld* world = CurrentWorld("OverlapSphere"))
        world->OverlapSphere(center, radius, layerMask, q, results);
    return static_cast<int>(results.size());
}

// Both layers' masks are written so that the matrix stays symmetric; LayerSetsCollide reads only
// one side and relies on that. When both layers are the same, a and b refer to one mask, which
// still works.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        spdlog::error("Physics::IgnoreLayerCollision: layers {} and {} must both be in 0..31", layerA, layerB);
        return;
    }
    auto& a = ignoreMasks_[static_cast<size_t>(layerA)];
    auto& b = ignoreMasks_[static_cast<size_t>(layerB)];
    const uint32_t oldA = a, oldB = b;
    if (ignore) {
        a |= LayerMask::Bit(layerB);
        b |= LayerMask::Bit(layerA);
    } else {
        a &= ~LayerMask::Bit(layerB);
        b &= ~LayerMask::Bit(layerA);
    }
    // Repeating a setting leaves the version alone and so costs the worlds no new filtering.
    if (a != oldA || b != oldB) ++matrixVersion_;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A layer number out of range is reported as not ignored.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (ignoreMasks_[static_cast<size_t>(layerA)] & LayerMask::Bit(layerB)) != 0;
}

bool Physics::LayerSetsCollide(uint32_t layersA, uint32_t layersB) {
    // Each round clears the lowest set bit: 0b1010 visits layer 1, then layer 3, then stops. An
    // empty set on either side gives false.
    for (uint32_t bits = layersA; bits; bits &= bits - 1) {
        const int layer = std::countr_zero(bits);
        // One pair of layers that is not ignored is enough.
        if (layersB & ~ignoreMasks_[static_cast<size_t>(layer)]) return true;
    }
    return false;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = CurrentWorld("SyncTransforms")) world->SyncTransforms();
}

}  // namespace engine
