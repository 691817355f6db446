/*
 * Gives the player up to three missions a day, one per tier, counts progress and pays the rewards.
 * Report feeds a counter in taskProgress, which is saved per kind; CheckMissions compares the
 * counters with currentMissions, and UpdateCurrentMissionUI draws a row and settles its completed
 * and collected flags. CollectReward pays a finished mission and marks it in its pool.
 * OnRefreashMissions starts a new day by clearing counters and choosing the next pool entries.
 * Start must mark the collected pool entries before it restores the missions, because a renewal
 * during the restore looks for unmarked ones.
 */
#include "progression/DailyMission.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "progression/DailyMissionUI.h"
#include "progression/DailyTimeTracker.h"
#include "progression/InventoryManager.h"
#include "progression/RewardHandler.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"
#include "shared/SaturatingAdd.h"

namespace hideseek {

DailyMission* DailyMission::instance = nullptr;

namespace {

constexpr int kTiers = 3;
constexpr int kBigPriceCoins = 1000;
constexpr int kBigPriceTickets = 3;

// Per tier (easy, medium, hard): today's index, the index last shown, the run-through flag, and the
// collected flag per pool entry.
const keys::IntKey kTierIndex[kTiers] = {keys::Easy, keys::Medium, keys::Hard};
const keys::IntKey kTierShown[kTiers] = {keys::MissionEasy, keys::MissionMedium, keys::MissionHard};
const keys::IntKey kTierComplete[kTiers] = {keys::EasyComplete, keys::MediumComplete, keys::HardComplete};
const keys::IntKeyFamily kTierCollected[kTiers] = {keys::EasyMissions, keys::MediumMissions, keys::HardMissions};

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject().SetActive(on);
}

void Click() { SFXController::Play(SoundClip::click, 0.7f); }

// Slot turns a kind into an array index without a check, so a kind that comes from outside must
// pass Counted first.
bool Counted(MissionTypes kind) { return IsValid(kind); }

size_t Slot(MissionTypes kind) { return static_cast<size_t>(ToIndex(kind)); }

bool CollectWords(MissionTypes kind) {
    switch (kind) {
    case MissionTypes::Coins:
    case MissionTypes::Invisibility:
    case MissionTypes::Speed:
    case MissionTypes::Xray:
    case MissionTypes::PassingWall: return true;
    default: return false;
    }
}

DailyTimeTracker* Tracker() { return DailyTimeTracker::instance; }

}  // namespace

void DailyMission::Awake() {
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    // Loaded here rather than left to Start, so that a Report arriving in between adds to the
    // saved count and not to zero.
    for (MissionTypes kind : AllValues<MissionTypes>()) taskProgress[Slot(kind)] = keys::DailyMissionKey(kind).Get();
}

void DailyMission::Start() {
    UpdateCompletedMissions();
    StartUI();
}

void DailyMission::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::vector<Mission>* DailyMission::Pool(int tier) {
    return tier == 0 ? &EasyMissions : tier == 1 ? &MediumMissions : &HardMissions;
}

int DailyMission::Progress(MissionTypes kind) const { return Counted(kind) ? taskProgress[Slot(kind)] : 0; }

void DailyMission::StoreCounter(MissionTypes kind) { keys::DailyMissionKey(kind).Set(taskProgress[Slot(kind)]); }

// Static entry for the rest of the game; a report made while no DailyMission exists is dropped.
void DailyMission::Report(MissionTypes kind, int amount) {
    if (instance) instance->TaskCompleted(kind, amount);
}

bool DailyMission::PanelOpen() const { return canvas && canvas->activeSelf(); }

bool DailyMission::RewardWaiting() const {
    for (const Mission& m : currentMissions)
        if (m.requiredAmount - Progress(m.missionType) <= 0 && !m.collected) return true;
    return false;
}

// ---- counting

void DailyMission::TaskCompleted(MissionTypes kind, int amount) {
    if (!Counted(kind)) {
        spdlog::warn("DailyMission: unknown mission kind {}", ToIndex(kind));
        return;
    }
    // The sum stops at the integer limit instead of wrapping to a negative count, which would
    // reopen finished missions.
    taskProgress[Slot(kind)] = SaturatingAdd(taskProgress[Slot(kind)], amount);
    // CheckMissions may raise the `tasks` counter, so the store comes after it: when `kind` is
    // `tasks` itself, the saved value includes that.
    CheckMissions();
    StoreCounter(kind);
}

