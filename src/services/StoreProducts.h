#pragma once
// The store's product table: what each product id grants, its price in US cents for revenue
// reports, and its purchase design event. Any other id is priced 0 and grants nothing.
#include <string>
#include <string_view>
#include <vector>

namespace hideseek {

enum class StoreGrant { NoAds, UnlockCharacters, AllInOne, Tickets, Coins };

struct StoreProductInfo {
    std::string id;
    int priceCents = 0;
    StoreGrant grant = StoreGrant::Coins;
    int amount = 0;           // tickets or coins added
    std::string itemId;       // item id of the resource event
    std::string designEvent;  // empty: none
};

inline constexpr std::string_view kProductPrefix = "brantoly.pelltrove.";

const std::vector<StoreProductInfo>& StoreProducts();
// Null for an id not in the table.
const StoreProductInfo* FindStoreProduct(std::string_view id);

}  // namespace hideseek
