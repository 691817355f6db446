// The match heads-up display as a player reads it: the hiders still free after every catch and
// rescue, the caught marks of the holders, two matches in a row on one scene, the keys held and
// the "Drag to move" hint.
#include "characters/HiderController.h"
#include "characters/Joystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/GameplayUI.h"
#include "match/MatchFixture.h"

namespace match_test {

// Reads the display through its own texts and marks instead of the match's counters, so the two
// can be compared. The helpers that change the match run a frame before they return, which gives
// the display its chance to follow.
class GameplayDisplay : public MatchScene {
protected:
    std::string HidersLeftText() const { return made.hud->npcSlotsText->text; }
    bool HidersLeftShown() const { return made.hud->npcSlotsText->gameObject().activeInHierarchy(); }

    // The result points into the display's own list of holders, so it must not be kept across a
    // level change, which clears that list. Null means the character has no holder.
    const GameplayUI::Holder* HolderOf(const MovementController* character) const {
        for (const auto& h : made.hud->holders)
            if (h.character.get() == character) return &h;
        return nullptr;
    }
    // A character without a holder, or a holder without a mark, reads as not marked.
    bool CaughtMarkShown(const MovementController* character) const {
        const GameplayUI::Holder* h = HolderOf(character);
        return h && h->caughtMark && h->caughtMark->activeInHierarchy();
    }
    // The computer hiders that play this match, in the order the match lists them.
    std::vector<NpcController*> MatchHiders() const {
        std::vector<NpcController*> out;
        // The cast gives null for entries of other kinds, such as a hiding player, so those are
        // left out of the list.
        for (const auto& mc : gm->levelObjectives)
            if (auto* npc = dynamic_cast<NpcController*>(mc.get())) out.push_back(npc);
        return out;
    }
    // A seeker's catch ends in the hider's StopAgent; a cage's release in its ReviveMe.
    void Catch(NpcController* hider) {
        hider->StopAgent();
        Run(kFrame);
    }
    void Rescue(NpcController* hider) {
        hider->ReviveMe();
        Run(kFrame);
    }

    // Every catch and rescue of a seeker's match moves the count by one, and the holders follow.
    void PlaySeekerMatchCountingDown() {
        // The assertions that abort need a function returning void, and they leave just this
        // helper: the calling test goes on after a failure here.
        StartAsSeeker();
        Run(kFrame);
        const std::vector<NpcController*> hiders = MatchHiders();
        ASSERT_EQ(hiders.size(), 5u);
        ASSERT_EQ(made.hud->holders.size(), 5u);
        EXPECT_TRUE(made.hud->holdersBar->activeInHierarchy());
        EXPECT_EQ(HidersLeftText(), "5");
        for (NpcController* h : hiders) EXPECT_FALSE(CaughtMarkShown(h));

        // One catch and rescue of the same hider comes first, so the loop below meets a holder
        // whose freed mark is already lit.
        Catch(hiders[0]);
        EXPECT_EQ(HidersLeftText(), "4");
        EXPECT_TRUE(CaughtMarkShown(hiders[0]));
        Rescue(hiders[0]);
        EXPECT_EQ(HidersLeftText(), "5");
        EXPECT_FALSE(CaughtMarkShown(hiders[0]));
        EXPECT_TRUE(HolderOf(hiders[0])->freedMark->activeSelf());

        for (size_t i = 0; i < hiders.size(); ++i) {
            Catch(hiders[i]);
            // With five hiders the text runs 4, 3, 2, 1, 0 as i goes from 0 to 4.
            EXPECT_EQ(HidersLeftText(), std::to_string(hiders.size() - i - 1)) << "after catch " << i + 1;
            EXPECT_TRUE(CaughtMarkShown(hiders[i]));
            // For the hider rescued above, this proves that a new catch takes the freed mark away
            // again.
            EXPECT_FALSE(HolderOf(hiders[i])->freedMark->activeSelf());
            // True just for i = 3, when 5 - 3 - 1 = 1 hider is free; the final catch has to hide
            // the notice again.
            EXPECT_EQ(made.ui->onlyOneLeftText->activeSelf(), i + 2 == hiders.size());
        }
        EXPECT_EQ(made.hud->CaughtCount(), 5);
        // The result screen comes some time after the last catch, so the match is run for up to
        // five seconds until it shows.
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
        EXPECT_FALSE(made.hud->holdersBar->activeInHierarchy()) << "the holders' bar stays over the result";
    }
};

TEST_F(GameplayDisplay, HidersLeftFollowsEveryCatchAndRescueOverTwoMatchesOnOneScene) {
    BuildAtLevel(1);
    PlaySeekerMatchCountingDown();
    ASSERT_TRUE(Press(made.ui->nextLevelBtn));
    // Gives the level change time to finish before the panel and the holders are looked at.
    Run(1.0f);
    ASSERT_EQ(made.ui->currentPanel, Panel::MainMenu);
    EXPECT_TRUE(made.hud->holders.empty()) << "the last match's holders are cleared with the level";
    // The second match starts again from a full count with no mark left over.
    PlaySeekerMatchCountingDown();
}

TEST_F(GameplayDisplay, AHidingPlayerHasAHolderOfItsOwnThatACageMarks) {
    BuildAtLevel(1);
    StartAsHider();
    Run(kFrame);
    // The player stands in for the fifth computer hider.
    ASSERT_EQ(made.hud->holders.size(), 5u);
    auto* player = gm->mainPlayer->GetComponent<HiderController>();
    ASSERT_NE(player, nullptr);
    const GameplayUI::Holder* mine = HolderOf(player);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->name->text, "You");
    EXPECT_EQ(HidersLeftText(), "5");

