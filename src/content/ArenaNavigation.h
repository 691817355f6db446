#pragma once
// Checks an arena the way a match walks it: builds its navmesh as the level load does (the arena's
// static boxes under a NavMeshSurface of the default settings) and requires every spawn to stand
// on that mesh and to be reachable over it from the seeker's start, so that no character waits
// off the mesh and no hider or seeker is walled in (a level that could never be won).
//
// Spawns: the seeker's start (seekerPosition, where the player's bodies stand), grendlaPosition
// (the computer seeker's start when the player hides) and HiderPositions; on the boss arena also
// bossHiderLevelObjectives (entry 4 is the boss's start) and bossSeekerLevelObjective; on the bonus
// arena playerStart, which only has to stand on the mesh.
#include <string>
#include <utility>
#include <vector>

#include "content/ArenaData.h"

namespace hideseek::content {

class ArenaNavigation {
public:
    // Farthest a spawn may stand from the mesh, horizontally.
    static constexpr float kOnMeshDistance = 0.2f;

    // One "<file>: <field path>: expected ..." line per spawn that fails; `file` names the arena
    // file in them. The arena must have loaded (its fields checked).
    static std::vector<std::string> Problems(const ArenaData& arena, const std::string& file);
    // Problems of each of these arenas (with its file), in their order: every arena's level is
    // built once, their navmeshes together on worker threads (kept for the level loads of the run,
    // engine::NavMeshCache), then each is checked.
    static std::vector<std::vector<std::string>> ProblemsOfAll(
        const std::vector<std::pair<const ArenaData*, std::string>>& arenas);
};

}  // namespace hideseek::content
