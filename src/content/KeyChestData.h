#pragma once
// The key-chest prize table (content/keychest.json). A chest draws one entry uniformly, so an
// entry listed twice is twice as likely.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "content/Result.h"
#include "shared/Enums.h"

namespace hideseek::content {

struct KeyPrizeData {
    KeyReward kind = KeyReward::coins;
    int32_t amount = 0;  // coins or tickets; a player prize unlocks one locked character instead
};

struct KeyChestData {
    std::vector<KeyPrizeData> prizes;
};

Result<KeyChestData> LoadKeyChest(const std::filesystem::path& file);

}  // namespace hideseek::content
