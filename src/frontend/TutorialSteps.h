#pragma once
// The tutorial steps. The first level teaches the match: a hand on the Hide button of the first
// menu and a line in the match saying what to do, until the first match has started ("Tutorial" 1).
// The shop opens on the menus from the controller's store level on ("StoreUnlocked"). From
// storeTutorialLevel on, the store tutorial points a hand at the Characters button, then at the
// characters; looking at one ends it ("AccessoryTutorialStarted" 2, "AccessoryTutorial" 1). The
// controller runs these steps as it switches screens (its tutorialSteps and accessoryTutorialSteps).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "shared/Enums.h"

namespace engine {
class Text;
}

namespace hideseek {

class UIController;

class TutorialSteps : public engine::Component {
public:
    static TutorialSteps* instance;

    // The hands go on the screens they point at: the menu's Hide and Characters buttons and the
    // characters screen; the match line shows as a toast.
    static TutorialSteps* Build(engine::Scene& scene, UIController& ui, engine::GameObject* menu,
                                engine::GameObject* characters);

    int storeTutorialLevel = 4;  // level index; after the daily missions have shown themselves once
    float matchHintSeconds = 8.0f;
    engine::Ref<engine::GameObject> firstLevelHand;  // on the Hide button
    engine::Ref<engine::Text> firstLevelHint;        // in the match
    std::vector<engine::Ref<engine::GameObject>> tutorialHand;  // store: 0 the Characters button, 1 the characters

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // The first-level check, at the first menu and after every level change.
    void StartTutorial();
    // The first tutorial is done: its hand and hint go for good.
    void UI_TutorialOneBtnActivation();
    // The store tutorial's step for the screen now open.
    void StartAccessoryTutorial(Panel current);
    void HideAllHands();

private:
    // Whether the store tutorial's end is due, as the saved values were at PlayerPrefs::Changes()
    // count endSeen_; read again after any write.
    bool endDue_ = false;
    bool endKnown_ = false;
    uint64_t endSeen_ = 0;
    bool matchHintShown_ = false;
    float matchHintLeft_ = 0.0f;
};

}  // namespace hideseek
