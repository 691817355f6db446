/*
 * Switches on the prize object at the won kind's position, and resets every entry whenever the
 * component is disabled.
 */
#include "progression/RewardTypesManager.h"

#include "engine/ui/Text.h"

namespace hideseek {

void RewardTypesManager::OnDisable() { Clear(); }

void RewardTypesManager::Clear() {
    for (auto& r : allRewardsType) {
        if (r.rewardedText) r.rewardedText->text.clear();
        if (r.reward) r.reward->SetActive(false);
    }
}

void RewardTypesManager::ShowPrize(KeyReward kind, const std::string& label) {
    const int i = ToIndex(kind);
    // A kind beyond the list, as when no entries were added, shows nothing.
    if (i < 0 || i >= static_cast<int>(allRewardsType.size())) return;
    Rewards& r = allRewardsType[static_cast<size_t>(i)];
    if (r.reward) r.reward->SetActive(true);
    if (r.rewardedText) r.rewardedText->text = label;
}

}  // namespace hideseek
