/*
 * Takes a store purchase from the button to the grant. Start connects OnItemPurchased and brings
 * up the gaming services, then billing; from there the store answers through the StoreListener
 * methods. The flag manualPurchase links the two sides: PurchaseItem sets it, Restore clears it,
 * and ProcessPurchase reads it to tell a product bought now from a restored one. With
 * validateOnPurchase set, the grant of a bought product comes from OnValidationAnswer instead of
 * ProcessPurchase.
 */
#include "services/IAPController.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "services/ReceiptValidator.h"
#include "services/StoreProducts.h"
#include "services/ValidationAnswer.h"

#ifndef HIDESEEK_VERSION
// Used when the build defines no version; it goes into the validation request.
#define HIDESEEK_VERSION "0.1.0"
#endif

namespace hideseek {

IAPController* IAPController::Instance = nullptr;

namespace {
constexpr size_t kLoggedAnswerBytes = 1024;
constexpr const char* kRedacted = "[redacted]";

// Outside input goes to the log shortened and with control characters shown as '?'.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, kLoggedAnswerBytes);
    // The cast matters where char is signed: bytes from 0x80 up would be negative, and UTF-8 text
    // would turn into question marks.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    // A 1500-byte answer is logged as its first 1024 bytes followed by "... (1500 bytes)".
    if (text.size() > kLoggedAnswerBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}
}  // namespace

IAPController::IAPController(const content::StoreData& config, StoreBackend& store, ServiceTimers& timers,
                             ReceiptValidator& validator)
    : store_(store), timers_(timers), validator_(validator) {
    if (Instance) spdlog::warn("GT >> a second IAPController stays unused");
    else Instance = this;
    consumaleIapSkus = config.consumaleIapSkus;
    nonConsumaleIapSkus = config.nonConsumaleIapSkus;
    environment = config.environment;
    studioName = config.studioName;
    bundleId = config.bundleId;
    activeURL = config.activeURL;
    validateOnPurchase = config.validateOnPurchase;
    // Read once, here; a changed variable or file takes effect only with a new controller.
    secretKey = LoadSecret(config);
}

IAPController::~IAPController() {
    if (Instance == this) Instance = nullptr;
}

std::string IAPController::LoadSecret(const content::StoreData& config) {
    // A variable that is set but empty counts as unset, and the file is tried next.
    if (!config.secretEnv.empty())
        if (const char* v = std::getenv(config.secretEnv.c_str()); v && *v) return v;
    if (config.secretFile.empty()) return {};
    std::string path = config.secretFile;
    if (path.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (!home) return {};
        // Only the "~" is dropped and the slash stays: with HOME "/h", "~/x" becomes "/h/x".
        path = std::string(home) + path.substr(1);
    }
    // Only the first line counts. Trailing carriage returns and spaces are removed because getline
    // strips just the newline, and a leftover character would become part of the secret.
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

void IAPController::Start() {
    if (started_) return;
    started_ = true;
    // Replaces any handler set earlier, so a custom one has to be assigned after Start. AdsManager
    // is looked up at each purchase.
    OnItemPurchased = [](const std::string& id, bool restored) {
        if (AdsManager::instance) AdsManager::instance->CheckPurchaseItem(id, restored);
    };
    spdlog::info("Initializing Gaming Services");
    std::string error;
    const bool ok = store_.InitializeGamingServices(environment, [this] {
        spdlog::info("Gaming Services Initialized");
        // The product lists are read when the timer fires, so changes made to them before that
        // still count.
        timers_.After(engine::Time::realtimeAsDouble(), 2.0,
                      [this] { store_.InitializePurchasing(consumaleIapSkus, nonConsumaleIapSkus, *this); });
    }, error);
    if (!ok && AnalyticsAdsManager::instance)
        AnalyticsAdsManager::instance->SendErrorEvent("Gaming Services Initialization Failed " + error);
}

void IAPController::OnInitialized() {
    spdlog::info("In-App Purchasing successfully initialized");
    // PurchaseItem asks the store for nothing until this is set.
    isBillingSupported = true;
}

// isBillingSupported stays as it was, so after a failed first start PurchaseItem still does not
// reach the store.
void IAPController::OnInitializeFailed(const std::string& reason, const std::string& message) {
    std::string line = "Purchasing failed to initialize. Reason: " + reason + ".";
    if (!message.empty()) line += " More details: " + message;
    spdlog::warn("{}", line);
}

void IAPController::PurchaseItem(const std::string& sku) {
    spdlog::info("purchasing item");
    // Set before InitiatePurchase, so that ProcessPurchase sees it however soon the store answers.
    manualPurchase = true;
    spdlog::info("Purchasing Object: {}", sku);
    if (isBillingSupported) store_.InitiatePurchase(sku);
    // Coming back from the store screen shows no app-open advert.
    if (AdsManager::instance) AdsManager::instance->canShowAppOpenAd = false;
}

void IAPController::Restore() {
    // A purchase that failed earlier leaves manualPurchase set; restored products must not count
    // as bought now (a restored "allinone" would pay its tickets again).
    manualPurchase = false;
    isRestoring = true;
    store_.RestoreTransactions([this](bool ok, const std::string& error) {
        isRestoring = false;
        if (ok) spdlog::info("Restore Successful");
        else spdlog::warn("Restore Failed with error: {}", error);
    });
}

// Grants a product as bought now, without the store, a receipt check or an analytics event.
void IAPController::ObjectBought(const std::string& productID) {
    if (OnItemPurchased) OnItemPurchased(productID, false);
}

int IAPController::GetPrice(const std::string& productId) {
    const StoreProductInfo* p = FindStoreProduct(productId);
    return p ? p->priceCents : 0;
}

void IAPController::ProcessPurchase(const StorePurchase& purchase) {
    const std::string& id = purchase.productId;
    spdlog::info("Object Local Price String is: {}", purchase.localizedPriceString);
    spdlog::info("Object Local Price is: {}", purchase.localizedPrice);
    spdlog::info("Object Currency Code is: {}", purchase.isoCurrencyCode);
    if (manualPurchase) {
        // The request only starts here; its grant follows when the server answers, after this
        // method has returned.
        if (validateOnPurchase) ValidateFromServer(purchase.receipt, id, false);
        else if (OnItemPurchased) OnItemPurchased(id, false);
        // Reported at once, with or without validation. The amount is the product table's price in
        // US cents, not the localised price logged above.
        if (AnalyticsAdsManager::instance)
            AnalyticsAdsManager::instance->SendBusinessEvent("USD", GetPrice(id), "s", "s", "s", purchase.receipt,
                                                             purchase.transactionID);
    } else if (OnItemPurchased) {
        // Nobody pressed a buy button for this one, so the handler is told it is restored.
        OnItemPurchased(id, true);
    }
    // One press covers one purchase: the next product delivered counts as restored unless
    // PurchaseItem is called again.
    manualPurchase = false;
    spdlog::info("Purchase Complete - Product: {}", id);
    store_.ConfirmPendingPurchase(id, purchase.transactionID);
}

// Only logs. manualPurchase keeps its value, which is why Restore clears it.
void IAPController::OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason,
                                     const std::string& message) {
    if (message.empty())
        spdlog::warn("Purchase failed - Product: '{}', PurchaseFailureReason: {}", productId, NameOf(reason));
    else
        spdlog::warn("Purchase failed - Product: '{}', Purchase failure reason: {}, Purchase failure details: {}",
                     productId, NameOf(reason), message);
}

std::string IAPController::ValidationBody(const std::string& receiptData, const std::string& productID,
                                          bool redacted) const {
    const int cents = GetPrice(productID);
    // An ordered object keeps the fields in the order they are added; the plain json type would
    // sort them by name.
    nlohmann::ordered_json body;
    body["receiptData"] = receiptData;
    body["secretKey"] = redacted ? std::string(kRedacted) : secretKey;
    body["PackageName"] = bundleId;
    body["inAppItem"] = productID;
    body["isSandbox"] = "0";
    body["studioID"] = studioName;
    // Cents become a decimal text with two digits after the point: 499 gives "4.99", 1005 gives
    // "10.05", and an unknown product gives "0.00".
    body["price"] = std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
    body["version"] = HIDESEEK_VERSION;
    // Bytes that are not valid UTF-8, for example in a receipt, are replaced; by default dump
    // would throw on them.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void IAPController::ValidateFromServer(const std::string& receiptData, const std::string& productID, bool isRestored) {
    isRestoring = false;
    // Without an address or a secret no request leaves, so no answer comes and the product is not
    // granted through this path.
    if (activeURL.empty()) {
        spdlog::warn("GT >> receipt validation has no server address (store.json validation.activeURL); nothing sent");
        return;
    }
    if (secretKey.empty()) {
        spdlog::warn("GT >> receipt validation has no secret (the environment variable or the secret file named in "
                     "store.json); nothing sent");
        return;
    }
    // The body is built twice: the log gets the one with the secret replaced, the server the real
    // one. Keep the last argument true here.
    spdlog::info("Sending to {} and data is {}", activeURL, ValidationBody(receiptData, productID, true));
    // The product id is captured by value because the answer may come after the caller's string is
    // gone.
    validator_.Post(activeURL, ValidationBody(receiptData, productID, false),
                    [this, productID, isRestored](const HttpAnswer& answer) {
                        OnValidationAnswer(answer, productID, isRestored);
                    });
}

void IAPController::OnValidationAnswer(const HttpAnswer& answer, const std::string& productID, bool isRestored) {
    if (!answer.error.empty()) spdlog::warn("Error: {}", answer.error);
    spdlog::info("Server Response is {}", Printable(answer.body));
    // A transport error ends here, after the body is logged, so a body that came with an error is
    // never parsed or granted.
    if (!answer.error.empty()) return;
    const ValidationAnswer parsed = ParseValidationAnswer(answer.body);
    if (!parsed.parsed) {
        spdlog::warn("GT >> receipt validation answer refused: {}; nothing granted", parsed.error);
        return;
    }
    // Codes other than 200 and 400 grant nothing.
    if (parsed.statusCode == 200) {
        spdlog::info("Server Response 200 {}", productID);
        if (OnItemPurchased) OnItemPurchased(productID, false);
    } else if (parsed.statusCode == 400) {
        spdlog::info("Server Response 400");
        // ProcessPurchase passes isRestored as false, so a 400 for its purchases grants nothing.
        if (isRestored && OnItemPurchased) OnItemPurchased(productID, true);
    }
}

}  // namespace hideseek
