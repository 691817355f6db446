/*
 * Turns one match's figures into a single line of JSON.
 */
#include "runner/MatchReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace hideseek::runner {

std::string MatchReport::ToJson() const {
    // The ordered variant keeps the keys as inserted, where the plain json type would sort them by
    // name.
    nlohmann::ordered_json j;
    j["match"] = match;
    j["level"] = level;
    j["mode"] = mode;
    j["boss"] = boss;
    j["outcome"] = outcome;
    // Millisecond resolution keeps the printed figure stable across float formatting.
    j["seconds"] = std::round(seconds * 1000.0) / 1000.0;
    j["caught"] = caught;
    j["caughtByCone"] = caughtByCone;
    j["caughtByRadar"] = caughtByRadar;
    j["freed"] = freed;
    j["coins"] = coins;
    j["keys"] = keys;
    j["powerups"] = powerups;
    j["throws"] = throws;
    j["hits"] = hits;
    j["tickets"] = tickets;
    j["character"] = character;
    j["events"] = events;
    // Without an indent argument dump adds no line breaks, and it escapes those inside strings.
    return j.dump();
}

}  // namespace hideseek::runner
