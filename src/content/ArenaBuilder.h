#pragma once
// Turns an ArenaData into scene objects: the level template a match instantiates.
//
//   "Arena <name>"
//     Floor                       static BoxCollider, layer Ground, top face at y = 0
//     Walls/Wall <i>              static BoxColliders, layer Wall
//     Obstacles/Obstacle <i>      static BoxColliders, layer Wall
//     Points/...                  empty markers placed and turned as the file says:
//       SeekerPosition, GrendlaPosition, HiderPositions/<i>, Arrow, PowerUpSlots/<i>, Throwables/<i>, Key,
//       Portals/<i>/A and B, Coins/<i>, BossHiderLevelObjectives/<i>, BossSeekerLevelObjective,
//       PlayerStart — each only when the arena has it.
// Markers carry no components: the match code puts its pickups and characters on them
// (root.transform().Find("Points/HiderPositions/2")). Boxes get a MeshRenderer in the arena's
// theme colours for the window.
#include "content/ArenaData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace hideseek::content {

class ArenaBuilder {
public:
    // Builds under parent (the scene root when null). The colliders register at once, so physics
    // queries and NavMeshSurface::BuildNavMesh see the arena straight away.
    static engine::GameObject* Build(engine::Scene& scene, const ArenaData& arena, engine::Transform* parent = nullptr);
};

}  // namespace hideseek::content
