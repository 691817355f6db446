/*
 * Checks that characters can stand and walk where an arena places them. ProblemsOfAll builds every
 * arena into a private scene and gathers the navmesh inputs, then goes through the arenas one by
 * one: it builds the mesh, tests each spawn against it and looks for a path from the first spawn.
 * Building and testing must stay paired, since the queries answer for the mesh currently held. The
 * result has one list of messages per arena, in input order.
 */
#include "content/ArenaNavigation.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "content/ArenaBuilder.h"
#include "content/JsonReader.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

namespace hideseek::content {

namespace {

struct Spawn {
    std::string path;  // field path of the point
    engine::Vector3 at;
};

std::vector<Spawn> Spawns(const ArenaData& arena) {
    std::vector<Spawn> out;
    // A bonus arena has a single spawn, so it gets the on-mesh test but no path test.
    if (arena.kind == ArenaKind::bonus) {
        out.push_back({"playerStart.position", arena.playerStart.position});
        return out;
    }
    // The first entry is the start the others are reached from.
    if (arena.kind == ArenaKind::boss && arena.bossHiderLevelObjectives.size() > 4)
        out.push_back({"bossHiderLevelObjectives[4].position", arena.bossHiderLevelObjectives[4].position});
    out.push_back({"seekerPosition.position", arena.seekerPosition.position});
    out.push_back({"grendlaPosition.position", arena.grendlaPosition.position});
    for (std::size_t i = 0; i < arena.HiderPositions.size(); ++i)
        out.push_back({"HiderPositions[" + std::to_string(i) + "].position", arena.HiderPositions[i].position});
    // Entry 4 is left out of this loop because it already went in first as the start.
    if (arena.kind == ArenaKind::boss) {
        for (std::size_t i = 0; i < arena.bossHiderLevelObjectives.size(); ++i)
            if (i != 4)
                out.push_back({"bossHiderLevelObjectives[" + std::to_string(i) + "].position",
                               arena.bossHiderLevelObjectives[i].position});
        out.push_back({"bossSeekerLevelObjective.position", arena.bossSeekerLevelObjective.position});
    }
    return out;
}

// Height is left out, so a mesh surface slightly above or below the point does not count as
// distance.
float Horizontal(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::string Metres(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// The arena's boxes under a level root that carries the surface, as a level load has them.
engine::NavMeshSurface* CheckLevel(engine::Scene& scene, const ArenaData& arena) {
    engine::GameObject* level = scene.CreateGameObject("Level");
    auto* surface = level->AddComponent<engine::NavMeshSurface>();
    // All levels share one scene and lie around the same origin; collecting beyond the children
    // would mix the boxes of different arenas.
    surface->collectObjects = engine::CollectObjects::Children;
    ArenaBuilder::Build(scene, arena, &level->transform());
    return surface;
}

}  // namespace

std::vector<std::string> ArenaNavigation::Problems(const ArenaData& arena, const std::string& file) {
    // One arena in gives exactly one list out, so front() has an element.
    return ProblemsOfAll({{&arena, file}}).front();
}

std::vector<std::vector<std::string>> ArenaNavigation::ProblemsOfAll(
    const std::vector<std::pair<const ArenaData*, std::string>>& arenas) {
    // A scene of its own, so nothing of the caller's current scene is touched. Each arena's level
    // root collects its own boxes only, and the scene's navigation holds one arena's mesh at a time.
    engine::Scene* const previous = engine::Scene::Current();
    std::vector<std::vector<std::string>> all;
    {
        engine::Scene scene("navigation check");
        engine::Scene::SetCurrent(&scene);
        // These pointers lead to components of the local scene, so they must not outlive this
        // block.
        std::vector<engine::NavMeshSurface*> surfaces;
        std::vector<std::vector<engine::NavMeshBuildSource>> inputs;
        engine::NavMeshBuildSettings settings;
        for (const auto& entry : arenas) {
            surfaces.push_back(CheckLevel(scene, *entry.first));
            inputs.push_back(surfaces.back()->CollectSources());
            // The last surface's settings serve for all, which holds because CheckLevel sets up
            // every surface alike.
            settings = surfaces.back()->settings;
        }
        engine::NavMeshCache::BuildAll(inputs, settings);

        for (size_t a = 0; a < arenas.size(); ++a) {
            const ArenaData& arena = *arenas[a].first;
            const std::string& file = arenas[a].second;
            // Added before any early continue, so an arena without problems, or without a mesh,
            // still has its list at index a.
            std::vector<std::string>& problems = all.emplace_back();
            const std::vector<Spawn> spawns = Spawns(arena);
            if (!surfaces[a]->BuildNavMesh()) {
                problems.push_back(FieldError(file, "", "an arena with walkable floor (no navmesh could be built)"));
                continue;
            }
            auto& nav = scene.System<engine::NavigationSystem>();
            const Spawn& start = spawns.front();
            bool startOnMesh = true;
            for (const Spawn& s : spawns) {
                engine::NavMeshHit hit;
                const bool near =
                    nav.SamplePosition(s.at, hit, 1.0f, -1) && Horizontal(hit.position, s.at) <= kOnMeshDistance;
                // Two ways to fail: walkable floor lies within the 1 m search but too far
                // sideways, or there is none in reach. hit.hit tells them apart for the message.
                if (!near) {
                    problems.push_back(FieldError(
                        file, s.path,
                        "a point on the navmesh (" +
                            (hit.hit ? "the nearest walkable floor is " + Metres(Horizontal(hit.position, s.at)) + " m away"
                                     : std::string("no walkable floor within 1 m")) +
                            ")"));
                    // The start is recognised by its address, which works because the loop takes
                    // the spawns by reference. If it is off the mesh, every path from it would
                    // fail for that one reason, so the path tests are dropped while the on-mesh
                    // tests go on.
                    if (&s == &start) startOnMesh = false;
                    continue;
                }
                if (&s == &start || !startOnMesh) continue;
                engine::NavMeshPath path;
                // A path that ends short of the target counts as unreachable too. The message cuts
                // the suffix from the start's name, so "seekerPosition.position" appears as
                // "seekerPosition".
                if (!nav.CalculatePath(start.at, s.at, -1, path) || path.status != engine::NavMeshPathStatus::PathComplete)
                    problems.push_back(FieldError(file, s.path,
                                                  "a point reachable over the navmesh from " +
                                                      start.path.substr(0, start.path.rfind(".position")) + " (walled in)"));
            }
        }
    }
    // Done after the block, when the private scene is already destroyed.
    engine::Scene::SetCurrent(previous);
    return all;
}

}  // namespace hideseek::content
