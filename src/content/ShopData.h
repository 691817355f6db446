#pragma once
// What the inventory screens sell (content/shop.json): coin prices by item index, the items only
// adverts unlock, and the adverts each character needs. The owned-count totals are the lengths of
// the price lists (one price per character, pet and throwable).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "content/Result.h"

namespace hideseek::content {

struct ShopData {
    std::vector<int32_t> characterPrices;
    std::vector<int32_t> petsPrices;
    std::vector<int32_t> throwablePrices;
    std::vector<int32_t> rewardedAdCharacters;  // indices with no coin price shown
    std::vector<int32_t> rewardedAdPets;
    std::vector<int32_t> rewardedAdThrowable;
    std::vector<int32_t> charactersRewardedAds;  // initial advert count per character index
};

Result<ShopData> LoadShop(const std::filesystem::path& file);

}  // namespace hideseek::content
