#pragma once
// One entry of the key-chest prize table; a player prize ignores the amount.
#include "shared/Enums.h"

namespace hideseek {

struct KeyRewardData {
    KeyReward selectedReward = KeyReward::coins;
    int reward = 0;
};

}  // namespace hideseek