    const std::vector<NpcController*> hiders = MatchHiders();
    // Four computer hiders and the player together fill the five holders.
    ASSERT_EQ(hiders.size(), 4u);
    Catch(hiders[1]);
    EXPECT_EQ(HidersLeftText(), "4");
    EXPECT_TRUE(CaughtMarkShown(hiders[1]));
    // The player in a cage counts as caught on the display, whatever the match's own count says.
    player->StopAgent();
    Run(kFrame);
    EXPECT_TRUE(CaughtMarkShown(player));
    // Five holders less one caught computer hider and the caged player leave 3.
    EXPECT_EQ(HidersLeftText(), "3");
}

// Five holders are shown, yet the number counts down from the three catches needed, so one catch
// takes it from 3 to 2. The number and the holders must not be derived from each other here.
TEST_F(GameplayDisplay, TheFirstLevelCountsTheThreeCatchesASeekerNeeds) {
    BuildAtLevel(0);
    StartAsSeeker();
    Run(kFrame);
    EXPECT_EQ(made.hud->holders.size(), 5u);
    EXPECT_EQ(HidersLeftText(), "3");
    const std::vector<NpcController*> hiders = MatchHiders();
    Catch(hiders[0]);
    EXPECT_EQ(HidersLeftText(), "2");
}

TEST_F(GameplayDisplay, DragToMoveGoesAwayAtTheFirstMove) {
    BuildAtLevel(1);
    StartAsSeeker();
    Run(kFrame);
    ASSERT_TRUE(made.ui->DragToMoveHint->activeSelf());
    Run(1.0f);
    EXPECT_TRUE(made.ui->DragToMoveHint->activeSelf()) << "standing still keeps the hint";
    made.Stick()->SetAxes(0.0f, 1.0f);
    Run(kFrame);
    EXPECT_FALSE(made.ui->DragToMoveHint->activeSelf());
    // Letting the stick go must not bring the hint back: it is gone for good after the first move,
    // not merely hidden while moving.
    made.Stick()->Release();
    Run(1.0f);
    EXPECT_FALSE(made.ui->DragToMoveHint->activeSelf());
}

TEST_F(GameplayDisplay, AHiderIsToldToDragAndTheDragStartsTheCountdown) {
    BuildAtLevel(1);
    // The button is pressed directly so that the test can stop at the wait for the first touch,
    // before the countdown has begun.
    ASSERT_TRUE(Press(made.ui->BtnHide));
    ASSERT_TRUE(RunUntil([&] { return made.hud->waitingForTouch; }, 5.0f));
    EXPECT_TRUE(made.ui->DragToMoveHint->activeSelf());
    made.Stick()->SetAxes(1.0f, 0.0f);
    Run(kFrame);
    EXPECT_FALSE(made.hud->waitingForTouch);
    EXPECT_TRUE(made.hud->countingDown);
    EXPECT_FALSE(made.ui->DragToMoveHint->activeSelf());
    made.Stick()->Release();
    // The stick is already released, so one touch is enough to carry the countdown through to the
    // start.
    ASSERT_TRUE(RunUntil([&] { return gm->isGameStarted; }, 10.0f));
}