void DailyMission::CheckMissions() {
    for (size_t i = 0; i < currentMissions.size(); ++i) {
        Mission& m = currentMissions[i];
        if (m.requiredAmount - Progress(m.missionType) <= 0) {
            // The flag makes this run once per mission, at the step from open to completed.
            // Missions restored after a restart were already flagged by UpdateCurrentMissionUI, so
            // they are not counted a second time.
            if (!m.completed) {
                ++taskProgress[Slot(MissionTypes::tasks)];
                StoreCounter(MissionTypes::tasks);
                if (taskProgress[Slot(MissionTypes::tasks)] >= TaskMission.requiredAmount) TaskMission.completed = true;
                AnalyticsAdsManager::Send("DailyMission:" + std::string(NameOf(m.missionType)) +
                                          std::to_string(m.requiredAmount) + ":Completed");
            }
            m.completed = true;
        }
        UpdateCurrentMissionUI(static_cast<int>(i));
    }
    RefreshMark();
}

// ---- rows

void DailyMission::UpdateCurrentMissionUI(int i) {
    if (currentMissions.empty()) return;
    // An index past the end redraws the last row: with two missions, 2 becomes 1.
    if (i > static_cast<int>(currentMissions.size()) - 1) i = static_cast<int>(currentMissions.size()) - 1;
    if (i < 0) return;
    Mission& m = currentMissions[static_cast<size_t>(i)];
    DailyMissionUI* row = dailyMissionsUI[static_cast<size_t>(i)].get();
    if (!row) return;
    const int progress = Progress(m.missionType);
    // Keeps the bar from dividing by zero when a mission requires nothing; the text below still
    // shows the real amount.
    const int required = m.requiredAmount > 0 ? m.requiredAmount : 1;
    if (row->progressBar) row->progressBar->SetValue(static_cast<float>(progress) / static_cast<float>(required));
    if (row->progressBarText) row->progressBarText->text = std::to_string(progress) + "/" + std::to_string(m.requiredAmount);
    // Both flags follow the counter. At 3 of 5 the mission is open and `collected` is cleared as
    // well; at 5 of 5 it is completed and `collected` keeps the value it had.
    if (progress >= m.requiredAmount) {
        m.completed = true;
    } else {
        m.completed = false;
        m.collected = false;
    }
    row->Initialize(m.reward);
    if (row->textDescription)
        row->textDescription->text = std::string(CollectWords(m.missionType) ? "Collect " : "Complete ") +
                                     std::to_string(m.requiredAmount) + " " + std::string(NameOf(m.missionType)) + ".";
    const auto bar = [row](bool on) {
        if (row->progressBar) row->progressBar->gameObject().SetActive(on);
        if (row->progressBarText) row->progressBarText->gameObject().SetActive(on);
    };
    // Three exclusive states: open shows the bar and the skip button, finished shows an active
    // collect button, collected shows the tick. The widgets keep their state between calls, so
    // what the row showed before has to be turned off as well.
    if (!m.completed) {
        bar(true);
        Show(row->completionButton, false);
        ShowButton(row->rewardCollectBtn, true);
        if (row->rewardCollectBtn) row->rewardCollectBtn->interactable = false;
        Show(row->completedCheck, false);
        Show(row->taskContainer, false);
        ShowButton(row->rewardedSkipBtn, true);
        ShowButton(bigRewardClaim, false);
        Show(bigPriceTick, false);
    } else if (!m.collected) {
        bar(false);
        ShowButton(row->rewardedSkipBtn, false);
        Show(row->completionButton, true);
        ShowButton(row->rewardCollectBtn, true);
        if (row->rewardCollectBtn) row->rewardCollectBtn->interactable = true;
        Show(row->completedCheck, false);
        Show(row->taskContainer, false);
        Show(bigPriceTick, false);
    } else {
        bar(false);
        ShowButton(row->rewardedSkipBtn, false);
        Show(row->completionButton, false);
        if (row->rewardCollectBtn) row->rewardCollectBtn->interactable = false;
        Show(row->completedCheck, true);
        Show(row->taskContainer, true);
        Show(bigPriceTick, false);
    }
    // The big prize needs a mission for every row and a tick on each. The ticks are read from the
    // rows as drawn, so a row must be redrawn after its mission changes before the prize can
    // appear.
    bool allCollected = currentMissions.size() == dailyMissionsUI.size();
    for (const auto& r : dailyMissionsUI)
        if (!r || !r->completedCheck || !r->completedCheck->activeSelf()) allCollected = false;
    if (allCollected) {
        const bool claimed = keys::BigRewardClaim.Get() == 1;
        ShowButton(bigRewardClaim, !claimed);
        Show(bigPriceTick, claimed);
    }
    RefreshMark();
}

