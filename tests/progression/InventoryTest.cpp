// The inventory and its screens on the real scene: ownership, advert counts, buying, choosing.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "match/MatchFixture.h"
#include "progression/InventoryManager.h"
#include "runner/UiScript.h"

namespace {

using namespace match_test;

// Exercises ownership of characters, pets and throwables through the buttons a player presses,
// then checks the saved keys, the coin balance and the reported events together. Most tests seed
// the saved keys first and build the level afterwards, because the managers take their state from
// those keys on start. PressNamed finds a button by its object name and gives false both when
// there is none and when the button refuses the press. A few tests call the manager directly, to
// reach cases that the screens do not offer.
class Inventory : public MatchScene {
protected:
    InventoryManager* Inv() { return InventoryManager::instance; }
    bool PressNamed(const std::string& name) {
        engine::Button* b = runner::UiScript::FindButton(name);
        return b && b->Invoke();
    }
};

// The decimals shown depend on the size: 1250 is 1.25k and rounds up to 1.3k, 12340 keeps two
// decimals, and 123456789 goes back to one. Trailing zeros are dropped, so 99999 rounds to 100k. A
// negative number is not shortened, only grouped by thousands.
TEST(InventoryFormat, FormatNumberKeepsAtMostTheShownDecimals) {
    struct Case {
        long long n;
        const char* shown;
    };
    for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1k"}, Case{1250, "1.3k"}, Case{1500, "1.5k"},
                   Case{12340, "12.34k"}, Case{99999, "100k"}, Case{250000, "250k"}, Case{2000000, "2M"},
                   Case{12345678, "12.35M"}, Case{123456789, "123.5M"}, Case{-1500, "-1,500"}})
        EXPECT_EQ(InventoryManager::FormatNumber(c.n), c.shown) << c.n;
}

TEST_F(Inventory, AFreshInstallOwnsCharacterAndThrowableZeroAndNoPet) {
    BuildAtLevel(0);
    EXPECT_TRUE(Inv()->IsCharacterOwned(0));
    EXPECT_TRUE(Inv()->IsThrowableOwned(0));
    EXPECT_FALSE(Inv()->IsCharacterOwned(1));
    for (int i = 0; i < Inv()->totalPets; ++i) EXPECT_FALSE(Inv()->IsPetOwned(i)) << i;
    // Marks the advert counts as written, so a later start leaves them alone; the next check shows
    // that the content's value was stored.
    EXPECT_EQ(keys::RewardedCountSaved.Get(), 1);
    EXPECT_EQ(keys::RewardedAdsCharacter.At(5).Get(), Content().shop().charactersRewardedAds[5]);
}

// The stored advert counts are written once: new content values later do not overwrite them, and a
// count an older save wrote upwards (adverts watched) counts towards the adverts needed.
TEST_F(Inventory, AdvertCountsAreStoredOnceAndKeptWhenTheContentChanges) {
    keys::RewardedAdsCharacter.At(2).Set(1);  // one advert watched, as older saves counted
    // A bare scene without the match objects lets the test choose the advert counts itself before
    // starting the manager.
    scene = std::make_unique<engine::Scene>("bare");
    engine::Scene::SetCurrent(scene.get());
    auto* first = scene->CreateGameObject("Inv")->AddComponent<InventoryManager>();
    first->charactersRewardedAds = {0, 3, 3, 5};
    // Character 2 needs 3 adverts and the older save has 1 watched, so 3 - 1 = 2 is stored as
    // still needed. Character 1 has no saved count and gets the full 3.
    first->Inventory_Start();
    EXPECT_EQ(keys::RewardedAdsCharacter.At(1).Get(), 3);
    EXPECT_EQ(keys::RewardedAdsCharacter.At(2).Get(), 2);
    EXPECT_EQ(first->AdvertsNeeded(3), 5);
    first->SaveCharactersRewardedAds(3);
    EXPECT_EQ(keys::RewardedAdsCharacter.At(3).Get(), 4);

    // A second manager on the same preferences stands for a later run with changed content. Its
    // nines must be ignored, and character 2 must stay at 2: converting the old count a second
    // time would change it again.
    auto* later = scene->CreateGameObject("Inv2")->AddComponent<InventoryManager>();
    later->charactersRewardedAds = {0, 9, 9, 9};
    later->Inventory_Start();
    EXPECT_EQ(later->AdvertsNeeded(1), 3);
    EXPECT_EQ(later->AdvertsNeeded(2), 2);
    EXPECT_EQ(later->AdvertsNeeded(3), 4);
}

