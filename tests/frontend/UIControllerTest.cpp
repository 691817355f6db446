// The panel controller on the real gameplay scene: the level pop-ups over the level numbers, one
// action per button per level across several levels played in a row, the revive countdown, the
// leaderboard's first opening and the shop's room for a banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/RecordingSoundPlayer.h"
#include "frontend/SFXController.h"
#include "runner/UiScript.h"
#include "engine/core/LayerMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "match/MatchFixture.h"
#include "progression/DailyMission.h"

namespace match_test {

// Drives the built gameplay scene as a player would: a test saves what it needs, builds at a level
// index, presses buttons or toggles panels, lets game time pass and then reads panels, saved keys
// and sent events. Saved keys that shape the set-up have to be written before the build, because
// the scene reads them while it comes up. A rebuild replaces the scene behind `made` but keeps the
// save, so tests read `made.ui` again after it, and event counts start from zero. The
// parameterised pop-up suite shares this fixture with the plain tests.
class PanelNavigation : public MatchScene {
protected:
    // Counts exact matches of the whole event name. The list is held in a local so that begin and
    // end belong to the same container.
    int Count(const std::string& event) const {
        const auto events = Events();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // The seeker wins on level number 3; the result screen stands with its unlock bar.
    void WinOnLevelThree() {
        // The index is zero-based, so 2 is level number 3. A failed assertion in this helper
        // returns from the helper alone, not from the test, which is why callers wait for their
        // own panel afterwards.
        BuildAtLevel(2);
        StartAsSeeker();
        gm->StartCoroutine(gm->GameOver(0.5f, true));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    }
    // A match won at once; the next-level button then rebuilds the level in the same scene.
    void WinAndNextLevel() {
        // The order matters: the throwable offer is put away first, and only then is the panel
        // read, so a bonus or boss pop-up still standing can be swapped for the main menu where
        // the hide button is pressed.
        DeclineThrowableOffer();
        const Panel shown = made.ui->currentPanel;
        if (shown == Panel::BonusLevel || shown == Panel::BossLevel) made.ui->TogglePanel(Panel::MainMenu);
        ASSERT_TRUE(Press(made.ui->BtnHide));
        // The hide button does not start the match by itself. The display first waits for a touch,
        // and only after that touch does the game report a start; ending the match earlier would
        // skip this part of the flow.
        ASSERT_TRUE(RunUntil([&] { return made.hud->waitingForTouch; }, 5.0f));
        made.hud->Touch();
        ASSERT_TRUE(RunUntil([&] { return gm->isGameStarted; }, 10.0f));
        gm->StartCoroutine(gm->GameOver(0.5f, true));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
        ASSERT_TRUE(Press(made.ui->nextLevelBtn));
        // Gives the rebuild time to finish, so that the caller reads the new level and the new
        // wiring rather than the old ones.
        Run(1.0f);
    }
};

// ---- the level pop-ups

struct PopUpCase {
    int levelNumber;  // as the player reads it: the saved index + 1
    Panel shown;      // what stands over the main menu after the set-up
    // Null when no pop-up is expected, so the test must check it before making a string of it.
    const char* event;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PopUpCase. Without it a failing case would be printed as raw bytes instead of its level number.
void PrintTo(const PopUpCase& c, std::ostream* os) { *os << "level " << c.levelNumber; }

// Adds only the parameter to the fixture. Keeping it in a class of its own lets the other tests go
// on using PanelNavigation with TEST_F, which takes no parameter.
class LevelPopUps : public PanelNavigation, public ::testing::WithParamInterface<PopUpCase> {};

TEST_P(LevelPopUps, OfferedOnceOverTheLevelNumberAndNotAgainAfterARebuild) {
    const PopUpCase c = GetParam();
    // From the player's number to the saved index: number 8 builds at index 7.
    BuildAtLevel(c.levelNumber - 1);
    EXPECT_EQ(made.ui->currentPanel, c.shown);
    if (c.event) {
        EXPECT_EQ(Count(c.event), 1);
    }
    // The events of the other pop-ups must be absent, so two offers at once would fail even if the
    // right panel ended on top. With a null event all three names are checked; the null test comes
    // first in the condition, so null is never compared as text.
    for (const char* other : {"Gameplay:PopUps:ShownBonusLevel", "Gameplay:PopUps:ShownBossLevel",
                              "Gameplay:PopUps:ShownGetThrowablesNow"})
        if (!c.event || std::string(other) != c.event) {
            EXPECT_EQ(Count(other), 0) << other;
        }
    if (c.shown == Panel::GetNowItems) {
        // The offer really stands: a throwable to get, with its buttons.
        EXPECT_TRUE(made.ui->getItemNowButton->gameObject().activeInHierarchy());
        // -1 stands for no throwable chosen, so a panel that opened without picking one fails
        // here.
        EXPECT_NE(made.ui->getNowThrowable, -1);
        EXPECT_NE(made.ui->getNowItemName->text.find("New throwable"), std::string::npos);
    }
    // A restart rebuilds the scene on the same level: the main menu comes without the pop-up.
    Build();
    // Time for the set-up to run before the panel is read; a pop-up that opened a moment after the
    // build would otherwise be missed.
    Run(0.6f);
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
    if (c.event) {
        // The same event was counted once before the rebuild, so 0 here means the new scene sent
        // none of its own.
        EXPECT_EQ(Count(c.event), 0);
    }
}

// The cases pin the order in which the rules are tried: multiples of 8, then of 6, then of 5.
// Number 40 is a multiple of both 8 and 5 and gets the bonus level, not the throwable offer. A new
// case that fits two rules should follow the same order.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LevelPopUps,
    ::testing::Values(PopUpCase{1, Panel::MainMenu, nullptr}, PopUpCase{2, Panel::MainMenu, nullptr},
                      PopUpCase{8, Panel::BonusLevel, "Gameplay:PopUps:ShownBonusLevel"},
                      PopUpCase{16, Panel::BonusLevel, "Gameplay:PopUps:ShownBonusLevel"},
                      // 24 is a multiple of 6 too: the bonus test comes first.
                      PopUpCase{24, Panel::BonusLevel, "Gameplay:PopUps:ShownBonusLevel"},
                      PopUpCase{40, Panel::BonusLevel, "Gameplay:PopUps:ShownBonusLevel"},
                      PopUpCase{5, Panel::GetNowItems, "Gameplay:PopUps:ShownGetThrowablesNow"},
                      PopUpCase{10, Panel::GetNowItems, "Gameplay:PopUps:ShownGetThrowablesNow"},
                      PopUpCase{25, Panel::GetNowItems, "Gameplay:PopUps:ShownGetThrowablesNow"},
                      PopUpCase{6, Panel::BossLevel, "Gameplay:PopUps:ShownBossLevel"},
                      PopUpCase{12, Panel::BossLevel, "Gameplay:PopUps:ShownBossLevel"},
                      PopUpCase{18, Panel::BossLevel, "Gameplay:PopUps:ShownBossLevel"},
                      // 30 is a multiple of 5 and of 6: a boss level.
                      PopUpCase{30, Panel::BossLevel, "Gameplay:PopUps:ShownBossLevel"}));

TEST_F(PanelNavigation, NoAdRemovalOfferOnTheFirstLevelAndOneFromTheSecond) {
    BuildAtLevel(0);
    ASSERT_TRUE(made.ui->mainMenuNoAdBtn);
    EXPECT_FALSE(made.ui->mainMenuNoAdBtn->transform().GetChild(0)->gameObject().activeSelf());
    BuildAtLevel(1);
    EXPECT_TRUE(made.ui->mainMenuNoAdBtn->transform().GetChild(0)->gameObject().activeSelf());
    // The button must stand exactly on one of the listed points, whichever was picked; the test
    // does not depend on which one.
    const engine::Vector3 at = made.ui->mainMenuNoAdBtn->transform().localPosition();
    const auto& points = made.ui->adBtnPoints;
    EXPECT_NE(std::find(points.begin(), points.end(), at), points.end());
}

TEST_F(PanelNavigation, TheThrowableOfferGoesStraightToTheMenuWhenEveryThrowableIsOwned) {
    // Ownership is saved before the build because the offer is decided during set-up. Index 4 is
    // number 5, which does bring the offer when something is left to get.
    for (int i = 0; i < static_cast<int>(Content().throwables().throwables.size()); ++i) keys::MarkUnlocked(keys::Throwable, i);
    BuildAtLevel(4);
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
    // The check is stored as the level index, 4, even though no offer was shown, so the level
    // counts as dealt with.
    EXPECT_EQ(keys::ThrowablesNowCheck.Get(), 4);
    EXPECT_EQ(Count("Gameplay:PopUps:ShownGetThrowablesNow"), 0);
}

// ---- one action per button per level

TEST_F(PanelNavigation, EachButtonCarriesOneActionPerLevelOverSeveralLevelsInARow) {
    BuildAtLevel(1);
    UIController& ui = *made.ui;
    const auto one = [&](const char* what, const engine::Ref<engine::Button>& b) {
        ASSERT_TRUE(b) << what;
        // Two listeners would make one press act twice, and none would leave the button dead. The
        // level index in the message tells which set-up went wrong.
        EXPECT_EQ(b->onClick.ListenerCount(), 1u) << what << " at level index " << gm->currentLevel;
    };
    // Level numbers 2, 3, 4 and 5 (the throwable offer): each set-up wires afresh.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(gm->currentLevel);
        for (const auto& [what, b] : std::vector<std::pair<const char*, engine::Ref<engine::Button>>>{
                 {"play", ui.playButton}, {"back", ui.backButton}, {"no thanks", ui.noThanks},
                 {"leaderboard", ui.leaderBoardOpen}, {"close leaderboard", ui.closeLeaderBoard},
                 {"close chest", ui.closeKeyRewardPanel}, {"close missions", ui.closeDailyMission},
                 {"hide", ui.BtnHide}, {"seek", ui.BtnSeek}, {"free revive", ui.FreeReviveBtn},
                 {"revive", ui.RewardedReviveBtn}, {"skip", ui.SkipLevelBtn}, {"skip ad", ui.RewardedSkipLevelBtn},
                 {"multiplier", ui.RewardedMultiplierBtn}, {"start power-up", ui.RewardedStartPowerUpBtn},
                 {"keys", ui.RewardedKeys}, {"pet ad", ui.RewardedPetUnlockBtn}, {"throwable ad", ui.RewardedThrowableUnlockBtn},
                 {"get character", ui.RewardedCharacterUnlockGetNowBtn}, {"skip character", ui.SkipCharacterUnlockGetNowBtn},
                 {"get pet", ui.RewardedPetUnlockGetNowBtn}, {"skip pet", ui.SkipPetUnlockGetNowBtn},
                 {"get throwable", ui.getItemNowButton}, {"skip throwable", ui.skipItemNowBtn},
                 {"starter", ui.starterPackBtn}, {"super mega", ui.superMegaPackBtn}})
            one(what, b);
        for (const auto& b : ui.cashPacks) one("cash pack", b);
        for (const auto& b : ui.openInAppBtn) one("open shop", b);
        for (const auto& b : ui.closeInAppBtn) one("close shop", b);
        for (const auto& b : ui.noAdsBtns) one("no ads", b);
        for (const auto& b : ui.unlockEverythingBtn) one("all in one", b);
        // The boss and bonus starts are wired only on their own level numbers.
        const long long n = gm->currentLevel + 1;
        // The same precedence as for the pop-ups: a multiple of 8 is never a boss level. Number 6
        // would give boss 1 and bonus 0, number 24 boss 0 and bonus 1; for numbers 2 to 5 both are
        // 0.
        EXPECT_EQ(ui.bossPlay->onClick.ListenerCount(), n % 6 == 0 && n % 8 != 0 ? 1u : 0u);
        EXPECT_EQ(ui.bonusPlay->onClick.ListenerCount(), n % 8 == 0 ? 1u : 0u);
        const int before = gm->currentLevel;
        WinAndNextLevel();
        // Stops the loop if the helper gave up halfway, since its own failed assertions do not end
        // this test.
        ASSERT_EQ(gm->currentLevel, before + 1);
    }
}

// ---- the revive countdown

TEST_F(PanelNavigation, TheRunOutRingPressesTheVisibleReviveButtonAndNoThanksStopsItFirst) {
    BuildAtLevel(1);
    UIController& ui = *made.ui;
    int rewarded = 0, free = 0;
    // These counters sit beside the buttons' own actions and go up on every press, including one
    // made by the ring itself.
    ui.RewardedReviveBtn->onClick.AddListener([&] { ++rewarded; });
    ui.FreeReviveBtn->onClick.AddListener([&] { ++free; });
    ui.TogglePanel(Panel::ReviveScreen);
    // After level 1 the advert revive shows, the free one does not.
    EXPECT_TRUE(ui.RewardedReviveBtn->gameObject().activeSelf());
    EXPECT_FALSE(ui.FreeReviveBtn->gameObject().activeSelf());
    // The ring runs for about three seconds: at 2.9 s it is nearly empty and nothing has been
    // pressed, and 0.2 s later, at 3.1 s, the press has happened.
    Run(2.9f);
    EXPECT_EQ(rewarded, 0);
    EXPECT_LT(ui.reviveTime->fillAmount(), 0.1f);
    EXPECT_EQ(ui.reviveText->text, "0");
    Run(0.2f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(free, 0);
    // Running out also refills the ring and locks the no thanks button, which opens again within
    // the next 0.6 s. Without the lock both answers could be given to one offer.
    EXPECT_FLOAT_EQ(ui.reviveTime->fillAmount(), 1.0f);
    EXPECT_FALSE(ui.noThanks->interactable);
    Run(0.6f);
    EXPECT_TRUE(ui.noThanks->interactable);

    // Pressed first, no thanks stops the ring: nothing fires when its time would have run out.
    ui.TogglePanel(Panel::ReviveScreen);
    Run(1.0f);
    ASSERT_TRUE(Press(ui.noThanks));
    EXPECT_FLOAT_EQ(ui.reviveTime->fillAmount(), 1.0f);
    // One second before the press and three after make four, well past the ring's end. The count
    // stays at 1, the press from the first round.
    Run(3.0f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(ui.currentPanel, Panel::Fail) << NameOf(ui.currentPanel);
}

TEST_F(PanelNavigation, OnTheFirstLevelTheRunOutRingPressesTheFreeRevive) {
    BuildAtLevel(0);
    UIController& ui = *made.ui;
    int free = 0;
    ui.FreeReviveBtn->onClick.AddListener([&] { ++free; });
    ui.TogglePanel(Panel::ReviveScreen);
    EXPECT_FALSE(ui.RewardedReviveBtn->gameObject().activeSelf());
    // Just past the three seconds, as in the test above; here the press has to go to the free
    // button because the advert one is hidden.
    Run(3.1f);
    EXPECT_EQ(free, 1);
    EXPECT_FALSE(ui.reviveMe);
}

// ---- the leaderboard

TEST_F(PanelNavigation, TheLeaderboardsFirstOpeningShowsTheHandAndSendsItsEventOnce) {
    BuildAtLevel(3);
    UIController& ui = *made.ui;
    // Home is opened first because the character preview stands there, so the check that the
    // leaderboard hides it starts from a visible preview.
    ui.TogglePanel(Panel::Home);
    ASSERT_TRUE(ui.menuCharacter->activeSelf());
    ASSERT_TRUE(Press(ui.playButton));
    ASSERT_TRUE(Press(ui.leaderBoardOpen));
    EXPECT_FALSE(ui.menuCharacter->activeSelf());
    EXPECT_FALSE(ui.tutorialHand[6]->activeSelf());
    // The hand is still hidden right after the opening and comes only once the progress has
    // played, hence the wait between the two checks.
    Run(2.0f);
    EXPECT_TRUE(ui.tutorialHand[6]->activeSelf());
    EXPECT_TRUE(ui.leaderboardAnimFinishVFX->activeSelf());
    EXPECT_EQ(keys::LeaderboardShown.Get(), 1);
    ASSERT_TRUE(Press(ui.closeLeaderBoard));
    EXPECT_EQ(ui.currentPanel, Panel::MainMenu);
    ASSERT_TRUE(Press(ui.leaderBoardOpen));
    Run(2.0f);
    // Counted after a second opening in the same scene, so 1 shows that the repeat sent nothing.
    EXPECT_EQ(Count("Gameplay:PopUps:ShownLeaderBoardProgress"), 1);
    // Another scene on the same save: the progress was shown already.
    Build();
    Run(0.6f);
    ASSERT_TRUE(Press(made.ui->leaderBoardOpen));
    Run(2.0f);
    EXPECT_FALSE(made.ui->tutorialHand[6]->activeSelf());
    EXPECT_EQ(Count("Gameplay:PopUps:ShownLeaderBoardProgress"), 0);
}

// ---- the shop

TEST_F(PanelNavigation, WithABannerLoadedTheShopListStartsAHundredAboveTheBottom) {
    BuildAtLevel(1);
    UIController& ui = *made.ui;
    const engine::Vector2 screen{1280.0f, 720.0f};
    // On, off and on again: the bottom edge must go 100, 0, 100. An offset that was added on each
    // opening, or never taken back, would fail in the second or third round.
    for (bool banner : {true, false, true}) {
        SCOPED_TRACE(banner);
        services->ads->bannerLoaded = banner;
        ui.TogglePanel(Panel::InApp);
        const engine::Rect list = ui.inAppScroller->ScreenRect(screen);
        EXPECT_FLOAT_EQ(list.min().y, banner ? 100.0f : 0.0f);
        EXPECT_FLOAT_EQ(list.max().y, screen.y);  // the top edge stays
        ASSERT_TRUE(Press(ui.closeInAppBtn.front()));
        EXPECT_EQ(ui.currentPanel, Panel::MainMenu);
    }
    // One closing event for each of the three rounds.
    EXPECT_EQ(Count("MainMenu:InApp:Closed"), 3);
}

TEST_F(PanelNavigation, AShopPackSendsItsClickAndTheStorePaysItOut) {
    BuildAtLevel(1);
    services->iap->Start();
    // Billing comes up some time after the start, so the pack is pressed only once the store
    // reports that it can sell.
    ASSERT_TRUE(RunUntil([&] { return services->iap->isBillingSupported; }, 5.0f));
    UIController& ui = *made.ui;
    const int coins = gm->totalCoins;
    ui.TogglePanel(Panel::InApp);
    ASSERT_TRUE(Press(ui.cashPacks[0]));
    EXPECT_EQ(Count("MainMenu:Cash100:Clicked"), 1);
    // The payout arrives later than the press and must be exact: a total that jumped past coins +
    // 1000 would never satisfy the wait. The 100 in the event's name is not the number of coins
    // paid.
    ASSERT_TRUE(RunUntil([&] { return gm->totalCoins == coins + 1000; }, 10.0f)) << gm->totalCoins;
    // The purchase closed the shop; it opens again on the tickets tab.
    ui.TogglePanel(Panel::InApp);
    ui.TicketPanelInapps();
    const int tickets = keys::Tickets.Get();
    ASSERT_TRUE(Press(ui.starterPackBtn));
    EXPECT_EQ(Count("MainMenu:starterPackBtn:Clicked"), 1);
    ASSERT_TRUE(RunUntil([&] { return keys::Tickets.Get() == tickets + 35; }, 10.0f)) << keys::Tickets.Get();
}

TEST_F(PanelNavigation, ShopTabsShowOnePanelAndItsHeaderAtATime) {
    BuildAtLevel(1);
    UIController& ui = *made.ui;
    // The first three flags are the coin, special and ticket panels, the last three their headers
    // in the same order. The special tab therefore reads false, true, false twice over.
    const auto shown = [&] {
        return std::vector<bool>{ui.coinPanel->activeSelf(), ui.specialOfferPanle->activeSelf(), ui.ticketPanel->activeSelf(),
                                 ui.coinHeaderSelected->activeSelf(), ui.specialOfferHeaderSelected->activeSelf(),
                                 ui.ticketHeaderSelected->activeSelf()};
    };
    ui.TicketPanelInapps();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false, false, true}));
    ui.SpecialPanelInapps();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false, true, false}));
    ui.CoinPanelInapps();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, true, false, false}));
}

