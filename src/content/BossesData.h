#pragma once
// The boss models a boss level picks from (content/bosses.json), by boss index ("BossIndex" + i).
#include <filesystem>
#include <string>
#include <vector>

#include "content/ModelLook.h"
#include "content/Result.h"

namespace hideseek::content {

struct BossData {
    std::string name;  // model name under "Characters/Bosses/"
    ModelLook look;
};

struct BossesData {
    std::vector<BossData> bosses;
};

Result<BossesData> LoadBosses(const std::filesystem::path& file);

}  // namespace hideseek::content
