/*
 * Static navmesh queries, each passed on to the NavigationSystem of the scene that is current at
 * the moment of the call; nothing is kept between calls, so a scene change needs no reset here.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Scene.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

NavigationSystem* NavMesh::Current() {
    Scene* scene = Scene::Current();
    return scene ? scene->FindSystem<NavigationSystem>() : nullptr;
}

uint64_t NavMesh::Generation() {
    const NavigationSystem* nav = Current();
    return nav ? nav->meshGeneration() : 0;
}

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    // Cleared before the lookup, so a hit reused from an earlier query holds nothing stale when
    // there is no system.
    hit = NavMeshHit{};
    NavigationSystem* nav = Current();
    return nav && nav->SamplePosition(point, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    NavigationSystem* nav = Current();
    return nav && nav->CalculatePath(source, target, areaMask, path);
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    NavigationSystem* nav = Current();
    return nav && nav->Raycast(source, target, hit, areaMask);
}

}  // namespace engine