// ---- the menus' looks: stars, keys and the character preview

TEST_F(PanelNavigation, KeysHeldLightTheirSlotsAndTheOthersStayDim) {
    keys::Keys.Set(2);
    BuildAtLevel(1);
    UIController& ui = *made.ui;
    ASSERT_EQ(ui.menuKeys.size(), 3u);
    std::vector<float> alpha;
    for (const auto& marker : ui.menuKeys)
        alpha.push_back(marker->transform().parent()->gameObject().GetComponent<engine::Image>()->color.a);
    EXPECT_FLOAT_EQ(alpha[0], 1.0f);
    EXPECT_FLOAT_EQ(alpha[1], 1.0f);
    EXPECT_LT(alpha[2], 0.5f);
}

TEST_F(PanelNavigation, HomeShowsThePreviewLowAndTheFailScreenRaisesItLosing) {
    BuildAtLevel(1);
    UIController& ui = *made.ui;
    ui.TogglePanel(Panel::Home);
    ASSERT_TRUE(ui.menu_CharacterPrefab);
    EXPECT_FLOAT_EQ(ui.menuCharacter->transform().localPosition().y, -125.0f);
    EXPECT_EQ(ui.menu_CharacterPrefab->layer(), engine::LayerMask::NameToLayer("UI"));
    ui.TogglePanel(Panel::Fail);
    // From -125 on Home to 25 here, a rise of 150 for the same preview object.
    EXPECT_FLOAT_EQ(ui.menuCharacter->transform().localPosition().y, 25.0f);
    auto* animator = ui.menu_CharacterPrefab->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("Lose"));
    EXPECT_EQ(animator->GetInteger("Character"), -1);
    ui.TogglePanel(Panel::MainMenu);
    EXPECT_FALSE(ui.menuCharacter->activeSelf());
}

