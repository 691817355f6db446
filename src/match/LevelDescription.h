#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

// One normal level: its arena template and where everyone starts.
struct LevelDescription {
    engine::Ref<engine::GameObject> level;  // arena template, instantiated under levelParent
    // The most hiders that may still be free at time-out for a player-seeker to win.
    int levelThreshold = 1;
    engine::Ref<engine::GameObject> seekerPosition;               // where the player's bodies stand
    // Where grendla_npc stands, and so where the computer seeker starts when the player hides.
    engine::Ref<engine::GameObject> grendlaPosition;
    std::vector<engine::Ref<engine::GameObject>> HiderPositions;  // entry i places computer hider i
    engine::Ref<engine::GameObject> arrow;                        // where the selection arrow stands
    float matchClock = 60.0f;  // seconds on the match clock at the start of a match here
    bool hardMode = false;     // the computer seeker chases the player's hider itself here
};

}  // namespace hideseek
