/*
 * Runs two tutorials: a hand and a hint line for the first match, and two hands that lead through
 * the store. Build makes the hands and gives UIController two callbacks, which start the
 * first-match step and move the store step along with the open panel. LateUpdate shows the match
 * hint and ends the store tutorial. Progress is kept in saved keys, so finished steps stay
 * finished after a restart.
 */
#include "frontend/TutorialSteps.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/Toast.h"
#include "frontend/UIController.h"
#include "frontend/UiBuild.h"
#include "match/GameManagerFixed.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"

namespace hideseek {

TutorialSteps* TutorialSteps::instance = nullptr;

namespace {

const engine::Vector4 kHandColour{1.0f, 0.85f, 0.3f, 1.0f};

// Acts only on a change and accepts an empty reference, so callers need not check whether a hand
// was made.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object && object->activeSelf() != on) object->SetActive(on);
}

// The label becomes a child of the object it points at and starts hidden. Without that object
// there is no hand, and the null result is passed on.
engine::GameObject* Hand(engine::Scene& scene, const std::string& name, engine::GameObject* at, const std::string& text) {
    if (!at) return nullptr;
    engine::Text* label = UiBuild::Label(scene, name, at, text);
    label->color = kHandColour;
    label->gameObject().SetActive(false);
    return &label->gameObject();
}

// Gives null when the screen or the named child is absent, which Hand then takes as no hand.
engine::GameObject* ButtonObject(engine::GameObject* screen, const char* name) {
    engine::Transform* t = screen ? screen->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

TutorialSteps* TutorialSteps::Build(engine::Scene& scene, UIController& ui, engine::GameObject* menu,
                                    engine::GameObject* characters) {
    engine::GameObject* root = UiBuild::Child(scene, "Tutorial", nullptr);
    auto* steps = root->AddComponent<TutorialSteps>();
    engine::GameObject* hide = ui.BtnHide ? &ui.BtnHide->gameObject() : nullptr;
    steps->firstLevelHand = Hand(scene, "TutorialHand", hide, "Tap Hide to play your first match!");
    // The match line is shown by the toast, under the match display; this keeps what it says.
    steps->firstLevelHint = UiBuild::Label(scene, "TutorialHint", root, "");
    steps->firstLevelHint->color = kHandColour;
    steps->firstLevelHint->gameObject().SetActive(false);
    // The order counts: StartAccessoryTutorial uses index 0 for the main menu and 1 for the
    // characters screen. A hand that could not be made still takes its place as an empty entry, so
    // the indexes hold.
    steps->tutorialHand.emplace_back(Hand(scene, "StoreHand", ButtonObject(menu, "Characters"), "New! Dress up your character here"));
    steps->tutorialHand.emplace_back(Hand(scene, "CharactersHand", characters, "Tap a character to try it on"));
    // The controller's hands 0 and 1 are these; its first-level and store steps are these steps.
    for (size_t i = 0; i < steps->tutorialHand.size() && i < ui.tutorialHand.size(); ++i)
        ui.tutorialHand[i] = steps->tutorialHand[i];
    engine::Ref<TutorialSteps> self(steps);
    ui.tutorialSteps = [self] {
        if (self) self->StartTutorial();
    };
    ui.accessoryTutorialSteps = [self] {
        // The panel is read when the callback runs, not when it is made, so each call sees the one
        // open at that time.
        if (self && UIController::instance) self->StartAccessoryTutorial(UIController::instance->currentPanel);
    };
    return steps;
}

void TutorialSteps::Awake() {
    if (!instance) instance = this;
}

void TutorialSteps::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TutorialSteps::StartTutorial() {
    // Lets LateUpdate show the match line once more after this start.
    matchHintShown_ = false;
    // A finished tutorial or any level but 0 skips the events and clears whatever is still
    // showing.
    if (keys::Tutorial.Get() > 0 || keys::CurrentLevel.Get() != 0) {
        UI_TutorialOneBtnActivation();
        return;
    }
    AnalyticsAdsManager::Send("Tutorial:InitTut:FirstMatch");
    AnalyticsAdsManager::Send("Tutorial:Step1:Started");
    Show(firstLevelHand, true);
}

void TutorialSteps::UI_TutorialOneBtnActivation() {
    Show(firstLevelHand, false);
    if (firstLevelHint) Show(engine::Ref<engine::GameObject>(&firstLevelHint->gameObject()), false);
}

void TutorialSteps::HideAllHands() {
    for (auto& hand : tutorialHand) Show(hand, false);
}

// Can be called again for the same panel: saved keys guard the unlocking and the first events, and
// the step 4 event goes out only when its hand turns from hidden to shown.
void TutorialSteps::StartAccessoryTutorial(Panel current) {
    // The shop opens from its level on, on the menus.
    UIController* ui = UIController::instance;
    if (keys::StoreUnlocked.Get() <= 0 && keys::CurrentLevel.Get() >= UIController::kStoreLevel &&
        (current == Panel::MainMenu || current == Panel::Home)) {
        // The unlocking stands before the check for a finished tutorial, so the shop opens at its
        // level even for a player who has nothing left to be shown.
        keys::StoreUnlocked.Set(1);
        if (ui) {
            ui->UnlockStoreButtons();
            for (const auto& image : ui->storeImages)
                if (image) image->SetEnabled(true);
        }
    }
    // Read as a stage: 0 is not started, 1 is under way, and 2 or more means the hands are no
    // longer needed.
    const int started = keys::AccessoryTutorialStarted.Get();
    if (started >= 2 || keys::AccessoryTutorial.Get() > 0) {
        HideAllHands();
        return;
    }
    if (started <= 0) {
        // Only the main menu of a level far enough on opens the store.
        if (current != Panel::MainMenu || keys::CurrentLevel.Get() < storeTutorialLevel) return;
        // Once this is saved, later calls skip the block, so the start events are sent a single
        // time. The code then runs on and shows the first hand in the same call.
        keys::AccessoryTutorialStarted.Set(1);
        AnalyticsAdsManager::Send("Tutorial:InitTut:Store");
        AnalyticsAdsManager::Send("Tutorial:Step3:Started");
    }
    const bool onCharacters = current == Panel::CharacterSelection;
    // Any panel other than the main menu hides this hand again, so the two hands never show
    // together.
    if (tutorialHand.size() > 0) Show(tutorialHand[0], current == Panel::MainMenu);
    if (tutorialHand.size() > 1) {
        // Taken before Show changes the state; read afterwards, it could not tell a new appearance
        // from a hand that was already up.
        const bool wasShown = tutorialHand[1] && tutorialHand[1]->activeSelf();
        Show(tutorialHand[1], onCharacters);
        if (onCharacters && !wasShown) AnalyticsAdsManager::Send("Tutorial:Step4:Started");
    }
}

void TutorialSteps::LateUpdate() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    // The characters screen ends the store tutorial once a character was looked at. The saved
    // values are read again only after something was written.
    if (const uint64_t changes = engine::PlayerPrefs::Changes(); !endKnown_ || changes != endSeen_) {
        // True between the stage reaching 2 and the tutorial being saved as done. The answer is
        // kept in endDue_ for the late updates in which nothing was written.
        endDue_ = keys::AccessoryTutorialStarted.Get() >= 2 && keys::AccessoryTutorial.Get() <= 0;
        endSeen_ = changes;
        endKnown_ = true;
    }
    if (endDue_) {
        // This write makes the next reading of the keys turn endDue_ false, so the ending is not
        // repeated.
        keys::AccessoryTutorial.Set(1);
        HideAllHands();
    }
    // Tested only now, so the store tutorial can end without a match manager in the scene.
    if (!gm || !firstLevelHint) return;
    engine::Ref<engine::GameObject> hint(&firstLevelHint->gameObject());
    // The first match: the line shows while the match runs, for a few seconds.
    if (gm->isGameStarted && !matchHintShown_ && gm->currentLevel == 0 && firstLevelHand && firstLevelHand->activeSelf()) {
        // Set at once, so the line does not start over while the same match runs.
        matchHintShown_ = true;
        matchHintLeft_ = matchHintSeconds;
        firstLevelHint->text = gm->currentMode == mode::seeker ? "Find every hider before time runs out!"
                                                               : "Stay out of the seeker's sight until time runs out!";
        // The active hand was one of the conditions above, the sign that StartTutorial had asked
        // for this hint, so it is hidden only after they have been checked.
        Show(firstLevelHand, false);
        Show(hint, true);
        // The toast counts real time while the countdown below uses deltaTime, so the two can end
        // at different moments when game time is scaled or stopped.
        Toast::Show(firstLevelHint->text, matchHintSeconds);
    }
    if (hint->activeSelf()) {
        matchHintLeft_ -= engine::Time::deltaTime();
        // The end of the match hides the hint even if seconds remain on the countdown.
        if (matchHintLeft_ <= 0.0f || gm->GameOverCheck || !gm->isGameStarted) Show(hint, false);
    }
}

}  // namespace hideseek