// ---- the pause screen and the get-now offer after a level

TEST_F(PanelNavigation, ThePauseScreensSoundSwitchMutesBothAndItsHomeLeavesTheMatchForHome) {
    // Installed before the build so that the recorder is already in place when the scene comes up.
    // The cast holds because the player just installed is of that very type.
    auto& sound = static_cast<engine::RecordingSoundPlayer&>(
        engine::SoundPlayer::Install(std::make_unique<engine::RecordingSoundPlayer>()));
    BuildAtLevel(2);
    StartAsSeeker();
    ASSERT_TRUE(Press(made.ui->pauseBtn));
    engine::Button* soundSwitch = runner::UiScript::FindButton("Sound");
    ASSERT_NE(soundSwitch, nullptr);
    EXPECT_EQ(soundSwitch->label->text, "Sound: on");
    ASSERT_TRUE(soundSwitch->Invoke());
    EXPECT_TRUE(sound.musicMuted());
    EXPECT_TRUE(sound.sfxMuted());
    // The stored text says whether the source is muted, not whether it sounds: "True" goes with
    // the label "Sound: off", and after the second press it is "False".
    EXPECT_EQ(keys::AudioSourceSwitch(SFXController::kMusicSource).Get(), "True");
    EXPECT_EQ(soundSwitch->label->text, "Sound: off");
    ASSERT_TRUE(soundSwitch->Invoke());
    EXPECT_FALSE(sound.musicMuted());
    EXPECT_EQ(keys::AudioSourceSwitch(SFXController::kEffectsSource).Get(), "False");

    const int reloads = gm->sceneReloadRequests;
    engine::Button* home = runner::UiScript::FindButton("PauseHome");
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->Invoke());
    // The button only asks for a reload, seen as one more request; the test then does the rebuild
    // itself with Build(). The time scale must be back at 1, or the next scene would start with
    // the match's clock still paused.
    EXPECT_EQ(gm->sceneReloadRequests, reloads + 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The rebuilt scene opens on Home, once: a later rebuild comes back to the main menu.
    Build();
    Run(0.6f);
    EXPECT_EQ(made.ui->currentPanel, Panel::Home);
    Build();
    Run(0.6f);
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);
    // Takes the recorder out again so that later tests do not play into it; `sound` must not be
    // used after this line.
    engine::SoundPlayer::Install(nullptr);
}