TEST_F(Inventory, AdvertOnlyCharacterHidesItsCoinButtonAndTheLastAdvertUnlocks) {
    BuildAtLevel(0);
    // Taken from the content rather than fixed, so the test follows the shop's list of characters
    // that coins cannot buy.
    const int advertOnly = Content().shop().rewardedAdCharacters.front();
    ASSERT_TRUE(PressNamed("Characters"));
    ASSERT_EQ(made.ui->currentPanel, Panel::CharacterSelection);
    ASSERT_TRUE(PressNamed("Character" + std::to_string(advertOnly)));
    EXPECT_FALSE(Inv()->CoinsUnlockButton->gameObject().activeSelf());
    EXPECT_TRUE(Inv()->RewardedUnlockButton->gameObject().activeInHierarchy());
    // Switching to a character sold for coins must bring the coin button back, not leave it hidden
    // from the previous choice.
    ASSERT_TRUE(PressNamed("Character1"));
    EXPECT_TRUE(Inv()->CoinsUnlockButton->gameObject().activeInHierarchy());
    EXPECT_EQ(Inv()->priceText->text, InventoryManager::FormatNumber(Content().shop().characterPrices[1]));

    // Each advert counts down; with one left the advert unlocks.
    ASSERT_TRUE(PressNamed("Character" + std::to_string(advertOnly)));
    const int needed = Inv()->AdvertsNeeded(advertOnly);
    // With a single advert needed the loop would go straight to the unlock and never test the
    // countdown.
    ASSERT_GT(needed, 1);
    for (int watched = 1; watched <= needed; ++watched) {
        // Remembers where this round's events begin. The countdown event repeats each round, so a
        // search from the start would be satisfied by an earlier advert.
        const size_t before = Events().size();
        ASSERT_TRUE(Press(Inv()->RewardedUnlockButton));
        Run(1.0f);
        const auto events = Events();
        // With 3 adverts needed, the first two report the countdown and the third reports the
        // unlock.
        const std::string expected = watched < needed ? "Rewards:EarnedReward:UpdateCharacterRadCount"
                                                      : "Rewards:EarnedReward:CharacterUnlock";
        EXPECT_NE(std::find(events.begin() + static_cast<long>(before), events.end(), expected), events.end()) << watched;
        if (watched < needed) {
            EXPECT_EQ(Inv()->AdvertsNeeded(advertOnly), needed - watched);
            EXPECT_FALSE(Inv()->IsCharacterOwned(advertOnly));
        }
    }
    EXPECT_TRUE(Inv()->IsCharacterOwned(advertOnly));
    // The last advert also chooses the character; no separate press is needed.
    EXPECT_EQ(keys::CurrentCharacter.Get(), advertOnly);
}

TEST_F(Inventory, TooFewCoinsSpendNothingAndShowTheNoticeOnce) {
    keys::GameCoins.Set(100);
    BuildAtLevel(0);
    ASSERT_TRUE(PressNamed("Characters"));
    ASSERT_TRUE(PressNamed("Character1"));  // 250 coins
    ASSERT_TRUE(Press(Inv()->CoinsUnlockButton));
    engine::GameObject* notice = made.ui->notEnoughCoins.get();
    ASSERT_TRUE(notice->activeSelf());
    // Stops while the notice is still growing, so that a restarted animation would show as a
    // changed scale after the second press.
    Run(0.25f);
    const float grown = notice->transform().localScale().x;
    EXPECT_GT(grown, 0.0f);
    ASSERT_TRUE(Press(Inv()->CoinsUnlockButton));  // while it is up: no second notice
    EXPECT_FLOAT_EQ(notice->transform().localScale().x, grown);
    EXPECT_EQ(gm->totalCoins, 100);
    EXPECT_EQ(keys::GameCoins.Get(), 100);
    EXPECT_FALSE(Inv()->IsCharacterOwned(1));
    // The notice hides by itself, and the flag that marks it as showing must drop with it.
    Run(1.5f);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_FALSE(made.ui->notEnoughCoinsOverlyReady);
}

// Bought with coins, a character is chosen, dresses the player's bodies, and the next screen opens
// with it chosen; buying it again spends nothing.
TEST_F(Inventory, BuyingAndChoosingDressesThePlayerAcrossALevelChange) {
    // Saved before the build, so that the game starts with this balance.
    keys::GameCoins.Set(1000);
    BuildAtLevel(0);
    ASSERT_TRUE(PressNamed("Characters"));
    ASSERT_TRUE(PressNamed("Character3"));
    ASSERT_TRUE(Press(Inv()->CoinsUnlockButton));
    EXPECT_TRUE(Inv()->IsCharacterOwned(3));
    EXPECT_EQ(gm->totalCoins, 1000 - Content().shop().characterPrices[3]);
    EXPECT_EQ(keys::CurrentCharacter.Get(), 3);
    // Character 0, owned from the start, and character 3 make two.
    EXPECT_EQ(keys::UnlockCharacters.Get(), 2);
    EXPECT_TRUE(Sent("Characters:Character3:Selected"));
    EXPECT_TRUE(Sent("Characters:Character4:CharacterUnlocked"));  // numbered from 1
    // Calls the purchase directly, past the button, to show that the manager itself refuses to
    // charge for an owned character.
    Inv()->UnlockCoinsCharacter();
    EXPECT_EQ(gm->totalCoins, 1000 - Content().shop().characterPrices[3]);
    ASSERT_TRUE(PressNamed("CloseCharacters"));
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
    // The typed totals end on the new balance.
    Run(1.6f);
    // The labels count up or down over time, so they are compared only after the run above has let
    // them finish.
    for (auto& t : gm->totalCoinsTexts) EXPECT_EQ(t->text, std::to_string(gm->totalCoins));

    StartAsHider();
    // The choice made in the menu must reach the body used in the match, not only the saved key.
    EXPECT_EQ(gm->PlayerCharacter()->currentSkin, 3);
    // Ends the level as won, so that the complete screen offers the next level. The second start
    // then proves that the skin comes through the change of level.
    gm->StartCoroutine(gm->GameOver(0.5f, true));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 10.0f));
    ASSERT_TRUE(Press(made.ui->nextLevelBtn));
    Run(1.0f);
    StartAsHider();
    EXPECT_EQ(gm->PlayerCharacter()->currentSkin, 3);
}

