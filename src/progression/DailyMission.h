#pragma once
// Daily missions: three missions a day (easy, medium, hard), each a count of one kind of game
// event to reach. The match, the pickups and the cages report events through TaskCompleted; a
// completed mission pays its reward when collected; with all three collected a big prize (a
// locked character, 1000 coins and 3 tickets) can be claimed. The day renews when the daily
// clock (DailyTimeTracker) says a new day has begun, checked while the panel is open.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "progression/Mission.h"
#include "shared/Enums.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace hideseek {

class DailyMissionUI;
class InventoryManager;

class DailyMission : public engine::Component {
public:
    static DailyMission* instance;

    // Pools per tier, walked in order, one mission a day each.
    std::vector<Mission> EasyMissions, MediumMissions, HardMissions;
    Mission TaskMission;  // counts the day's completed missions
    std::vector<Mission> currentMissions;  // the day's three, easy, medium, hard
    std::array<int, Count<MissionTypes>> taskProgress{};

    std::array<engine::Ref<DailyMissionUI>, 3> dailyMissionsUI;
    engine::Ref<engine::Text> textTimeDue;
    engine::Ref<engine::GameObject> canvas;  // the panel
    engine::Ref<engine::GameObject> indicator;         // menu badge: new missions
    engine::Ref<engine::GameObject> dailyMissionMark;  // menu badge: a reward to collect
    engine::Ref<engine::Button> bigRewardClaim;
    engine::Ref<engine::GameObject> bigPriceTick;
    engine::Ref<engine::GameObject> characters;  // child i shows character i as the big prize
    engine::Ref<InventoryManager> gameInventory;
    int selectedCharacter = -1;
    std::array<engine::Ref<engine::GameObject>, 2> lootSpriteBigPrice, lootSpriteParentBigPrice;  // coins, tickets
    engine::Ref<engine::Button> buttonAdvanceDay, buttonAdvanceHour, buttonReset;
    float duration = 3.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Adds to the counter of `kind` and stores it under "Daily " + the kind's name.
    void TaskCompleted(MissionTypes kind, int amount = 1);
    void ShowPanel();
    void HidePanel();
    void CollectReward(int index);
    void ShowSkipMissionRewardedAd(int missionIndex);
    void RewardedTaskCompleted(int missionIndex);
    void StartUI();
    void UpdateCompletedMissions();
    void UpdatePanel();
    void OnRefreashMissions();
    void CheckMissions();
    void UpdateCurrentMissionUI(int i);
    void BigPriceCharactersRefresh();
    void BigPriceClaim();

    bool PanelOpen() const;
    // A mission of the day is complete and its reward not yet taken.
    bool RewardWaiting() const;
    int Progress(MissionTypes kind) const;

    // TaskCompleted on the shared instance; nothing without one.
    static void Report(MissionTypes kind, int amount = 1);

private:
    engine::Coroutine AutoCollect();
    engine::Coroutine FirstShow();
    std::vector<Mission>* Pool(int tier);
    void StoreCounter(MissionTypes kind);
    void RefreshMark();
    bool restored_ = false;
};

}  // namespace hideseek