TEST_F(PanelNavigation, AFullPetBarOffersTheFirstPetWithItsModelAndTheAdvertUnlocksIt) {
    // The order key picks which bar a win fills: 0 the pets', 1 the characters'. A bar that runs
    // from 0.8 to 1.0 ends full, and that is what brings the offer after the result screen.
    keys::BarOrder.Set(0);
    keys::StartPetSliderValue.Set(0.8f);
    keys::EndPetSliderValue.Set(1.0f);
    WinOnLevelThree();
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::GetNowPet; }, 3.0f));
    EXPECT_EQ(Count("Gameplay:PopUps:ShownGetPetNow"), 1);
    EXPECT_EQ(made.ui->getNowPet, 0);
    EXPECT_EQ(keys::BarOrder.Get(), 1);  // the next won level fills the characters' bar
    ASSERT_TRUE(made.ui->getNowPetPreview->activeSelf());
    // The preview holds one child model for each pet, and only the child at the offered index may
    // be active.
    EXPECT_TRUE(made.ui->getNowPetPreview->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_FALSE(made.ui->getNowPetPreview->transform().GetChild(1)->gameObject().activeSelf());
    ASSERT_TRUE(Press(made.ui->RewardedPetUnlockGetNowBtn));
    EXPECT_EQ(gm->petToUnlock, 0);
    EXPECT_EQ(Count("Gameplay:Pets0:RewardedPetUnlockNowBtnClicked"), 1);
    // The advert pays: the pet is the player's and the result screen comes back.
    ASSERT_TRUE(RunUntil([&] { return keys::IsUnlocked(keys::Pet, 0); }, 60.0f));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    EXPECT_FALSE(made.ui->getNowPetPreview->activeSelf());
}

