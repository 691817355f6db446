/*
 * Holds the fixed product table and finds rows in it by their full id.
 */
#include "services/StoreProducts.h"

namespace hideseek {

const std::vector<StoreProductInfo>& StoreProducts() {
    // Built once, on the first call, and kept until the program ends, so references and pointers
    // to its rows stay valid between calls.
    static const std::vector<StoreProductInfo> table = [] {
        const std::string p(kProductPrefix);
        // Values follow the field order of StoreProductInfo: the "cp200" row costs 199 cents, adds
        // 2500 coins and carries both an item id and a design event. The amount is 0 where the
        // grant is not counted in tickets or coins.
        return std::vector<StoreProductInfo>{
            {p + "noads", 299, StoreGrant::NoAds, 0, "", "MainMenu:NoAds:Purchased"},
            {p + "unlockcharacters", 599, StoreGrant::UnlockCharacters, 0, "", ""},
            {p + "allinone", 799, StoreGrant::AllInOne, 350, "PurchasedAllItem", ""},
            {p + "starterpack", 199, StoreGrant::Tickets, 35, "PurchasedStarterPack", "MainMenu:StarterPack:Purchased"},
            {p + "bigpack", 299, StoreGrant::Tickets, 50, "PurchasedBigPack", "MainMenu:BigPack:Purchased"},
            {p + "megapack", 499, StoreGrant::Tickets, 100, "PurchasedMegaPack", "MainMenu:MegaPack:Purchased"},
            {p + "supermegapack", 999, StoreGrant::Tickets, 200, "PurchasedSuperMegaPack", "MainMenu:SuperMegaPack:Purchased"},
            {p + "cp100", 99, StoreGrant::Coins, 1000, "PurchasedCashPack100", "MainMenu:CashPack100:Purchased"},
            {p + "cp200", 199, StoreGrant::Coins, 2500, "PurchasedCashPack200", "MainMenu:CashPack200:Purchased"},
            {p + "cp300", 399, StoreGrant::Coins, 7500, "PurchasedCashPack300", "MainMenu:CashPack300:Purchased"},
            {p + "cp400", 999, StoreGrant::Coins, 100000, "PurchasedCashPack400", "MainMenu:CashPack400:Purchased"},
            {p + "cp500", 1599, StoreGrant::Coins, 200000, "PurchasedCashPack500", "MainMenu:CashPack500:Purchased"},
            {p + "cp600", 1999, StoreGrant::Coins, 500000, "PurchasedCashPack600", "MainMenu:CashPack600:Purchased"},
        };
    }();
    return table;
}

// Compares the whole id, prefix included, so a bare "noads" gives null.
const StoreProductInfo* FindStoreProduct(std::string_view id) {
    for (const StoreProductInfo& p : StoreProducts())
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace hideseek
