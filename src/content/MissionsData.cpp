/*
 * Loads three mission pools and the separate tasks mission through one shared mission reader.
 * Problems gather in the JsonReader while reading goes on, so one load can report several, and
 * Finish then returns either the data or the errors.
 */
#include "content/MissionsData.h"

#include "content/JsonReader.h"

namespace hideseek::content {

namespace {

MissionData ReadMission(const JsonNode& node) {
    MissionData m;
    // A node that is not an object yields the struct defaults: type Levels, required amount 1,
    // reward 0 coins.
    if (!node.Object("a mission {type, requiredAmount, reward}")) return m;
    m.type = node["type"].Enum(MissionTypes::Levels);
    m.requiredAmount = node["requiredAmount"].Int(NumberRange::AtLeast(1));
    const JsonNode reward = node["reward"];
    if (reward.Object("a reward {unit, amount}")) {
        m.reward.unit = reward["unit"].Enum(RewardUnit::coins);
        m.reward.amount = reward["amount"].Int(NumberRange::AtLeast(1));
    }
    return m;
}

std::vector<MissionData> ReadPool(const JsonNode& node) {
    std::vector<MissionData> pool;
    for (const JsonNode& e : node.Elements(CountRule::AtLeast(1), "missions")) {
        pool.push_back(ReadMission(e));
        // "tasks" counts the day's completed missions; as a mission of the day it would count itself.
        if (pool.back().type == MissionTypes::tasks) e["type"].Fail("a mission type other than tasks");
    }
    return pool;
}

}  // namespace

Result<MissionsData> LoadMissions(const std::filesystem::path& file) {
    JsonReader reader(file);
    MissionsData data;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(data));
    data.easy = ReadPool(root["easy"]);
    data.medium = ReadPool(root["medium"]);
    data.hard = ReadPool(root["hard"]);
    const JsonNode task = root["task"];
    data.task = ReadMission(task);
    // A missing task keeps the default type Levels, which would fail this comparison too, so the
    // type is checked only when the node is present.
    if (task.present() && data.task.type != MissionTypes::tasks) task["type"].Fail("tasks");
    return reader.Finish(std::move(data));
}

}  // namespace hideseek::content