struct KeysCase {
    int held;
    int lit;
};

class GameplayKeys : public GameplayDisplay, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(GameplayKeys, KeysHeldAreLitKeyIcons) {
    BuildAtLevel(1);
    StartAsSeeker();
    // Written straight into the match; the display has to pick it up in the next frame without
    // being told.
    gm->keyCount = GetParam().held;
    Run(kFrame);
    ASSERT_EQ(made.hud->keyIcons.size(), 3u);
    int lit = 0;
    for (const auto& icon : made.hud->keyIcons) {
        EXPECT_EQ(icon->sprite, "Key");
        // All three icons carry the same sprite whether lit or not, so a held key is told by the
        // fourth colour component, the opacity.
        if (icon->color.w > 0.9f) ++lit;
    }
    EXPECT_EQ(lit, GetParam().lit);
    EXPECT_EQ(made.hud->KeysShown(), GetParam().lit);
}

// Counts outside the three icons are clamped for display: -2 lights none and 9 lights three.
INSTANTIATE_TEST_SUITE_P(Held, GameplayKeys,
                         ::testing::Values(KeysCase{0, 0}, KeysCase{1, 1}, KeysCase{3, 3}, KeysCase{-2, 0},
                                           KeysCase{9, 3}));

TEST_F(GameplayDisplay, TheReviveCountdownShowsOnTheDisplay) {
    BuildAtLevel(1);
    StartAsSeeker();
    // A lost match leads to the revive screen, from which the free revive starts the countdown
    // under test.
    gm->StartCoroutine(gm->GameOver(0.25f, false));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::ReviveScreen; }, 5.0f));
    made.ui->CancelRevive();
    gm->ReviveFree();
    Run(kFrame);
    const engine::Text* ready = made.hud->timeToHideText.get();
    ASSERT_TRUE(ready->gameObject().activeInHierarchy());
    EXPECT_EQ(ready->text, "Get ready 3");
    // A little over one second, enough to pass a single step of the countdown from 3 to 2 but not
    // a second one.
    Run(1.2f);
    EXPECT_EQ(ready->text, "Get ready 2");
    ASSERT_TRUE(RunUntil([&] { return gm->TimerOn; }, 3.0f));
    Run(kFrame);
    EXPECT_FALSE(ready->gameObject().activeInHierarchy());
}

// A timer started in one level is still running when that level ends. If it survived the level
// change, it would switch off the widget of the next match's power-up early.
TEST_F(GameplayDisplay, APowerUpTimerOfTheLastLevelDoesNotEndOneOfTheNext) {
    BuildAtLevel(1);
    StartAsSeeker();
    const auto& widget = made.ui->powerUpsTimer[static_cast<size_t>(ToIndex(PowerUps::speedbooster))];
    gm->TriggerPowerUp(PowerUps::speedbooster);
    Run(1.0f);
    ASSERT_TRUE(widget->activeSelf());
    gm->StartCoroutine(gm->GameOver(0.5f, true));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    ASSERT_TRUE(Press(made.ui->nextLevelBtn));
    Run(1.0f);
    ASSERT_EQ(made.ui->currentPanel, Panel::MainMenu);
    EXPECT_FALSE(widget->activeSelf()) << "the level change clears the timers";
    StartAsSeeker();
    gm->TriggerPowerUp(PowerUps::speedbooster);
    const float started = engine::Time::time();
    // The first timer would have ended about now; the second still has seconds to run.
    Run(12.0f);
    // Guards the check that follows: the widget may be expected to be on only while fewer than 15
    // seconds of game time have passed since the second start.
    ASSERT_LT(engine::Time::time() - started, 15.0f);
    EXPECT_TRUE(widget->activeSelf());
    EXPECT_GT(widget->GetComponent<engine::Image>()->fillAmount(), 0.0f);
    // Twelve seconds are gone, so up to five more reach past the 15-second end.
    ASSERT_TRUE(RunUntil([&] { return !widget->activeSelf(); }, 5.0f)) << "and ends after its own 15 s";
}

}  // namespace match_test
