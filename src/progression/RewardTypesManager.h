#pragma once
// The prize display of one chest button: one prize object and label per KeyReward value. When the
// button is put away every label is cleared and every prize object hidden.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "progression/Rewards.h"
#include "shared/Enums.h"

namespace hideseek {

class RewardTypesManager : public engine::Component {
public:
    std::vector<Rewards> allRewardsType;  // indexed by KeyReward value

    void OnDisable() override;
    // Shows the prize object of `kind` with `label`; nothing for a kind without an entry.
    void ShowPrize(KeyReward kind, const std::string& label);
    void Clear();
};

}  // namespace hideseek
