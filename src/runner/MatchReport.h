#pragma once
// What one played match leaves behind, as the headless runner prints it.
#include <string>
#include <vector>

namespace hideseek::runner {

struct MatchReport {
    int match = 0;            // 1-based
    int level = 0;            // saved level index when the match began
    std::string mode;         // "hider", "seeker" or "bonus"
    bool boss = false;
    std::string outcome;      // "complete" or "fail"
    double seconds = 0.0;     // game seconds from the start of play to the game over
    int caught = 0;           // hiders caught by a seeker (caughtByCone + caughtByRadar)
    int caughtByCone = 0;     // of those, found by the seeker's vision cone
    int caughtByRadar = 0;    // and by its radar ring
    int freed = 0;
    int coins = 0;
    int keys = 0;
    std::vector<std::string> powerups;  // power-ups started for the player, in order
    int throws = 0;   // throwables thrown by the player
    int hits = 0;     // of those, the ones that hit
    int tickets = 0;  // loot tickets taken
    int character = 0;        // the character the player's body wore
    // Design events in order, from the end of the previous match's result action to this match's
    // (its next-level or restart press included): each event is in exactly one match's report.
    std::vector<std::string> events;

    // One line of JSON, fields in a fixed order so equal runs print equal bytes.
    std::string ToJson() const;
};

}  // namespace hideseek::runner
