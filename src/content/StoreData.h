#pragma once
// Store configuration (content/store.json): which products the simulated billing service sells and at
// what shown price, which are consumable, how the simulation answers, and where receipts are
// validated. The receipt secret is never here: only where to find it (an environment variable or a
// file outside the repository).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Result.h"

namespace hideseek::content {

struct StoreProduct {
    std::string id;
    std::string localizedPrice;  // the text the store shows, e.g. "$2.99"
    double price = 0.0;          // in `currency`
    std::string currency = "USD";
};

struct StoreData {
    std::string environment = "production";  // gaming-services environment name
    std::vector<std::string> consumaleIapSkus, nonConsumaleIapSkus;
    std::vector<StoreProduct> products;

    // Receipt validation.
    std::string activeURL;  // http:// or https://; empty: no validation server
    std::string studioName, bundleId;
    std::string secretEnv = "HIDESEEK_RECEIPT_SECRET";  // environment variable holding the secret
    std::string secretFile;  // file holding the secret when the variable is unset; "~/" is the home folder
    float timeoutSeconds = 5.0f;        // connect, send and receive each
    int64_t maxAnswerBytes = 64 << 10;  // a longer answer is dropped unread
    bool validateOnPurchase = false;    // grant a purchase only after the server answers 200

    // The simulated billing service.
    uint32_t seed = 0;
    float latency = 0.5f;        // seconds from a purchase or restore to its answer
    float failureRate = 0.0f;    // chance a purchase fails (the store's error)
    float cancelRate = 0.0f;     // chance the player cancels on the store screen
    bool gamingServicesFail = false;  // the gaming-services start fails at once
    bool billingUnavailable = false;  // the billing service refuses to initialise
};

Result<StoreData> LoadStore(const std::filesystem::path& file);

}  // namespace hideseek::content
