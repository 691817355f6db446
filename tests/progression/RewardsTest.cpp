// Every reward an advert pays, on the real scene.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "match/MatchFixture.h"
#include "progression/DailyMission.h"
#include "progression/InventoryManager.h"

namespace {

using namespace match_test;

// Pays out advert rewards and checks what each leaves behind in the game, the saved keys and the
// events. The first test calls GiveReward directly for each enum value on a newly built level,
// while the second plays a level to its end and presses the multiplier button. The last checks the
// spinner's table alone, without a scene.
class Rewards : public MatchScene {};

// What each reward leaves behind; every one first reports "Rewards:EarnedReward:" + its name.
TEST_F(Rewards, GiveRewardPaysEveryRewardsType) {
    // Walks the enum itself, so a newly added reward is at least checked for its event.
    for (RewardsType reward : AllValues<RewardsType>()) {
        SCOPED_TRACE(std::string(NameOf(reward)));
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        // A static flag outlives the scene, so it is reset by hand; otherwise the no-adverts
        // reward would leak into later rounds.
        GameManagerFixed::isFreeAdRemovePurchased = false;
        BuildAtLevel(1);
        InventoryManager* inv = InventoryManager::instance;
        // The rewards carry no item of their own: they act on these fields, which the screens set
        // before an advert. The indices differ, so a mixed-up field shows.
        gm->characterToUnlock = 3;
        gm->throwableToUnlock = 2;
        gm->petToUnlock = 1;
        gm->rewardedSkipMission = 0;
        const int adsBefore = inv->AdvertsNeeded(3);
        const int coinsBefore = gm->totalCoins;
        // The build reports events too, so the reward's own event is looked up at this position,
        // which also proves it comes first.
        const size_t before = Events().size();
        gm->GiveReward(reward);
        Run(0.1f);
        ASSERT_GT(Events().size(), before);
        EXPECT_EQ(Events()[before], "Rewards:EarnedReward:" + std::string(NameOf(reward)));
        switch (reward) {
        case RewardsType::CharacterUnlock: EXPECT_TRUE(inv->IsCharacterOwned(3)); break;
        case RewardsType::ThrowableUnlock: EXPECT_TRUE(inv->IsThrowableOwned(2)); break;
        case RewardsType::PetUnlock: EXPECT_TRUE(inv->IsPetOwned(1)); break;
        // Measured against the count before the reward, so the check does not depend on the
        // content's number.
        case RewardsType::UpdateCharacterRadCount: EXPECT_EQ(inv->AdvertsNeeded(3), adsBefore - 1); break;
        case RewardsType::RewardedKeys:
            EXPECT_EQ(gm->keyCount, 3);
            EXPECT_EQ(keys::Keys.Get(), 3);
            EXPECT_TRUE(gm->keyRewardGranted);
            break;
        case RewardsType::SkipDailyMission: {
            const Mission& m = DailyMission::instance->currentMissions.at(0);
            // At least the amount, as progress may already lie past it.
            EXPECT_GE(DailyMission::instance->Progress(m.missionType), m.requiredAmount);
            break;
        }
        case RewardsType::SkipAdForSomeTime:
            EXPECT_TRUE(GameManagerFixed::isFreeAdRemovePurchased);
            EXPECT_FALSE(made.ui->mainMenuNoAdBtn->transform().GetChild(0)->gameObject().activeSelf());
            break;
        case RewardsType::BossLevel: EXPECT_EQ(keys::BossAlreadyPlay.Get(), 1); break;
        case RewardsType::StartPowerUp: EXPECT_EQ(gm->startingPowerUp, PowerUps::speedbooster); break;
        // The build began at index 1, and the skip saves the next one.
        case RewardsType::SkipLevel: EXPECT_EQ(keys::CurrentLevel.Get(), 2); break;
        case RewardsType::None:
        case RewardsType::AccessoryUnlock:
        case RewardsType::UpdateAccessoryRadCount:
            // These pay nothing: the only event is the report itself, and the coins stay as they
            // were.
            EXPECT_EQ(Events().size(), before + 1);
            EXPECT_EQ(gm->totalCoins, coinsBefore);
            break;
        // Remaining rewards are checked only for their event.
        default: break;
        }
        // The scene goes before the next round installs new preferences, and the current pointer
        // is cleared so that it does not point at a destroyed scene.
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
    }
    // Leaves the static flag clear for tests that run later in the same process.
    GameManagerFixed::isFreeAdRemovePurchased = false;
}

// The multiplier on the level-complete screen pays the level's coins again times the multiplier
// the spinner stopped on.
TEST_F(Rewards, TheMultiplierPaysTheLevelCoinsTimesTheSpinner) {
    BuildAtLevel(1);
    StartAsHider();
    gm->collectablesScore = 40;
    gm->StartCoroutine(gm->GameOver(0.5f, true));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    Run(0.3f);
    // Coins fly from the level's count to the total while it counts up.
    EXPECT_GT(gm->coinParticleParent->transform().childCount(), 0u);
    const float stopped = made.ui->spinner->value();
    Run(0.2f);
    EXPECT_NE(made.ui->spinner->value(), stopped);  // it sweeps
    // Read just before the press, so the difference below is the multiplier's payment alone.
    const int balance = gm->totalCoins;
    ASSERT_TRUE(Press(made.ui->RewardedMultiplierBtn));
    const int multiplier = made.ui->rewardMultiplier;
    // The value shown must match the place where the spinner stands after the press, so the
    // spinner has to have stopped.
    EXPECT_EQ(multiplier, UIController::MultiplierAt(made.ui->spinner->value()));
    ASSERT_TRUE(RunUntil([&] { return gm->totalCoins != balance; }, 3.0f));
    // One share is left out of the payment: with multiplier 5, 40 coins add 40 * 4 = 160, not 200.
    EXPECT_EQ(gm->totalCoins, balance + 40 * (multiplier - 1));
    EXPECT_FALSE(made.ui->RewardedMultiplierBtn->gameObject().activeSelf());
    // The level's own count keeps showing the plain 40, not the multiplied sum.
    EXPECT_EQ(gm->levelCoins->text, "40");
}

// The samples lie inside the five stretches and at both ends, so 1.0 must still read as the last
// stretch. The exact borders between stretches are not pinned here.
TEST(RewardsMultiplier, TheSpinnerStretchesReadTwoThreeFiveThreeTwo) {
    for (auto [v, m] : {std::pair{0.0f, 2}, {0.25f, 3}, {0.5f, 5}, {0.7f, 3}, {0.99f, 2}, {1.0f, 2}})
        EXPECT_EQ(UIController::MultiplierAt(v), m) << v;
}

}  // namespace
