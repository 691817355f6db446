// The small screens over the others: the splash while a scene comes up, the rating prompt after
// every sixth level until the player rates, and the toasts of a match.
#include "frontend/RateUsManager.h"
#include "frontend/SplashScreen.h"
#include "frontend/Toast.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/MatchFixture.h"
#include "runner/UiScript.h"

namespace match_test {

class PopUps : public MatchScene {
protected:
    // False when there is no such button or when it refuses the click; no frame is run in either
    // case. The frame after a click lets the screens react before the test looks.
    bool PressNamed(const std::string& name) {
        engine::Button* b = runner::UiScript::FindButton(name);
        if (!b || !b->Invoke()) return false;
        Run(kFrame);
        return true;
    }
    // Ends the match as won and waits for the result panel. A failed assertion leaves only this
    // helper, not the test.
    void Win() {
        gm->StartCoroutine(gm->GameOver(0.5f, true));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    }
};

TEST_F(PopUps, TheSplashCoversTheFirstSecondOfASceneAndCountsRealTime) {
    Build();
    Run(kFrame);
    ASSERT_TRUE(SplashScreen::instance->Showing());
    Run(0.5f);
    EXPECT_TRUE(SplashScreen::instance->Showing());
    // About half of the splash has passed by now; the bound is kept loose so that it does not
    // depend on the exact shape of the bar's progress.
    EXPECT_GT(SplashScreen::instance->loadingBar->fillAmount(), 0.3f);
    Run(0.6f);
    EXPECT_FALSE(SplashScreen::instance->Showing());

    // Shown again over a paused match (the restart, a return to the foreground), real time runs it out.
    Run(0.6f);
    StartAsSeeker();
    ASSERT_TRUE(Press(made.ui->pauseBtn));
    SplashScreen::instance->ShowSplash();
    // Game time stands still while the match is paused, so a splash that counted it would never
    // end.
    Run(1.2f);
    EXPECT_FALSE(SplashScreen::instance->Showing()) << "the splash counts real time";
}

TEST_F(PopUps, TheRatingPromptComesOnTheSixthLevelUntilThePlayerRates) {
    BuildAtLevel(6);
    StartAsSeeker();
    Win();
    ASSERT_TRUE(RateUsManager::instance->prompt->activeSelf());
    ASSERT_TRUE(PressNamed("Later"));
    EXPECT_FALSE(RateUsManager::instance->prompt->activeSelf());
    // Putting the prompt off must leave the saved flag at 0, since that flag is what stops later
    // prompts.
    EXPECT_EQ(keys::RateUs.Get(), 0);

    // Playing again stays on the sixth level, so each win in this test meets the level condition
    // and the saved flag alone decides the outcome.
    ASSERT_TRUE(Press(made.ui->playAgainBtn));
    Run(1.0f);
    StartAsSeeker();
    Win();
    ASSERT_TRUE(RateUsManager::instance->prompt->activeSelf()) << "asked again on a replay";
    ASSERT_TRUE(PressNamed("RateNow"));
    EXPECT_EQ(keys::RateUs.Get(), 1);
    EXPECT_FALSE(RateUsManager::instance->prompt->activeSelf());
    EXPECT_TRUE(Toast::instance->Showing());

    ASSERT_TRUE(Press(made.ui->playAgainBtn));
    Run(1.0f);
    StartAsSeeker();
    Win();
    EXPECT_FALSE(RateUsManager::instance->prompt->activeSelf()) << "a player who rated is not asked again";
}

TEST_F(PopUps, AKeyFoundAndAHiderFreedAreToldInTheMatch) {
    BuildAtLevel(1);
    StartAsHider();
    Run(kFrame);
    EXPECT_FALSE(Toast::instance->Showing());
    // The toast must come from the change of the count itself, seen during the next frame.
    gm->keyCount = 1;
    Run(kFrame);
    ASSERT_TRUE(Toast::instance->Showing());
    EXPECT_EQ(Toast::instance->message->text, "Key found! 1/3");
    Run(2.5f);
    EXPECT_FALSE(Toast::instance->Showing());

    NpcController* hider = nullptr;
    // No break, so the last computer hider in the list is the one used.
    for (const auto& mc : gm->levelObjectives)
        if (auto* npc = dynamic_cast<NpcController*>(mc.get())) hider = npc;
    ASSERT_NE(hider, nullptr);
    hider->StopAgent();
    // The frame between catch and release lets the caught state be seen; the toast is about
    // leaving that state.
    Run(kFrame);
    hider->ReviveMe();
    Run(kFrame);
    ASSERT_TRUE(Toast::instance->Showing());
    // Just the ending is checked, because the test does not fix the name in front of it.
    EXPECT_NE(Toast::instance->message->text.find("is free!"), std::string::npos);
}

}  // namespace match_test
