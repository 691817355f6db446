// Store purchases through the simulated billing service: grants, restores, failures.
#include <gtest/gtest.h>

#include "services/ServicesSceneFixture.h"
#include "services/SimulatedStore.h"
#include "services/StoreProducts.h"
#include "shared/PrefKeys.h"

namespace services_test {
namespace {

using hideseek::PurchaseFailureReason;

std::string Sku(const char* name) { return std::string(hideseek::kProductPrefix) + name; }

class StorePurchase : public ServicesScene {
public:
    // Billing becomes ready only after some frames, so this steps for up to 5 s. A failed ASSERT
    // here makes the test framework skip the test body.
    void SetUp() override {
        ServicesScene::SetUp();
        iap = services->iap.get();
        iap->Start();
        ASSERT_TRUE(RunUntil([&] { return iap->isBillingSupported; }, 5.0f));
    }
    // The purchase is answered during later frames, so one second is stepped before the caller
    // checks any result.
    void Buy(const std::string& sku) {
        iap->PurchaseItem(sku);
        Run(1.0f);
    }
    // A failed cast to a reference throws, so another kind of store ends the test instead of
    // yielding null.
    hideseek::SimulatedStore& store() { return dynamic_cast<hideseek::SimulatedStore&>(services->store()); }

    // Borrowed from services and not refreshed by MakeServicesNow; after a rebuild, use
    // services->iap instead.
    hideseek::IAPController* iap = nullptr;
};

TEST_F(StorePurchase, BuyingNoAdsTwiceKeepsAdvertsRemovedAndHidesTheBannerAgain) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Set by hand in both rounds, so the second purchase again has a banner to hide.
        ads->bannerDisplayed = true;
        Buy(Sku("noads"));
        EXPECT_EQ(hideseek::keys::NoAds.Get(), 1);
        EXPECT_EQ(ads->noAds, 1);
        EXPECT_FALSE(ads->bannerDisplayed);
        // The count equals the round, 1 then 2: a repeated purchase is processed again and not
        // dropped as already owned.
        EXPECT_EQ(Count("MainMenu:NoAds:Purchased"), round);
    }
    EXPECT_FALSE(iap->manualPurchase);
    EXPECT_EQ(hideseek::IAPController::GetPrice(Sku("noads")), 299);
}

TEST_F(StorePurchase, ARestoredAllInOneUnlocksEverythingButAddsNoTickets) {
    Buy(Sku("allinone"));
    EXPECT_EQ(gm->totalTickets, 350);
    EXPECT_TRUE(inventory->IsCharacterOwned(inventory->totalCharacters - 1));
    // A fresh device with the same store account.
    gm->totalTickets = 0;
    // Locks the last character again directly in the saved progress, so that only the restore can
    // make it owned below.
    hideseek::keys::Character.At(inventory->totalCharacters - 1).Set("Locked");
    // A failed purchase first leaves manualPurchase set; the restore must still not pay tickets.
    store().FailNextPurchase(PurchaseFailureReason::PaymentDeclined);
    Buy(Sku("cp100"));
    EXPECT_TRUE(iap->manualPurchase);
    iap->Restore();
    Run(1.0f);
    EXPECT_EQ(gm->totalTickets, 0);
    EXPECT_TRUE(inventory->IsCharacterOwned(inventory->totalCharacters - 1));
    // One event comes from the purchase and one from the restore, so a restore is reported like a
    // purchase although it pays no tickets.
    EXPECT_EQ(Count("MainMenu:AllinOne:Purchased"), 2);
}

