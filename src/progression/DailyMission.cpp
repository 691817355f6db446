#include "progression/DailyMission.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/prefs/Prefs.h"
#include "shared/SaturatingAdd.h"

namespace hideseek {

DailyMission* DailyMission::instance = nullptr;

namespace {
std::string CounterKey(MissionTypes kind) { return "Daily " + std::string(NameOf(kind)); }
}  // namespace

void DailyMission::Awake() {
    instance = this;
    for (MissionTypes kind : AllValues<MissionTypes>())
        taskProgress[static_cast<size_t>(ToIndex(kind))] = engine::PlayerPrefs::GetInt(CounterKey(kind), 0);
}

void DailyMission::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DailyMission::TaskCompleted(MissionTypes kind, int amount) {
    if (!IsValid(kind)) {
        spdlog::warn("DailyMission: unknown mission kind {}", ToIndex(kind));
        return;
    }
    int& counter = taskProgress[static_cast<size_t>(ToIndex(kind))];
    counter = SaturatingAdd(counter, amount);
    engine::PlayerPrefs::SetInt(CounterKey(kind), counter);
    // Checking the day's goals against the counters comes with the missions issue.
}

void DailyMission::UpdateCompletedMissions() {
    // The missions panel refresh comes with the missions issue.
}

void DailyMission::StartUI() {
    // The missions panel comes with the missions issue.
}

void DailyMission::Report(MissionTypes kind, int amount) {
    if (instance) instance->TaskCompleted(kind, amount);
}

}  // namespace hideseek
