#pragma once
// One daily mission definition. Pools of them come from content/missions.json; the flags are the
// day's state.
#include "progression/MissionReward.h"
#include "shared/Enums.h"

namespace hideseek {

struct Mission {
    MissionTypes missionType = MissionTypes::Levels;
    int requiredAmount = 1;
    bool completed = false;
    bool collected = false;
    MissionReward reward;
    bool missionCompleted = false;  // collected on some earlier day
};

}  // namespace hideseek
