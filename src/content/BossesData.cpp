#include "content/BossesData.h"

#include <set>

#include "content/JsonReader.h"

namespace hideseek::content {

Result<BossesData> LoadBosses(const std::filesystem::path& file) {
    JsonReader reader(file);
    BossesData data;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(data));
    std::set<std::string> names;
    for (const JsonNode& e : root["bosses"].Elements(CountRule::AtLeast(1), "bosses")) {
        BossData boss;
        if (e.Object("a boss {name, body, bodyColor, height, ...}")) {
            const JsonNode name = e["name"];
            boss.name = name.String();
            // The boss is picked by model name from the art set, so two entries must not share one.
            if (!boss.name.empty() && !names.insert(boss.name).second) name.Fail("a boss name not used before");
            boss.look = ReadModelLook(e, 1.0f, 6.0f);
        }
        data.bosses.push_back(std::move(boss));
    }
    return reader.Finish(std::move(data));
}

}  // namespace hideseek::content
