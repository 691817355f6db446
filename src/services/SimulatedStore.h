#pragma once
// The billing service that runs here. It sells the products of content/store.json at their shown
// prices and answers after `latency` seconds (unscaled); a purchase is cancelled or declined by
// the configured chances, drawn from a seeded generator. Completed purchases and restores are
// recorded in the save database (the preference store): "StoreOwned:<id>" = 1 for a
// non-consumable, "StoreReceipts" counts every completed transaction, and a purchase not yet
// confirmed by the game stays "StorePending:<id>" = <transaction> and is delivered again at the
// next start, so a crash between payment and grant loses nothing.
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "content/StoreData.h"
#include "services/StoreBackend.h"

namespace hideseek {

class SimulatedStore : public StoreBackend {
public:
    SimulatedStore(const content::StoreData& config, uint64_t seed);

    bool InitializeGamingServices(const std::string& environment, std::function<void()> done,
                                  std::string& error) override;
    void InitializePurchasing(const std::vector<std::string>& consumables,
                              const std::vector<std::string>& nonConsumables, StoreListener& listener) override;
    void InitiatePurchase(const std::string& productId) override;
    void RestoreTransactions(std::function<void(bool, const std::string&)> done) override;
    void ConfirmPendingPurchase(const std::string& productId, const std::string& transactionID) override;
    void Update(double now) override;

    // The next purchase fails with this reason (tests; then the chances apply again).
    void FailNextPurchase(PurchaseFailureReason reason) { forcedFailure_ = reason; hasForcedFailure_ = true; }

private:
    void Later(std::function<void()> fn);
    StorePurchase Complete(const std::string& productId, bool recordNew);
    const content::StoreProduct* Product(const std::string& id) const;

    content::StoreData config_;
    std::mt19937_64 rng_;
    StoreListener* listener_ = nullptr;
    std::set<std::string> nonConsumables_, registered_;
    struct Due {
        double at;
        std::function<void()> fn;
    };
    std::deque<Due> due_;
    double now_ = 0.0;
    bool ready_ = false;
    bool hasForcedFailure_ = false;
    PurchaseFailureReason forcedFailure_ = PurchaseFailureReason::Unknown;
};

}  // namespace hideseek