// The collect badge stands while any of the day's rewards waits.
void DailyMission::RefreshMark() { Show(dailyMissionMark, RewardWaiting()); }

// ---- collecting

void DailyMission::CollectReward(int index) {
    if (index < 0 || index >= static_cast<int>(currentMissions.size())) return;
    Mission& m = currentMissions[static_cast<size_t>(index)];
    // Only a completed mission pays, and only once.
    if (m.requiredAmount - Progress(m.missionType) > 0 || m.collected) return;
    SFXController::Play(SoundClip::upgrade, 0.75f, engine::HapticPreset::Selection);
    AnalyticsAdsManager::Send("DailyMission:Mission" + std::to_string(index) + ":Collected");
    // Flagged before the reward is paid below, so a second call finds `collected` set and returns.
    m.collected = true;
    m.missionCompleted = true;
    const int tier = index < kTiers ? index : kTiers - 1;
    const int poolIndex = kTierIndex[tier].Get();
    kTierCollected[tier].At(poolIndex).Set(1);
    // currentMissions holds copies, so the pool entry is marked separately; otherwise a later
    // renewal that scans the pool for open missions could choose this one again.
    if (std::vector<Mission>* pool = Pool(tier); poolIndex >= 0 && poolIndex < static_cast<int>(pool->size()))
        (*pool)[static_cast<size_t>(poolIndex)].missionCompleted = true;
    if (DailyMissionUI* row = dailyMissionsUI[static_cast<size_t>(index)].get(); row && row->lootSprite && row->lootSpriteParent)
        StartCoroutine(RewardHandler::Fly(row->lootSprite, row->lootSpriteParent, index == 2 ? 1 : 10,
                                          RewardHandler::instance ? RewardHandler::instance->coinTarget : nullptr));
    // This key covers today's mission only and is reset at each renewal, while the collected key
    // above belongs to the pool entry and stays.
    keys::MissionCollected.At(index).Set(1);
    UpdateCurrentMissionUI(index);
    if (RewardHandler::instance) RewardHandler::instance->GetReward(m.reward);
}

engine::Coroutine DailyMission::AutoCollect() {
    // Relies on `completed`, which CheckMissions and the row drawing set; CollectReward checks the
    // counter again before paying.
    for (int i = 0; i < static_cast<int>(currentMissions.size()); ++i) {
        const Mission& m = currentMissions[static_cast<size_t>(i)];
        if (m.completed && !m.collected) CollectReward(i);
    }
    co_return;
}

// ---- skipping by advert

void DailyMission::ShowSkipMissionRewardedAd(int m) {
    // The advert request carries only the reward type, so the mission's index is left with the
    // manager first, ready for when the reward arrives.
    if (GameManagerFixed* gm = GameManagerFixed::instance) gm->rewardedSkipMission = m;
    AnalyticsAdsManager::Send("DailyMission:Mission_" + std::to_string(m) + ":RequestedRewardedSkip");
    if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(RewardsType::SkipDailyMission, "DailyMissions");
}

void DailyMission::RewardedTaskCompleted(int m) {
    if (m < 0 || m >= static_cast<int>(currentMissions.size())) {
        spdlog::warn("RewardedTaskCompleted: no mission {}", m);
        return;
    }
    const Mission& mission = currentMissions[static_cast<size_t>(m)];
    if (!Counted(mission.missionType)) return;
    // Adds the full requirement, not the remainder: a skip at 3 of 5 leaves 8, which finishes the
    // mission from any count of zero or more. Another mission of the same kind advances by the
    // same amount.
    taskProgress[Slot(mission.missionType)] = SaturatingAdd(taskProgress[Slot(mission.missionType)], mission.requiredAmount);
    AnalyticsAdsManager::Send("DailyMission:Mission_" + std::to_string(m) + ":RewardedCompleted");
    // Has to come before AutoCollect, which pays only missions already flagged completed.
    CheckMissions();
    StartCoroutine(AutoCollect());
    StoreCounter(mission.missionType);
}

