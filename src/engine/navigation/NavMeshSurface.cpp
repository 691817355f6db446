/*
 * Gathers the level's boxes as build sources, gets their tile from NavMeshCache and loads it into
 * the scene's NavigationSystem. The surface passes itself as owner with each load, and Unload
 * ignores a caller that is not the current owner, so a surface cannot remove a mesh another one
 * loaded. The tile outlives disabling, which lets OnEnable load it again without a build.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

struct Footprint {
    float minX, maxX, minZ, maxZ, bottom, top;
    float Area() const { return (maxX - minX) * (maxZ - minZ); }
    bool Overlaps(const Footprint& o) const {
        // Strict comparisons: boxes that only share an edge, such as two floor slabs side by side,
        // do not overlap.
        return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ;
    }
};

// World-axis bounds of the box's eight corners, so a turned box counts larger than it is: a 1 x 1
// box turned 45 degrees about y measures about 1.41 x 1.41, area 2.
Footprint FootprintOf(const NavMeshBuildSource& s) {
    Footprint f{Mathf::Infinity, -Mathf::Infinity, Mathf::Infinity, -Mathf::Infinity, Mathf::Infinity, -Mathf::Infinity};
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side on one axis: i = 5 gives (0.5, -0.5, 0.5).
        const glm::vec3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        const glm::vec3 p(s.transform * glm::vec4(local * s.size, 1.0f));
        f.minX = std::min(f.minX, p.x);
        f.maxX = std::max(f.maxX, p.x);
        f.minZ = std::min(f.minZ, p.z);
        f.maxZ = std::max(f.maxZ, p.z);
        f.bottom = std::min(f.bottom, p.y);
        f.top = std::max(f.top, p.y);
    }
    return f;
}

}  // namespace

// data_ is left out on purpose, so a copy's OnEnable finds no data and loads nothing. A new
// setting has to be added to this list by hand.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Component(other),
      collectObjects(other.collectObjects),
      layerMask(other.layerMask),
      notWalkableLayers(other.notWalkableLayers),
      obstaclesByHeight(other.obstaclesByHeight),
      settings(other.settings) {}

std::vector<NavMeshBuildSource> NavMeshSurface::CollectSources() const {
    const std::vector<BoxCollider*> boxes = collectObjects == CollectObjects::All
                                                ? scene().FindObjectsOfType<BoxCollider>()
                                                : GetComponentsInChildren<BoxCollider>();
    std::vector<NavMeshBuildSource> sources;
    std::vector<Footprint> footprints;
    for (const BoxCollider* box : boxes) {
        const GameObject& go = box->gameObject();
        if (!box->enabled() || box->isTrigger() || !go.activeInHierarchy()) continue;
        if (!(layerMask & LayerMask::Bit(go.layer()))) continue;
        if (const Rigidbody* body = box->attachedRigidbody(); body && !body->isKinematic) continue;
        const ColliderShape shape = box->WorldShape();
        NavMeshBuildSource source;
        source.transform = glm::translate(glm::mat4(1.0f), shape.center) * glm::mat4_cast(shape.rotation);
        source.size = shape.halfExtents * 2.0f;
        source.walkable = !(notWalkableLayers & LayerMask::Bit(go.layer()));
        sources.push_back(source);
        // Same index as in sources; the height pass below relies on it.
        footprints.push_back(FootprintOf(source));
    }
    if (!obstaclesByHeight) return sources;
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i].walkable) continue;
        for (size_t j = 0; j < sources.size(); ++j) {
            if (i == j || !footprints[i].Overlaps(footprints[j])) continue;
            // With agentClimb 0.4, a 1 x 1 crate with its top at 1 over a 20 x 20 floor at 0
            // becomes an obstacle: 400 > 1 and 0 < 0.6. Only footprints are compared, not walkable
            // flags, so the order of the boxes does not matter.
            if (footprints[j].Area() > footprints[i].Area() &&
                footprints[j].top < footprints[i].top - settings.agentClimb) {
                sources[i].walkable = false;
                break;
            }
        }
    }
    return sources;
}

bool NavMeshSurface::BuildNavMesh() {
    const std::vector<NavMeshBuildSource> sources = CollectSources();
    NavMeshCache::Tile built = NavMeshCache::Build(sources, settings);
    NavigationSystem& nav = scene().System<NavigationSystem>();
    if (built->empty()) {
        spdlog::warn("NavMeshSurface on '{}': no navmesh from {} boxes", gameObject().name, sources.size());
        data_.reset();
        nav.Unload(this);
        return false;
    }
    data_ = std::move(built);
    // Load copies the bytes, so the shared tile stays unchanged. A disabled surface keeps its tile
    // for OnEnable.
    if (isActiveAndEnabled()) nav.Load(*data_, this);
    return true;
}

void NavMeshSurface::RemoveData() {
    data_.reset();
    if (NavigationSystem* nav = scene().FindSystem<NavigationSystem>()) nav->Unload(this);
}

void NavMeshSurface::OnEnable() {
    if (!hasData()) return;
    NavigationSystem& nav = scene().System<NavigationSystem>();
    // Loading again would needlessly rebuild the crowd and place every agent anew.
    if (nav.owner() != this) nav.Load(*data_, this);
}

void NavMeshSurface::OnDisable() {
    if (NavigationSystem* nav = scene().FindSystem<NavigationSystem>()) nav->Unload(this);
}

}  // namespace engine
