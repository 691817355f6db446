// Key chests on the real scene: when they open, spending keys, prizes, the keys advert.
#include <gtest/gtest.h>

#include <set>

#include "match/MatchFixture.h"
#include "progression/InventoryManager.h"
#include "progression/KeyChestManager.h"

namespace {

using namespace match_test;

// Follows the key chest panel from opening to closing: keys saved before the build decide whether
// it shows, each opened chest costs a key and pays a prize, and an advert refills the keys once.
// OnlyPrize swaps the prize table for a single entry, which makes the drawn prize predictable. It
// has to run after the build, because the chest manager belongs to the built scene.
class KeyChests : public MatchScene {
protected:
    KeyChestManager* Chests() { return made.ui->keyChest.get(); }
    void OnlyPrize(KeyReward kind, int amount) { Chests()->allKeyRewards = {{kind, amount}}; }
};

TEST_F(KeyChests, ThreeKeysOpenThePanelOnlyOnAnOrdinaryLevel) {
    struct Case {
        int level;
        int keys;
        bool opens;
    };
    // Index 7 is the bonus level, index 5 the boss level.
    for (Case c : {Case{1, 3, true}, Case{1, 2, false}, Case{7, 3, false}, Case{5, 3, false}}) {
        SCOPED_TRACE(c.level);
        // Fresh preferences for each case, so keys and progress from the previous build cannot
        // decide this one.
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        keys::Keys.Set(c.keys);
        BuildAtLevel(c.level);
        // Compares two truth values, so a panel that opens when it should not fails just like one
        // that stays shut.
        EXPECT_EQ(made.ui->currentPanel == Panel::KeyRewardPanel, c.opens);
        EXPECT_EQ(Sent("MainMenu:PopUps:ShowChestReward"), c.opens);
    }
}

TEST_F(KeyChests, AChestOpensOnceAndThreeKeysOpenThree) {
    keys::Keys.Set(3);
    BuildAtLevel(1);
    OnlyPrize(KeyReward::coins, 100);
    const int coins = gm->totalCoins;
    auto& chests = made.ui->keyRewardedButtons;
    ASSERT_GE(chests.size(), 3u);
    ASSERT_TRUE(Press(chests[0]));
    EXPECT_FALSE(Press(chests[0]));
    // The button already refuses the press; this call goes past it, so the check on opened chests
    // must also sit in the function itself.
    made.ui->KeyRewardedFunction(0);  // a direct second opening is refused too
    EXPECT_EQ(gm->keyCount, 2);
    EXPECT_EQ(keys::Keys.Get(), 2);
    EXPECT_EQ(gm->totalCoins, coins + 100);
    EXPECT_TRUE(Sent("ChestReward:RewardCollected:Coins"));
    ASSERT_TRUE(Press(chests[1]));
    ASSERT_TRUE(Press(chests[2]));
    EXPECT_EQ(gm->keyCount, 0);
    // No keys left: another chest gives nothing, and the keys advert is offered.
    EXPECT_TRUE(Press(chests[3]));
    EXPECT_EQ(gm->totalCoins, coins + 300);
    EXPECT_TRUE(Chests()->rewardedAdKeysContainer->activeSelf());
    EXPECT_FALSE(Chests()->keysContainer->activeSelf());

    // The advert gives three keys; spent again, the panel closes by itself.
    ASSERT_TRUE(Press(made.ui->RewardedKeys));
    ASSERT_TRUE(RunUntil([&] { return gm->keyCount == 3; }, 3.0f));
    EXPECT_TRUE(gm->keyRewardGranted);
    EXPECT_TRUE(Chests()->keysContainer->activeSelf());
    // Chest 3 was pressed without a key, so the new keys go to chests 4 to 6, which are still
    // untouched.
    for (size_t i = 4; i < 7; ++i) ASSERT_TRUE(Press(chests[i])) << i;
    EXPECT_EQ(gm->keyCount, 0);
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::MainMenu; }, 3.0f));
    // Closing clears the mark that the advert's keys were granted, so it does not carry over to
    // the next opening.
    EXPECT_FALSE(gm->keyRewardGranted);
    // Six paid chests at 100 each; the press without a key added nothing.
    EXPECT_EQ(gm->totalCoins, coins + 600);
    // The menu goes on to a match.
    StartAsHider();
}

TEST_F(KeyChests, TwoCharacterPrizesUnlockTwoDifferentCharacters) {
    keys::Keys.Set(3);
    BuildAtLevel(1);
    OnlyPrize(KeyReward::player, 0);
    std::set<int> won;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Press(made.ui->keyRewardedButtons[static_cast<size_t>(i)]));
        // Character 0 is owned from the start and -1 means that nothing was unlocked, so a real
        // prize is 1 or higher.
        ASSERT_GE(Chests()->lastCharacterPrize, 1);
        EXPECT_TRUE(InventoryManager::instance->IsCharacterOwned(Chests()->lastCharacterPrize));
        won.insert(Chests()->lastCharacterPrize);
    }
    EXPECT_EQ(won.size(), 2u);
    // The starting character plus the two just won.
    EXPECT_EQ(keys::UnlockCharacters.Get(), 3);
}

TEST_F(KeyChests, ACharacterPrizeWithEveryCharacterOwnedUnlocksNothing) {
    keys::Keys.Set(3);
    BuildAtLevel(1);
    InventoryManager::instance->UnlockAllCharacters();
    OnlyPrize(KeyReward::player, 0);
    ASSERT_TRUE(Press(made.ui->keyRewardedButtons[0]));
    EXPECT_EQ(Chests()->lastCharacterPrize, -1);
    // The key is spent all the same: 3 becomes 2 although no character was left to win.
    EXPECT_EQ(gm->keyCount, 2);
}

TEST_F(KeyChests, ClosingResetsTheChestsForTheNextOpening) {
    keys::Keys.Set(3);
    BuildAtLevel(1);
    OnlyPrize(KeyReward::tickets, 2);
    ASSERT_TRUE(Press(made.ui->keyRewardedButtons[0]));
    EXPECT_EQ(gm->totalTickets, 2);
    ASSERT_TRUE(Press(made.ui->closeKeyRewardPanel));
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
    // Every chest is switched off on closing, the opened one and the untouched ones alike.
    for (auto& chest : made.ui->keyRewardedButtons) EXPECT_FALSE(chest->gameObject().activeSelf());
    Chests()->KeysResultShow();  // two keys: stays closed
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
}

}  // namespace