// ---- big prize

void DailyMission::BigPriceCharactersRefresh() {
    if (!characters) return;
    engine::Transform& row = characters->transform();
    for (engine::Transform* child : row.children()) child->gameObject().SetActive(false);
    InventoryManager* inv = gameInventory ? gameInventory.get() : InventoryManager::instance;
    const bool claimed = keys::BigRewardClaim.Get() == 1;
    if (!claimed) {
        // Stays -1 when every character in the row is owned; BigPriceClaim then pays coins and
        // tickets without unlocking anyone. Otherwise the first unowned child is the prize, for
        // example child 2 when 0 and 1 are owned.
        selectedCharacter = -1;
        for (int i = 0; i < static_cast<int>(row.childCount()); ++i) {
            if (inv && inv->IsCharacterOwned(i)) continue;
            row.GetChild(static_cast<size_t>(i))->gameObject().SetActive(true);
            selectedCharacter = i;
            break;
        }
    } else if (inv && inv->CharacterUnlockCount()) {
        const int shown = keys::CharacterIndex.Get();
        if (shown >= 0 && shown < static_cast<int>(row.childCount())) row.GetChild(static_cast<size_t>(shown))->gameObject().SetActive(true);
    }
    if (bigRewardClaim) {
        // This runs at every opening and renewal, so the old listeners go first and the button
        // keeps exactly one.
        bigRewardClaim->onClick.RemoveAllListeners();
        bigRewardClaim->onClick.AddListener([this] { BigPriceClaim(); });
    }
}

void DailyMission::BigPriceClaim() {
    if (keys::BigRewardClaim.Get() == 1) return;  // once a day
    AnalyticsAdsManager::Send("DailyMission:BigPrice:Claimed");
    SFXController::Play(SoundClip::upgrade, 0.75f, engine::HapticPreset::Selection);
    InventoryManager* inv = gameInventory ? gameInventory.get() : InventoryManager::instance;
    // selectedCharacter is the choice BigPriceCharactersRefresh made, so the player receives the
    // character that was on show.
    if (inv && inv->CharacterUnlockCount() && selectedCharacter >= 0) {
        inv->UnlockCharacter(selectedCharacter);
        keys::CharacterIndex.Set(selectedCharacter);
    }
    if (GameManagerFixed* gm = GameManagerFixed::instance) {
        gm->CheckCoins(kBigPriceCoins, "BigPriceCoinsReward");
        gm->CheckTickets(kBigPriceTickets, "BigPriceTicketsReward");
    }
    if (lootSpriteBigPrice[0] && lootSpriteBigPrice[1] && lootSpriteParentBigPrice[0] && lootSpriteParentBigPrice[1]) {
        engine::Ref<engine::GameObject> target = RewardHandler::instance ? RewardHandler::instance->coinTarget : nullptr;
        StartCoroutine(RewardHandler::Fly(lootSpriteBigPrice[0], lootSpriteParentBigPrice[0], 10, target));
        StartCoroutine(RewardHandler::Fly(lootSpriteBigPrice[1], lootSpriteParentBigPrice[1], kBigPriceTickets, target));
    }
    ShowButton(bigRewardClaim, false);
    Show(bigPriceTick, true);
    keys::BigRewardClaim.Set(1);
}

// ---- the panel

