// The tutorial steps a new player meets: the hand and the match line of the first level, gone
// for good once a match has started, and the store tutorial's hands from its level on.
#include <algorithm>

#include "engine/ui/Text.h"
#include "frontend/Toast.h"
#include "frontend/TutorialSteps.h"
#include "match/MatchFixture.h"
#include "runner/UiScript.h"

namespace match_test {

class Tutorial : public MatchScene {
protected:
    TutorialSteps& Steps() { return *TutorialSteps::instance; }
    bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    bool PressNamed(const std::string& name) {
        engine::Button* b = runner::UiScript::FindButton(name);
        if (!b || !b->Invoke()) return false;
        Run(kFrame);
        return true;
    }
    long CountOf(const std::string& event) const {
        const auto events = Events();
        return std::count(events.begin(), events.end(), event);
    }
};

TEST_F(Tutorial, TheFirstLevelPointsAtHideAndSaysWhatToDoInTheMatchOnce) {
    BuildAtLevel(0);
    EXPECT_TRUE(Shown(Steps().firstLevelHand));
    EXPECT_EQ(CountOf("Tutorial:Step1:Started"), 1);
    StartAsHider();
    Run(kFrame);
    ASSERT_TRUE(Steps().firstLevelHint->gameObject().activeSelf());
    EXPECT_NE(Steps().firstLevelHint->text.find("seeker"), std::string::npos);
    ASSERT_TRUE(Toast::instance->Showing()) << "the line shows under the match display";
    EXPECT_EQ(Toast::instance->message->text, Steps().firstLevelHint->text);
    EXPECT_EQ(keys::Tutorial.Get(), 1);
    Run(Steps().matchHintSeconds + 0.5f);
    EXPECT_FALSE(Steps().firstLevelHint->gameObject().activeSelf()) << "the line goes after a while";

    // A replay of the first level, the tutorial done: no hand, no line, no second start event.
    gm->StartCoroutine(gm->GameOver(0.5f, true));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    ASSERT_TRUE(Press(made.ui->playAgainBtn));
    Run(1.0f);
    ASSERT_EQ(gm->currentLevel, 0);
    EXPECT_FALSE(Shown(Steps().firstLevelHand));
    StartAsSeeker();
    Run(kFrame);
    EXPECT_FALSE(Steps().firstLevelHint->gameObject().activeSelf());
    EXPECT_EQ(CountOf("Tutorial:Step1:Started"), 1);
}

TEST_F(Tutorial, TheStoreTutorialWaitsForItsLevelThenLeadsToTheCharacters) {
    keys::Tutorial.Set(1);
    BuildAtLevel(1);
    Run(kFrame);
    EXPECT_EQ(keys::AccessoryTutorialStarted.Get(), 0) << "not before its level";
    EXPECT_FALSE(Shown(Steps().tutorialHand[0]));
    scene.reset();

    BuildAtLevel(6);  // past its level, on a menu without a level pop-up
    Run(kFrame);
    ASSERT_EQ(made.ui->currentPanel, Panel::MainMenu);
    EXPECT_EQ(keys::AccessoryTutorialStarted.Get(), 1);
    EXPECT_EQ(keys::StoreUnlocked.Get(), 1);
    EXPECT_TRUE(Shown(Steps().tutorialHand[0]));
    EXPECT_EQ(CountOf("Tutorial:Step3:Started"), 1);

    ASSERT_TRUE(PressNamed("Characters"));
    Run(kFrame);
    ASSERT_EQ(made.ui->currentPanel, Panel::CharacterSelection);
    EXPECT_TRUE(Sent("Tutorial:Step3:Completed"));
    EXPECT_FALSE(Shown(Steps().tutorialHand[0]));
    EXPECT_TRUE(Shown(Steps().tutorialHand[1]));
    EXPECT_EQ(CountOf("Tutorial:Step4:Started"), 1);

    ASSERT_TRUE(PressNamed("Character1"));
    Run(kFrame);
    EXPECT_EQ(keys::AccessoryTutorialStarted.Get(), 2);
    EXPECT_EQ(keys::AccessoryTutorial.Get(), 1);
    for (const auto& hand : Steps().tutorialHand) EXPECT_FALSE(Shown(hand));
    ASSERT_TRUE(PressNamed("CloseCharacters"));
    Run(kFrame);
    EXPECT_FALSE(Shown(Steps().tutorialHand[0])) << "done once, the menu's hand stays away";
    EXPECT_EQ(CountOf("Tutorial:Step3:Started"), 1);

    // The end is read from the saved values whoever wrote them, frames after they were last read:
    // straight into the store, or a store installed in its place.
    Run(0.5f);
    engine::PlayerPrefs::Store().SetInt(keys::AccessoryTutorial.name, 0);
    Run(kFrame);
    EXPECT_EQ(keys::AccessoryTutorial.Get(), 1) << "a write into the store";
    Run(0.5f);
    auto other = engine::Prefs::OpenInMemory();
    other->SetInt(keys::AccessoryTutorialStarted.name, 2);
    engine::PlayerPrefs::Install(std::move(other));
    Run(kFrame);
    EXPECT_EQ(keys::AccessoryTutorial.Get(), 1) << "another store";
}

}  // namespace match_test
