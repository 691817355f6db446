// The control-layout choice: saved, marked, and handed to every player body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterTestScene.h"
#include "characters/ControlsSelectionManager.h"
#include "characters/Joystick.h"
#include "characters/PlayerControllerNew.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "match/GameManagerFixed.h"
#include "services/AnalyticsAdsManager.h"
#include "services/ServicesTestKit.h"
#include "shared/PrefKeys.h"

namespace characters_test {
namespace {

// Checks how a control layout goes from saved progress, or from a tap, to the buttons, the panels,
// every player body and the match manager. SetUp builds the manager and two bodies before any
// panel exists, so both are there when the layout is applied. Panel then builds a settings object
// and steps one frame, and ExpectLayout compares the whole visible result with the sticks that
// Panel recorded.
class ControlsSelectionManagerTest : public CharacterScene {
protected:
    void SetUp() override {
        CharacterScene::SetUp();
        services = services_test::MakeServices(false);
        analytics = services->analytics.get();
        gm = scene.CreateGameObject("GameManager")->AddComponent<GameManagerFixed>();
        for (const char* name : {"HiderBody", "SeekerBody"}) {
            GameObject* body = scene.CreateGameObject(name);
            bodies.push_back(body->AddComponent<PlayerControllerNew>());
            gm->MainPlayers.emplace_back(body);
        }
    }

    // A settings panel with `count` layouts; Start runs on the first frame.
    ControlsSelectionManager* Panel(int count) {
        GameObject* go = scene.CreateGameObject("Controls");
        // Kept inactive while the lists are filled, so the component wakes with its buttons and
        // panels already in place.
        go->SetActive(false);
        auto* manager = go->AddComponent<ControlsSelectionManager>();
        for (int i = 0; i < count; ++i) {
            GameObject* b = scene.CreateGameObject("Button" + std::to_string(i));
            b->AddComponent<engine::Image>();
            manager->controlButtons.emplace_back(b->AddComponent<engine::Button>());
            GameObject* panel = scene.CreateGameObject("Layout" + std::to_string(i));
            GameObject* visible = scene.CreateGameObject("Visible", &panel->transform());
            // The child starts hidden, so finding it active later shows that choosing the layout
            // switched on the content as well as the panel around it.
            visible->SetActive(false);
            sticks.push_back(panel->AddComponent<Joystick>());
            manager->controlPanels.emplace_back(panel);
        }
        go->SetActive(true);
        scene.Step(0.02f);
        return manager;
    }

    void ExpectLayout(ControlsSelectionManager& m, int chosen) {
        for (int i = 0; i < static_cast<int>(m.controlButtons.size()); ++i) {
            SCOPED_TRACE(i);
            const bool isChosen = i == chosen;
            // The chosen button is the one that cannot be pressed, which is why a second tap on it
            // reports false.
            EXPECT_EQ(m.controlButtons[static_cast<size_t>(i)]->interactable, !isChosen);
            GameObject& panel = *m.controlPanels[static_cast<size_t>(i)];
            EXPECT_EQ(panel.activeSelf(), isChosen);
            if (isChosen) {
                EXPECT_TRUE(panel.transform().GetChild(0)->gameObject().activeSelf());
            }
            EXPECT_EQ(m.selectedBtn[static_cast<size_t>(i)]->color, isChosen ? m.selectedColor : m.btnDefaultColor);
            EXPECT_EQ(m.selectedBtn[static_cast<size_t>(i)]->sprite, isChosen ? m.selectedImg : std::string());
        }
        // Compares pointers, so a body holding the stick of another layout, or of an earlier
        // panel, fails.
        for (auto* body : bodies) EXPECT_EQ(body->joystickInput.get(), sticks[static_cast<size_t>(chosen)]);
        EXPECT_EQ(gm->currentControls.get(), m.controlPanels[static_cast<size_t>(chosen)].get());
    }

    std::unique_ptr<hideseek::Services> services;
    AnalyticsAdsManager* analytics = nullptr;
    GameManagerFixed* gm = nullptr;
    std::vector<PlayerControllerNew*> bodies;
    std::vector<Joystick*> sticks;
};

TEST_F(ControlsSelectionManagerTest, ChoosingLayoutTwoOfThreeSavesItAndHandsItsStickToEveryBody) {
    ControlsSelectionManager* m = Panel(3);
    ExpectLayout(*m, 0);
    ASSERT_TRUE(m->controlButtons[2]->Invoke());  // the player taps layout 2
    EXPECT_EQ(keys::CurrentControls.Get(), 2);
    ExpectLayout(*m, 2);
    ASSERT_FALSE(analytics->sentEvents.empty());
    EXPECT_EQ(analytics->sentEvents.back(), "Settings:ChangedControls:Control_2");
    EXPECT_FALSE(m->controlButtons[2]->Invoke());  // the chosen button is not clickable
}

TEST_F(ControlsSelectionManagerTest, TheSavedLayoutIsAppliedAtStartAndABadOneFallsBackToLayoutZero) {
    struct Case {
        int saved;
        int applied;
    };
    // With three layouts the valid indices are 0 to 2, so 3 is the first one past the end, and -1
    // and 1000 are out of range on either side. Those three show layout 0.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{-1, 0}, Case{1000, 0}}) {
        SCOPED_TRACE(c.saved);
        // Has to be saved before Panel runs, because the choice is read when the manager starts.
        keys::CurrentControls.Set(c.saved);
        // ExpectLayout indexes this list from zero, so sticks of the previous case must go.
        // Otherwise the new ones would sit at 3 to 5 and sticks[1] would be a stale stick.
        sticks.clear();
        ControlsSelectionManager* m = Panel(3);
        ExpectLayout(*m, c.applied);
        // The event carries the saved number, not the applied one: a saved 3 shows layout 0 but
        // reports Control_3.
        EXPECT_EQ(analytics->sentEvents.back(), "Settings:InitializedControls:Control_" + std::to_string(c.saved));
    }
}

}  // namespace
}  // namespace characters_test