void DailyMission::ShowPanel() {
    // Runs before the checks below, so the prize row is current even when the panel then stays
    // closed.
    BigPriceCharactersRefresh();
    DailyTimeTracker* tracker = Tracker();
    if (keys::AccessoryTutorialStarted.Get() == 1 || !tracker || !tracker->initialized) return;
    Click();
    // The panel stands over the main menu, which steps aside while it is open.
    if (UIController* ui = UIController::instance; ui && ui->currentPanel == Panel::MainMenu)
        Show(ui->Panels[static_cast<size_t>(ToIndex(Panel::MainMenu))], false);
    Show(canvas, true);
    // A failed Load leaves no time to compare, so a new day starts at once; otherwise the missions
    // are renewed only when their time has run out.
    if (!tracker->Load()) {
        OnRefreashMissions();
    } else {
        if (tracker->GetTimeDifferenceDailyMission() <= 0.0) OnRefreashMissions();
        CheckMissions();
    }
    StartCoroutine(AutoCollect());
    // Comes last, because a renewal above may have switched the indicator on.
    Show(indicator, false);
}

void DailyMission::HidePanel() {
    Click();
    // Ends the coroutines this component started, such as reward sprites still in flight when the
    // panel closes.
    StopAllCoroutines();
    Show(canvas, false);
    if (UIController* ui = UIController::instance; ui && ui->currentPanel == Panel::MainMenu)
        Show(ui->Panels[static_cast<size_t>(ToIndex(Panel::MainMenu))], true);
}

void DailyMission::UpdatePanel() {
    DailyTimeTracker* tracker = Tracker();
    if (!tracker || !tracker->initialized) return;
    Show(canvas, true);
    if (!tracker->Load() || tracker->GetTimeDifferenceDailyMission() <= 0.0) OnRefreashMissions();
}

void DailyMission::Update() {
    if (!PanelOpen()) return;
    DailyTimeTracker* tracker = Tracker();
    if (!tracker) return;
    const double left = tracker->GetTimeDifferenceDailyMission();
    if (left <= 0.0) OnRefreashMissions();
    else if (textTimeDue) textTimeDue->text = DailyTimeTracker::TimeText(left);
}

// ---- renewal

void DailyMission::OnRefreashMissions() {
    // Cleared before BigPriceCharactersRefresh, which reads it to decide between offering a new
    // character and showing the claimed one.
    keys::BigRewardClaim.Set(0);
    keys::MissionFirstShow.Set(0);
    BigPriceCharactersRefresh();
    if (DailyTimeTracker* tracker = Tracker()) {
        tracker->debugOffsetHours = 0.0;
        tracker->MarkRefreshed();
    }
    for (MissionTypes kind : AllValues<MissionTypes>()) {
        // The count of finished missions towards TaskMission runs on across days; the other
        // counters start from zero.
        if (kind == MissionTypes::tasks) continue;
        taskProgress[Slot(kind)] = 0;
        StoreCounter(kind);
    }
    for (Mission& m : currentMissions) m.completed = false;
    currentMissions.clear();
    for (int tier = 0; tier < kTiers; ++tier) {
        std::vector<Mission>& pool = *Pool(tier);
        keys::MissionCollected.At(tier).Set(0);
        if (pool.empty()) continue;
        // 64 bits: a corrupted save may hold the largest int.
        const long long next = static_cast<long long>(kTierIndex[tier].Get()) + 1;
        int chosen = static_cast<int>(std::min<long long>(next, static_cast<long long>(pool.size())));
        // Each pool is walked in order first: with 5 entries, index 1 leads to 2. From index 4,
        // `next` is 5, so the run-through flag is set, and from then on each renewal takes the
        // first entry not yet marked missionCompleted.
        if (next >= static_cast<long long>(pool.size()) || next < 0 || kTierComplete[tier].Get() == 1) {
            kTierComplete[tier].Set(1);
            chosen = -1;
            for (int k = 0; k < static_cast<int>(pool.size()); ++k)
                if (!pool[static_cast<size_t>(k)].missionCompleted) {
                    chosen = k;
                    break;
                }
            if (chosen < 0) {
                // Nothing is left open, so a random entry is played again, with its mark removed
                // so that it counts as open.
                chosen = engine::Random::Range(0, static_cast<int>(pool.size()));
                pool[static_cast<size_t>(chosen)].missionCompleted = false;
            }
        }
        kTierIndex[tier].Set(chosen);
        // The index shown is the one chosen, so that a restart restores the same mission.
        kTierShown[tier].Set(chosen);
        // A copy: today's completed and collected flags change on it, not on the pool entry.
        Mission today = pool[static_cast<size_t>(chosen)];
        today.completed = today.collected = false;
        currentMissions.push_back(today);
    }
    for (int i = 0; i < kTiers; ++i) UpdateCurrentMissionUI(i);
    Show(indicator, keys::EnvironmentLevel0.Get() > 1 && keys::Tutorial.Get() > 0);
}

