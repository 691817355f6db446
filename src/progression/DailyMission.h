#pragma once
// Daily missions: counts the game events that the match, the pickups and the cages report. The
// three daily goals, their rewards and the panel come with the missions issue.
#include <array>

#include "engine/core/Component.h"
#include "shared/Enums.h"

namespace hideseek {

class DailyMission : public engine::Component {
public:
    static DailyMission* instance;

    std::array<int, Count<MissionTypes>> taskProgress{};

    void Awake() override;
    void OnDestroy() override;

    // Adds to the counter of `kind` and stores it under "Daily " + the kind's name.
    void TaskCompleted(MissionTypes kind, int amount = 1);
    void UpdateCompletedMissions();
    void StartUI();

    // TaskCompleted on the shared instance; nothing without one.
    static void Report(MissionTypes kind, int amount = 1);
};

}  // namespace hideseek