TEST_F(StorePurchase, PacksAndCoinPacksGrantTheirAmountsWithTheirEvents) {
    struct Case {
        const char* product;
        int tickets, coins;
        const char* event;
    };
    for (const Case& c : {Case{"starterpack", 35, 0, "MainMenu:StarterPack:Purchased"},
                          Case{"supermegapack", 200, 0, "MainMenu:SuperMegaPack:Purchased"},
                          Case{"cp300", 0, 7500, "MainMenu:CashPack300:Purchased"},
                          Case{"cp600", 0, 500000, "MainMenu:CashPack600:Purchased"}}) {
        SCOPED_TRACE(c.product);
        // The cases share one scene and their grants add up, so only differences are checked:
        // after the first two packs the tickets have grown by 35 + 200 = 235, yet the second case
        // must see 200.
        const int tickets = gm->totalTickets, coins = gm->totalCoins;
        Buy(Sku(c.product));
        EXPECT_EQ(gm->totalTickets - tickets, c.tickets);
        EXPECT_EQ(gm->totalCoins - coins, c.coins);
        EXPECT_EQ(Count(c.event), 1);
    }
    // Looks at the recorder behind the analytics, where the four completed purchases must have
    // left exactly one business record each.
    auto& events = Recorded(*services).events;
    const auto business = std::count_if(events.begin(), events.end(), [](const auto& e) { return e.kind == "business"; });
    EXPECT_EQ(business, 4);
}

TEST_F(StorePurchase, FailedCancelledAndUnknownPurchasesGrantNothing) {
    const int coins = gm->totalCoins;
    for (PurchaseFailureReason r : {PurchaseFailureReason::UserCancelled, PurchaseFailureReason::PaymentDeclined}) {
        // Arms a failure for the next purchase only, so it is set again on each turn of the loop.
        store().FailNextPurchase(r);
        Buy(Sku("cp100"));
    }
    Buy(Sku("unknownthing"));  // not sold by the store
    EXPECT_EQ(gm->totalCoins, coins);
    // Completed by the store all the same (a product the game does not know): nothing, priced 0.
    iap->manualPurchase = true;
    // Calls the handler directly, because the store does not sell this product and would not
    // complete it. The flag was raised first, so the last check shows that a purchase granting
    // nothing still clears it.
    iap->ProcessPurchase({Sku("unknownthing"), "$1.00", 1.0, "USD", "{}", "t-1"});
    EXPECT_EQ(gm->totalCoins, coins);
    EXPECT_EQ(gm->totalTickets, 0);
    EXPECT_EQ(hideseek::IAPController::GetPrice(Sku("unknownthing")), 0);
    EXPECT_FALSE(iap->manualPurchase);
}

TEST_F(StorePurchase, APurchaseNotConfirmedBeforeTheProgramStoppedIsDeliveredAtTheNextStart) {
    Buy(Sku("cp200"));
    const int coins = gm->totalCoins;
    ASSERT_EQ(coins, 2500);
    // Paid, but the program stopped before granting: the store still holds it as pending.
    engine::PlayerPrefs::SetString("StorePending:" + Sku("cp200"), "sim-99");
    services->iap.reset();
    MakeServicesNow(false);
    // The rebuilt scene has a new manager, so the old balance is put back by hand. Delivery then
    // brings it to 2500 + 2500 = 5000, and the pending key must be gone so that a later start has
    // nothing left to pay.
    gm->totalCoins = coins;
    services->iap->Start();
    Run(3.5f);
    EXPECT_EQ(gm->totalCoins, coins + 2500);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("StorePending:" + Sku("cp200")));
}

TEST_F(StorePurchase, PurchasesBeforeBillingIsReadyDoNothing) {
    // SetUp has already started billing, so new services are made and Start is left out on
    // purpose.
    MakeServicesNow(false);
    // Raised beforehand, so the last check shows that the attempt lowers it even when no purchase
    // follows.
    ads->canShowAppOpenAd = true;
    services->iap->PurchaseItem(Sku("cp100"));
    Run(1.0f);
    EXPECT_EQ(gm->totalCoins, 0);
    EXPECT_FALSE(ads->canShowAppOpenAd);
}

}  // namespace
}  // namespace services_test
