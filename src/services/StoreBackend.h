#pragma once
// The store-billing service and the gaming-services start-up of the same vendor, behind
// IAPController. Every answer arrives through the listener from Update, on the main thread at the
// start of a frame; never from inside a call.
#include <functional>
#include <string>
#include <vector>

namespace hideseek {

struct StorePurchase {
    std::string productId;
    std::string localizedPriceString;
    double localizedPrice = 0.0;
    std::string isoCurrencyCode;
    std::string receipt;
    std::string transactionID;
};

enum class PurchaseFailureReason {
    PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid, UserCancelled,
    PaymentDeclined, DuplicateTransaction, Unknown
};
const char* NameOf(PurchaseFailureReason reason);

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& reason, const std::string& message) = 0;
    // A completed purchase, or a restored one delivered after Restore.
    virtual void ProcessPurchase(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason,
                                  const std::string& message) = 0;
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Starts the gaming services; false with the message when the start fails at once, else
    // `done` runs from a later Update.
    virtual bool InitializeGamingServices(const std::string& environment, std::function<void()> done,
                                          std::string& error) = 0;
    // Registers the products and starts billing; the answer is OnInitialized or OnInitializeFailed.
    virtual void InitializePurchasing(const std::vector<std::string>& consumables,
                                      const std::vector<std::string>& nonConsumables, StoreListener& listener) = 0;
    // Opens the store screen for `productId`; the answer is ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Delivers every owned non-consumable again through ProcessPurchase, then `done(ok, error)`.
    virtual void RestoreTransactions(std::function<void(bool, const std::string&)> done) = 0;
    // The game has granted the purchase; the store stops delivering it.
    virtual void ConfirmPendingPurchase(const std::string& productId, const std::string& transactionID) = 0;
    virtual void Update(double now) = 0;
};

}  // namespace hideseek