TEST_F(PanelNavigation, AFullCharacterBarOffersTheNextCharacterAndNoThanksGoesBackToTheResult) {
    keys::BarOrder.Set(1);
    keys::StartSliderValue.Set(0.8f);
    keys::EndSliderValue.Set(1.0f);
    WinOnLevelThree();
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::GetNow; }, 3.0f));
    EXPECT_EQ(Count("Gameplay:PopUps:ShownGetCharacterNow"), 1);
    EXPECT_EQ(made.ui->getNowCharacter, 1);  // character 0 is owned from the start
    EXPECT_TRUE(made.ui->menuCharacter->activeSelf());
    EXPECT_FLOAT_EQ(made.ui->menuCharacter->transform().localPosition().y, 25.0f);
    ASSERT_TRUE(Press(made.ui->SkipCharacterUnlockGetNowBtn));
    EXPECT_EQ(made.ui->currentPanel, Panel::Complete);
    EXPECT_FALSE(made.ui->menuCharacter->activeSelf());
    EXPECT_EQ(Count("Gameplay:Characters1:SkipCharacterUnlockNowBtnClicked"), 1);
    // Refusing must leave the character locked; the skip event alone would not prove that.
    EXPECT_FALSE(keys::IsUnlocked(keys::Character, 1));
}

