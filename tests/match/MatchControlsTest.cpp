// The control layout on the real scene: the saved choice applies when the scene loads, the pause
// screen's layout buttons change and save it, and the player's hider moves by the chosen stick in
// every match.
#include "characters/Joystick.h"
#include "characters/PlayerControllerNew.h"
#include "match/MatchFixture.h"

namespace match_test {

class MatchControls : public MatchScene {
protected:
    // Every player body reads `stick`.
    void ExpectBodiesRead(const Joystick* stick) {
        for (engine::GameObject* body : {made.hiderBody, made.seekerBody})
            EXPECT_EQ(body->GetComponent<PlayerControllerNew>()->joystickInput.get(), stick) << body->name;
    }
    // The player's hider walks along +x for half a second by the chosen stick.
    void ExpectWalksByTheStick() {
        const engine::Vector3 start = made.hiderBody->transform().position();
        made.Stick()->SetAxes(1.0f, 0.0f);
        Run(0.5f);
        made.Stick()->Release();
        EXPECT_GT(made.hiderBody->transform().position().x - start.x, 0.5f);
    }
};

TEST_F(MatchControls, TheSavedLayoutAppliesAndThePauseScreenChangesIt) {
    keys::CurrentControls.Set(1);
    BuildAtLevel(1);
    EXPECT_TRUE(Sent("Settings:InitializedControls:Control_1"));
    ASSERT_EQ(made.ui->controlButtons.size(), 2u);
    Joystick* floating = made.Stick();
    ASSERT_NE(floating, nullptr);
    EXPECT_NE(floating, made.joystick) << "layout 1 has a stick of its own";
    ExpectBodiesRead(floating);
    EXPECT_FALSE(made.ui->controlButtons[1]->interactable) << "the chosen layout's button is marked";
    EXPECT_TRUE(made.ui->controlButtons[0]->interactable);

    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE(testing::Message() << "match " << match);
        StartAsHider();
        ExpectWalksByTheStick();
        if (match == 1) {
            ASSERT_TRUE(Press(made.ui->pauseBtn));
            ASSERT_TRUE(Press(made.ui->controlButtons[0]));
            EXPECT_EQ(keys::CurrentControls.Get(), 0);
            EXPECT_TRUE(Sent("Settings:ChangedControls:Control_0"));
            EXPECT_EQ(made.Stick(), made.joystick);
            ExpectBodiesRead(made.joystick);
            ASSERT_TRUE(Press(made.ui->resumeBtn));
            ExpectWalksByTheStick();
        }
        gm->StartCoroutine(gm->GameOver(0.25f, true));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
        ASSERT_TRUE(Press(made.ui->nextLevelBtn));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::MainMenu; }, 5.0f));
        ExpectBodiesRead(made.joystick);
    }
}

}  // namespace match_test
