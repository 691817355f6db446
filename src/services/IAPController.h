#pragma once
// Store purchases for the whole run of the program: starts the gaming services and billing, buys
// and restores products through the StoreBackend, hands each completed purchase to
// AdsManager::CheckPurchaseItem (OnItemPurchased) and reports it to analytics; offers the
// receipt-validation request. Created once by Services; callbacks arrive at the start of a frame.
#include <functional>
#include <string>
#include <vector>

#include "content/StoreData.h"
#include "services/ServiceTimers.h"
#include "services/StoreBackend.h"

namespace hideseek {

class ReceiptValidator;
struct HttpAnswer;

class IAPController : public StoreListener {
public:
    static IAPController* Instance;

    IAPController(const content::StoreData& config, StoreBackend& store, ServiceTimers& timers,
                  ReceiptValidator& validator);
    ~IAPController() override;
    IAPController(const IAPController&) = delete;
    IAPController& operator=(const IAPController&) = delete;

    std::vector<std::string> consumaleIapSkus, nonConsumaleIapSkus;
    bool isBillingSupported = false;
    std::string environment = "production";
    std::string studioName, bundleId, activeURL;
    // The validation secret, read at start-up from the environment variable or the settings file
    // named in store.json; never logged and never in code or content.
    std::string secretKey;
    bool validateOnPurchase = false;
    bool manualPurchase = false;
    bool isRestoring = false;
    std::function<void(const std::string& productId, bool restored)> OnItemPurchased;

    // Connects the grant, logs and starts the gaming services, then billing 2 s after they answer.
    void Start();
    void PurchaseItem(const std::string& sku);
    void Restore();
    void ObjectBought(const std::string& productID);
    // In US cents; 0 for an id not in the product table.
    static int GetPrice(const std::string& productId);
    // POSTs the receipt to `activeURL`; a 200 answer grants the product, a 400 only a restored one.
    void ValidateFromServer(const std::string& receiptData, const std::string& productID, bool isRestored);

    // The request body, and the same with the secret replaced, for the log.
    std::string ValidationBody(const std::string& receiptData, const std::string& productID, bool redacted) const;
    // The secret from `secretEnv`, else the first line of `secretFile` ("~/" the home folder); empty if neither.
    static std::string LoadSecret(const content::StoreData& config);

    // StoreListener
    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason, const std::string& message) override;
    void ProcessPurchase(const StorePurchase& purchase) override;
    void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason,
                          const std::string& message) override;

private:
    void OnValidationAnswer(const HttpAnswer& answer, const std::string& productID, bool isRestored);

    StoreBackend& store_;
    ServiceTimers& timers_;
    ReceiptValidator& validator_;
    bool started_ = false;
};

}  // namespace hideseek