// ---- the attention chain

TEST_F(PanelNavigation, TheAttentionChainBeatsInOrderAndSkipsAnElementOutOfSight) {
    BuildAtLevel(1);  // the chain started when the controller woke, 0.6 s ago
    UIController& ui = *made.ui;
    ASSERT_EQ(ui.uiAnimations.size(), 3u);
    // The element in turn is the one whose beat restarted last.
    const auto inTurn = [&] {
        // Picks the visible element with the smallest normalized time, since a restart sets it
        // back to the beginning: 0.2 against 0.9 picks the one at 0.2. Hidden elements are passed
        // over, a tie keeps the lower index, and -1 means that none is visible.
        int best = -1;
        for (int i = 0; i < 3; ++i) {
            const engine::Animator* a = ui.uiAnimations[static_cast<size_t>(i)].get();
            if (!a->gameObject().activeInHierarchy()) continue;
            if (best < 0 || a->normalizedTime() < ui.uiAnimations[static_cast<size_t>(best)]->normalizedTime()) best = i;
        }
        return best;
    };
    // The step is read from the clip itself, so the samples stay one beat apart, at the same point
    // of each beat, if the clip's length changes.
    const float beat = ui.uiAnimations[0]->controller()->states.front().clip.length;
    std::vector<int> order{inTurn()};
    for (int i = 0; i < 3; ++i) {
        Run(beat);
        order.push_back(inTurn());
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    // The key chest's button out of sight: the chain goes from the shop to the leaderboard.
    ui.uiAnimations[1]->gameObject().SetActive(false);
    // The last sample left element 0 in turn, so with element 1 hidden the next beats go to 2, 0
    // and 2.
    order = {};
    for (int i = 0; i < 3; ++i) {
        Run(beat);
        order.push_back(inTurn());
    }
    EXPECT_EQ(order, (std::vector<int>{2, 0, 2}));
}

TEST_F(PanelNavigation, APanelNumberOutsideTheEighteenChangesNothing) {
    BuildAtLevel(1);
    // Starts from the shop and not from the main menu, so that a wrong number falling back to the
    // main menu would be noticed.
    made.ui->TogglePanel(Panel::InApp);
    // Valid numbers run from 0 to 17: -1 and 18 lie just outside each end, and 1000 is far off.
    for (int bad : {-1, 18, 1000}) made.ui->TogglePanel(bad);
    EXPECT_EQ(made.ui->currentPanel, Panel::InApp);
    EXPECT_TRUE(made.ui->Panels[static_cast<size_t>(ToIndex(Panel::InApp))]->activeSelf());
}

}  // namespace match_test