TEST_F(Inventory, PetsAndThrowablesAreBoughtAndChosen) {
    keys::GameCoins.Set(2000);
    BuildAtLevel(0);
    ASSERT_TRUE(PressNamed("Pets"));
    ASSERT_EQ(made.ui->currentPanel, Panel::PetsSelection);
    ASSERT_TRUE(PressNamed("Pet0"));
    ASSERT_TRUE(Press(Inv()->petsUnlockByCoins));
    EXPECT_TRUE(Inv()->IsPetOwned(0));
    // Events number pets from 1, so index 0 is reported as Pet1.
    EXPECT_TRUE(Sent("Pets:Pet1:PetUnlocked"));
    EXPECT_TRUE(Sent("Pets:Pet1:Selected"));
    ASSERT_TRUE(PressNamed("ClosePets"));
    ASSERT_TRUE(PressNamed("Throwables"));
    ASSERT_TRUE(PressNamed("Throwable1"));
    ASSERT_TRUE(Press(Inv()->throwableUnlockByCoins));
    EXPECT_TRUE(Inv()->IsThrowableOwned(1));
    EXPECT_EQ(keys::CurrentThrowable.Get(), 1);
    // Both purchases come out of one balance, and nothing else may have changed it in between.
    EXPECT_EQ(gm->totalCoins, 2000 - Content().shop().petsPrices[0] - Content().shop().throwablePrices[1]);
    ASSERT_TRUE(PressNamed("CloseThrowables"));
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
}

TEST_F(Inventory, UnlockEverythingOwnsEveryItemAndRemovesAdverts) {
    BuildAtLevel(0);
    Inv()->UnlockEverything();
    for (int i = 0; i < Inv()->totalCharacters; ++i) EXPECT_TRUE(Inv()->IsCharacterOwned(i)) << i;
    for (int i = 0; i < Inv()->totalPets; ++i) EXPECT_TRUE(Inv()->IsPetOwned(i)) << i;
    for (int i = 0; i < Inv()->totalThrowables; ++i) EXPECT_TRUE(Inv()->IsThrowableOwned(i)) << i;
    // Used here as a yes or no: false once no character is left to unlock.
    EXPECT_FALSE(Inv()->CharacterUnlockCount());
    EXPECT_EQ(keys::AllinOne.Get(), 1);
    EXPECT_EQ(keys::AllCharacters.Get(), 1);
    EXPECT_EQ(keys::NoAds.Get(), 1);
    EXPECT_TRUE(Sent("MainMenu:AllinOne:Purchased"));
}

TEST_F(Inventory, NotificationIconShowsWhenSomePriceIsBelowTheCoins) {
    BuildAtLevel(0);
    // 250 is below 260, so the skins icon lights; 300 is not, so the items icon stays dark.
    Inv()->NotificationIconShow({0, 250, 500}, {0, 300}, 260);
    EXPECT_TRUE(Inv()->notificationIconSkins->activeSelf());
    EXPECT_FALSE(Inv()->notificationIconItems->activeSelf());
    // With exactly 250 coins nothing lights. The leading 0 is below 250 too, so the free first
    // entry must not count.
    Inv()->NotificationIconShow({0, 250, 500}, {0, 300}, 250);  // strictly below
    EXPECT_FALSE(Inv()->notificationIconSkins->activeSelf());
    // Coins paid refresh the icons.
    gm->CheckCoins(400, "");
    EXPECT_TRUE(Inv()->notificationIconSkins->activeSelf());
    EXPECT_TRUE(Inv()->notificationIconItems->activeSelf());
}

// Saved indices past the end and below zero must not be used to index the item lists when the
// screens open.
TEST_F(Inventory, BadSavedIndicesNeverCrashTheScreens) {
    keys::CurrentCharacter.Set(999);
    keys::CurrentPet.Set(-4);
    keys::CurrentThrowable.Set(77);
    BuildAtLevel(0);
    EXPECT_TRUE(PressNamed("Characters"));
    EXPECT_TRUE(PressNamed("CloseCharacters"));
    EXPECT_TRUE(PressNamed("Pets"));
    EXPECT_TRUE(PressNamed("ClosePets"));
    EXPECT_TRUE(PressNamed("Throwables"));
    EXPECT_TRUE(PressNamed("CloseThrowables"));
    // Direct calls with indices outside the list must return without touching an item or leaving
    // the menu.
    Inv()->CheckCharacterStatus(-1);
    Inv()->UnlockCharacter(5000);
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
}

}  // namespace