// ---- level start

void DailyMission::UpdateCompletedMissions() {
    // Carries the collected marks from the save into the pools, where the choice of the next
    // missions looks for them.
    for (int tier = 0; tier < kTiers; ++tier) {
        std::vector<Mission>& pool = *Pool(tier);
        for (int k = 0; k < static_cast<int>(pool.size()); ++k)
            if (kTierCollected[tier].At(k).Get() == 1) pool[static_cast<size_t>(k)].missionCompleted = true;
    }
}

void DailyMission::StartUI() {
    DailyTimeTracker* tracker = Tracker();
    if (buttonAdvanceDay && tracker) {
        buttonAdvanceDay->onClick.RemoveAllListeners();
        buttonAdvanceDay->onClick.AddListener([tracker] { tracker->debugOffsetHours += 24.0; });
    }
    if (buttonAdvanceHour && tracker) {
        buttonAdvanceHour->onClick.RemoveAllListeners();
        buttonAdvanceHour->onClick.AddListener([tracker] { tracker->debugOffsetHours += 1.0; });
    }
    if (buttonReset && tracker) {
        buttonReset->onClick.RemoveAllListeners();
        buttonReset->onClick.AddListener([this, tracker] {
            tracker->ResetTracker();
            UpdatePanel();
        });
    }
    // The day's counters survive restarts; a fresh install stores them as 0.
    if (keys::DailyMissionKey(MissionTypes::Speed).Has()) {
        // The Speed key stands for the whole set, because the branch below writes every kind in
        // one go.
        for (MissionTypes kind : AllValues<MissionTypes>()) taskProgress[Slot(kind)] = keys::DailyMissionKey(kind).Get();
    } else {
        for (MissionTypes kind : AllValues<MissionTypes>()) StoreCounter(kind);
    }
    // Only the first call rebuilds the list from the save; a later one keeps the missions in
    // memory with their flags.
    if (!restored_) {
        restored_ = true;
        currentMissions.clear();
        // Read once before the loop: its first pass writes MissionEasy, and a test inside would
        // then find the key and leave the medium and hard tiers without their starting index.
        const bool shownBefore = keys::MissionEasy.Has();
        for (int tier = 0; tier < kTiers; ++tier) {
            std::vector<Mission>& pool = *Pool(tier);
            if (!shownBefore) kTierShown[tier].Set(kTierIndex[tier].Get());
            const int index = kTierShown[tier].Get();
            // A saved index outside the pool leaves this tier without a mission until the next
            // renewal.
            if (index < 0 || index >= static_cast<int>(pool.size())) continue;
            Mission today = pool[static_cast<size_t>(index)];
            today.collected = keys::MissionCollected.At(tier).Get() == 1;
            currentMissions.push_back(today);
        }
    }
    // Only `collected` was restored; drawing the rows derives `completed` from the counters.
    for (int i = 0; i < static_cast<int>(currentMissions.size()); ++i) UpdateCurrentMissionUI(i);
    // The first day starts with the first game, so that what a new player does before first
    // opening the panel counts towards that day's missions instead of being wiped by it.
    if (tracker && tracker->initialized && !tracker->HasStoredTime()) OnRefreashMissions();
    const GameManagerFixed* gm = GameManagerFixed::instance;
    const int level = gm ? gm->currentLevel : keys::CurrentLevel.Get();
    if (level == 3 && keys::Tutorial.Get() == 1 && keys::MissionFirstShow.Get() == 0) StartCoroutine(FirstShow());
}

engine::Coroutine DailyMission::FirstShow() {
    co_await engine::WaitForSeconds{1.0f};
    // Only over the main menu: a match already under way is not interrupted.
    if (UIController* ui = UIController::instance; !ui || ui->currentPanel != Panel::MainMenu) co_return;
    ShowPanel();
    // Set after ShowPanel, because a renewal inside it writes 0 to the same key. When the
    // coroutine stops early the key stays 0 and a later start can try again.
    keys::MissionFirstShow.Set(1);
}

}  // namespace hideseek
