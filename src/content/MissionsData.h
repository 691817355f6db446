#pragma once
// The daily mission pools per difficulty and the "tasks" mission (content/missions.json).
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "content/Result.h"
#include "shared/Enums.h"

namespace hideseek::content {

// What a collected mission pays; the saved reward unit numbers are 0 coins and 1 tickets.
enum class RewardUnit : int32_t { coins = 0, tickets = 1 };

struct MissionRewardData {
    RewardUnit unit = RewardUnit::coins;
    int32_t amount = 0;
};

struct MissionData {
    MissionTypes type = MissionTypes::Levels;
    int32_t requiredAmount = 1;
    MissionRewardData reward;
};

struct MissionsData {
    std::vector<MissionData> easy, medium, hard;  // walked in order, one per day and tier
    MissionData task;                             // counts completed missions of the day
};

Result<MissionsData> LoadMissions(const std::filesystem::path& file);

}  // namespace hideseek::content

namespace hideseek {

template <>
struct EnumTable<content::RewardUnit> {
    static constexpr std::array<EnumEntry<content::RewardUnit>, 2> kEntries{{
        {content::RewardUnit::coins, "coins"},
        {content::RewardUnit::tickets, "tickets"},
    }};
};

}  // namespace hideseek
