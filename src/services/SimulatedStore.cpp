/*
 * Plays the billing service in-process. Each request packs its answer into a closure, Later stamps
 * it with a due time, and Update runs it once the clock reaches that time. InitializePurchasing
 * has to be called, and its queued answer delivered, before a purchase or a restore is accepted.
 * Ownership, the receipt counter and unconfirmed transactions live in PlayerPrefs rather than in
 * members, so they outlast the object; Complete writes them and ConfirmPendingPurchase removes the
 * pending one.
 */
#include "services/SimulatedStore.h"

#include <spdlog/spdlog.h>

#include "engine/prefs/Prefs.h"

namespace hideseek {

const char* NameOf(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

namespace {
// The product id is part of the key, so a product has its own ownership flag and at most one
// unconfirmed transaction.
std::string OwnedKey(const std::string& id) { return "StoreOwned:" + id; }
std::string PendingKey(const std::string& id) { return "StorePending:" + id; }
constexpr const char* kReceipts = "StoreReceipts";
}  // namespace

// The cast widens before the shift, so high bits of the configured seed survive; a configured seed
// of 1 flips bit 17 of the argument. The same pair of seeds repeats the same draws.
SimulatedStore::SimulatedStore(const content::StoreData& config, uint64_t seed)
    : config_(config), rng_(seed ^ (static_cast<uint64_t>(config.seed) << 17)) {}

const content::StoreProduct* SimulatedStore::Product(const std::string& id) const {
    for (const auto& p : config_.products)
        if (p.id == id) return &p;
    return nullptr;
}

// The latency is the same for each entry, so with a clock that never runs backwards the queue
// stays sorted and Update need look only at the front.
void SimulatedStore::Later(std::function<void()> fn) { due_.push_back({now_ + config_.latency, std::move(fn)}); }

bool SimulatedStore::InitializeGamingServices(const std::string& environment, std::function<void()> done,
                                              std::string& error) {
    if (config_.gamingServicesFail) {
        error = "the simulated gaming services are set to fail (store.json simulation.gamingServicesFail)";
        return false;
    }
    spdlog::info("GT >> simulated gaming services, environment {}", environment);
    Later(std::move(done));
    return true;
}

void SimulatedStore::InitializePurchasing(const std::vector<std::string>& consumables,
                                          const std::vector<std::string>& nonConsumables, StoreListener& listener) {
    // Only the address is kept, so the listener must outlive the queued answers that call it.
    listener_ = &listener;
    registered_.clear();
    registered_.insert(consumables.begin(), consumables.end());
    registered_.insert(nonConsumables.begin(), nonConsumables.end());
    nonConsumables_ = std::set<std::string>(nonConsumables.begin(), nonConsumables.end());
    Later([this] {
        if (config_.billingUnavailable) {
            listener_->OnInitializeFailed("PurchasingUnavailable", "billing is switched off in store.json");
            return;
        }
        // Set before the callback, so a listener that starts a purchase from OnInitialized is not
        // turned away.
        ready_ = true;
        listener_->OnInitialized();
        // Paid but never confirmed (the game stopped in between): delivered again.
        for (const std::string& id : registered_)
            if (engine::PlayerPrefs::HasKey(PendingKey(id))) listener_->ProcessPurchase(Complete(id, false));
    });
}

StorePurchase SimulatedStore::Complete(const std::string& productId, bool recordNew) {
    StorePurchase p;
    p.productId = productId;
    if (const content::StoreProduct* product = Product(productId)) {
        p.localizedPriceString = product->localizedPrice;
        p.localizedPrice = product->price;
        p.isoCurrencyCode = product->currency;
    }
    // A delivery that is not new keeps the stored transaction, say "sim-7", so a later confirm
    // matches it; with none stored it becomes "restore-" plus the id.
    std::string transaction = engine::PlayerPrefs::GetString(PendingKey(productId));
    if (!recordNew && transaction.empty()) transaction = "restore-" + productId;
    if (recordNew) {
        const int n = engine::PlayerPrefs::GetInt(kReceipts) + 1;
        engine::PlayerPrefs::SetInt(kReceipts, n);
        transaction = "sim-" + std::to_string(n);
        if (nonConsumables_.count(productId)) engine::PlayerPrefs::SetInt(OwnedKey(productId), 1);
        // Written before the listener sees the purchase, so an interruption while granting leaves
        // a key for the next start to find.
        engine::PlayerPrefs::SetString(PendingKey(productId), transaction);
    }
    p.transactionID = transaction;
    p.receipt = R"({"Store":"SimulatedStore","TransactionID":")" + transaction + R"(","Payload":")" + productId + "\"}";
    return p;
}

void SimulatedStore::InitiatePurchase(const std::string& productId) {
    if (!ready_ || !listener_) return;
    // The forced failure is used up and the draw taken now, not when the answer runs, so both
    // belong to this call. A forced purchase still consumes one draw.
    const bool forced = hasForcedFailure_;
    const PurchaseFailureReason forcedReason = forcedFailure_;
    hasForcedFailure_ = false;
    const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    Later([this, productId, forced, forcedReason, draw] {
        auto fail = [&](PurchaseFailureReason r, const std::string& message) {
            listener_->OnPurchaseFailed(productId, r, message);
        };
        if (forced) return fail(forcedReason, "failure asked for by a test");
        if (!registered_.count(productId) || !Product(productId))
            return fail(PurchaseFailureReason::ProductUnavailable, "the store does not sell this product");
        if (engine::PlayerPrefs::HasKey(PendingKey(productId)))
            return fail(PurchaseFailureReason::ExistingPurchasePending, "an earlier purchase awaits confirmation");
        // One draw decides both chances: with cancelRate 0.1 and failureRate 0.05, 0.07 cancels,
        // 0.12 declines and 0.4 sells.
        if (draw < config_.cancelRate) return fail(PurchaseFailureReason::UserCancelled, "the player closed the store");
        if (draw < config_.cancelRate + config_.failureRate)
            return fail(PurchaseFailureReason::PaymentDeclined, "the payment was declined");
        listener_->ProcessPurchase(Complete(productId, true));
    });
}

void SimulatedStore::RestoreTransactions(std::function<void(bool, const std::string&)> done) {
    if (!ready_ || !listener_) {
        if (done) done(false, "billing is not initialised");
        return;
    }
    Later([this, done] {
        for (const std::string& id : nonConsumables_)
            if (engine::PlayerPrefs::GetInt(OwnedKey(id)) == 1) listener_->ProcessPurchase(Complete(id, false));
        if (done) done(true, "");
    });
}

void SimulatedStore::ConfirmPendingPurchase(const std::string& productId, const std::string& transactionID) {
    // The ids must match, so confirming an old transaction cannot clear a newer one.
    if (engine::PlayerPrefs::GetString(PendingKey(productId)) == transactionID)
        engine::PlayerPrefs::DeleteKey(PendingKey(productId));
}

void SimulatedStore::Update(double now) {
    now_ = now;
    while (!due_.empty() && due_.front().at <= now) {
        // The entry leaves the queue before it runs, so the callback can queue more work without
        // disturbing the loop.
        auto fn = std::move(due_.front().fn);
        due_.pop_front();
        fn();
    }
}

}  // namespace hideseek
