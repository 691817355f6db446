/*
 * Builds and runs the in-match display: clock, holders for the hiders, key icons, power-up bars
 * and hints. Build makes the widgets and hands references to the component, to UIController and to
 * the returned Made. ShowStartTimer either begins the countdown at once or waits for a first stick
 * movement, which Update turns into Touch; Countdown then calls StartGame. DisplayCurrentNPC_Slots
 * makes the holders, and LateUpdate has Refresh bring holders, counts and keys in line with the
 * match. ResetTime stops the coroutines and clears the waiting flags, so a countdown cut short
 * does not start the match.
 */
#include "frontend/GameplayUI.h"

#include <algorithm>
#include <cmath>

#include "characters/Joystick.h"
#include "characters/MovementController.h"
#include "characters/PlayerInfo.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPanel.h"
#include "frontend/Toast.h"
#include "frontend/UIController.h"
#include "frontend/UiBuild.h"
#include "match/GameManagerFixed.h"
#include "shared/Enums.h"

namespace hideseek {

namespace {

constexpr int kKeysShown = 3;  // the key chest opens with three
const engine::Vector4 kFreeColour{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Vector4 kCaughtColour{1.0f, 0.45f, 0.4f, 1.0f};
const engine::Vector4 kPlayerColour{1.0f, 0.85f, 0.3f, 1.0f};
const engine::Vector4 kKeyHeld{1.0f, 1.0f, 1.0f, 1.0f};
// Differs from kKeyHeld only in alpha. KeysShown tells held from empty by colour, so the two must
// stay different.
const engine::Vector4 kKeyEmpty{1.0f, 1.0f, 1.0f, 0.25f};

// The caption of a power-up's countdown bar.
std::string PowerUpCaption(PowerUps p) {
    switch (p) {
    case PowerUps::none: return "No power-up";
    case PowerUps::xray: return "X-ray";
    case PowerUps::invisible: return "Invisible";
    case PowerUps::speedbooster: return "Speed boost";
    case PowerUps::PassingWall: return "Through walls";
    }
    // Reached only by a value without a case above, which then shows whatever NameOf gives.
    return std::string(NameOf(p));
}

// The name a player reads for a character: its model's name without the copy suffix.
std::string DisplayName(const MovementController& character) {
    const PlayerInfo* info = character.ModelInfo();
    // Without a model name the object's own name is used.
    std::string name = info && !info->character_Name.empty() ? info->character_Name : character.gameObject().name;
    // Erases from the suffix to the end, and the loop below drops the spaces left before it: "Bob
    // (Clone)" becomes "Bob " and then "Bob".
    if (const size_t clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// An empty reference is ignored and SetActive runs only on a change, so Refresh can call this each
// frame.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object && object->activeSelf() != on) object->SetActive(on);
}

}  // namespace

GameplayUI::Made GameplayUI::Build(engine::Scene& scene, UIController& ui, engine::GameObject* gameplay,
                                   engine::GameObject* canvas) {
    Made made;
    auto* display = gameplay->AddComponent<GameplayUI>();
    made.display = display;
    ui.hud = display;

    engine::GameObject* clock = UiBuild::Child(scene, "Clock", gameplay);
    display->timerParent = clock;
    made.timerText = UiBuild::Label(scene, "TimerText", clock, "00:00");
    made.timerImage = UiBuild::Child(scene, "Time left", clock)->AddComponent<engine::Image>();
    made.timerImage->type = engine::Image::Type::Filled;
    clock->SetActive(false);

    engine::GameObject* preTimer = UiBuild::Child(scene, "PreTimer", gameplay);
    display->preTimerText = UiBuild::Label(scene, "TimeToHideText", preTimer, "3");
    display->preTimerObject = preTimer;
    preTimer->SetActive(false);
    display->timeToHideText = UiBuild::Label(scene, "GetReady", gameplay, "");
    display->timeToHideText->gameObject().SetActive(false);

    display->npcSlotsText = UiBuild::Label(scene, "HidersLeft", gameplay, "0");
    made.coinsText = UiBuild::Label(scene, "Coins", gameplay, "0");
    // An icon's place in keyIcons is its key number less one; Refresh lights the icons whose index
    // is below the key count.
    for (int i = 0; i < kKeysShown; ++i) {
        auto* key = UiBuild::Child(scene, "Key " + std::to_string(i + 1), gameplay)->AddComponent<engine::Image>();
        key->sprite = "Key";
        key->color = kKeyEmpty;
        display->keyIcons.emplace_back(key);
    }
    engine::GameObject* oneLeft = UiBuild::Child(scene, "OnlyOneLeft", gameplay);
    oneLeft->AddComponent<engine::Text>()->text = "Only one left!";
    oneLeft->SetActive(false);
    ui.onlyOneLeftText = oneLeft;

    // The widgets are added in AllValues order, so a place in powerUpsTimer matches a place in
    // that list.
    for (PowerUps p : AllValues<PowerUps>()) {
        engine::GameObject* widget = UiBuild::Child(scene, PowerUpCaption(p), gameplay);
        widget->AddComponent<engine::Image>()->type = engine::Image::Type::Filled;
        widget->SetActive(false);
        ui.powerUpsTimer.emplace_back(widget);
    }
    // The role's line before the match starts: 0 for a hider, 1 for a seeker.
    for (const char* line : {"Run and hide before the seeker comes!", "Let them hide... then find them all!"}) {
        engine::GameObject* radar = UiBuild::Child(scene, "RoleLine", gameplay);
        radar->AddComponent<engine::Text>()->text = line;
        radar->SetActive(false);
        ui.dummyRadar.emplace_back(radar);
    }
    ui.DragToMoveHint = UiBuild::Child(scene, "DragToMove", gameplay);
    ui.DragToMoveHint->AddComponent<engine::Text>()->text = "Drag to move";
    ui.DragToMoveHint->SetActive(false);

    // The holders stand in a bar of their own under the display; one is copied per character.
    display->holdersBar = UiBuild::Panel(scene, "Hiders", canvas, "Hiders", engine::UIPanel::Placement::TopBar);
    engine::GameObject* holder = UiBuild::Child(scene, "Holder", display->holdersBar.get());
    holder->AddComponent<engine::Text>()->text = "";
    // DisplayCurrentNPC_Slots finds these two marks by the names "Caught" and "Freed"; renaming
    // one here without the lookup there leaves the copies without that mark.
    UiBuild::Label(scene, "Caught", holder, "caught")->color = kCaughtColour;
    UiBuild::Label(scene, "Freed", holder, "freed")->color = {0.4f, 1.0f, 0.45f, 1.0f};
    // The template itself stays hidden; only its copies are switched on.
    holder->SetActive(false);
    display->holderTemplate = holder;
    return made;
}

// The holders' bar hangs on the canvas and not under this object, so it does not follow the
// display's active state by itself. These two hooks keep them together.
void GameplayUI::OnEnable() { ShowHoldersBar(); }

void GameplayUI::OnDisable() { Show(holdersBar, false); }

// The bar needs at least one holder and a visible display, so an empty bar is not shown.
void GameplayUI::ShowHoldersBar() { Show(holdersBar, !holders.empty() && gameObject().activeInHierarchy()); }

void GameplayUI::ShowStartTimer() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm) return;
    if (preTimerObject) preTimerObject->SetActive(true);
    // A seeker's countdown starts at once. Any other mode, bonus included, waits for Touch.
    if (gm->currentMode == mode::seeker) {
        waitingForTouch = false;
        gm->StartPreGameplay();
        StartCoroutine(Countdown());
        return;
    }
    waitingForTouch = true;
    gm->isGameTouchStarts = true;
    // The hider starts the countdown by moving: the hint says how.
    if (UIController* ui = UIController::instance) Show(ui->DragToMoveHint, true);
}

// The flag is cleared before anything starts, so further calls do nothing and one wait gives one
// countdown.
void GameplayUI::Touch() {
    if (!waitingForTouch) return;
    waitingForTouch = false;
    if (GameManagerFixed* gm = GameManagerFixed::instance) gm->StartPreGameplay();
    // The player now stands among the hiders in place of the one the match removed.
    DisplayCurrentNPC_Slots();
    // Countdown takes its length from the manager's TimeLeftPre, so it is started after
    // StartPreGameplay.
    StartCoroutine(Countdown());
}

void GameplayUI::Update() {
    // The sticks are looked at only while a first move is awaited.
    UIController* ui = UIController::instance;
    // The hint may be up while no touch is awaited; the sticks are then still read, so that moving
    // hides it.
    const bool hintShown = ui && ui->DragToMoveHint && ui->DragToMoveHint->activeSelf();
    if (!waitingForTouch && !hintShown) return;
    bool moved = false;
    for (Joystick* stick : scene().FindObjectsOfType<Joystick>())
        if (stick->Horizontal() != 0.0f || stick->Vertical() != 0.0f) moved = true;
    if (!moved) return;
    if (waitingForTouch) Touch();
    // The hint has done its work once the player moves.
    if (ui) Show(ui->DragToMoveHint, false);
}

void GameplayUI::LateUpdate() { Refresh(); }

engine::Coroutine GameplayUI::Countdown() {
    // While this is set, Refresh keeps the "Get ready" line hidden.
    countingDown = true;
    GameManagerFixed* gm = GameManagerFixed::instance;
    const float total = gm ? gm->TimeLeftPre : TimeToHide;
    // Whole seconds on the display: 3, 2, 1, then the match starts.
    for (int left = static_cast<int>(std::ceil(total)); left > 0; --left) {
        if (preTimerText) preTimerText->text = std::to_string(left);
        // The first wait takes the fraction and the rest a full second. With a total of 2.5 the
        // display shows 3 for 0.5 s, then 2 and 1 for 1 s each. A total of 0 skips the loop and
        // starts the match directly.
        co_await engine::WaitForSeconds{std::min(1.0f, total - static_cast<float>(left - 1))};
    }
    countingDown = false;
    if (preTimerObject) preTimerObject->SetActive(false);
    // The instance is looked up again because the manager read before the waits may be gone by
    // now.
    if (GameManagerFixed* g = GameManagerFixed::instance) g->StartGame();
}

// Rebuilds the holders from scratch, so it can be called again whenever the match's characters
// change. The old ones go before the early return, which therefore leaves none behind.
void GameplayUI::DisplayCurrentNPC_Slots() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    RemoveAllActiveHolders();
    if (!gm || !holderTemplate || !holdersBar) return;
    const MovementController* player = gm->PlayerCharacter();
    for (const auto& entry : gm->levelObjectives) {
        MovementController* character = entry.get();
        // Empty entries are skipped, so there can be fewer holders than entries in
        // levelObjectives.
        if (!character) continue;
        engine::GameObject* copy = scene().Instantiate(*holderTemplate, &holdersBar->transform());
        copy->name = "Holder " + std::to_string(holders.size() + 1);
        Holder h;
        h.root = copy;
        h.name = copy->GetComponent<engine::Text>();
        if (engine::Transform* t = copy->transform().Find("Caught")) h.caughtMark = &t->gameObject();
        if (engine::Transform* t = copy->transform().Find("Freed")) h.freedMark = &t->gameObject();
        h.character = character;
        // Decides the label "You" here and the player's colour in ShowHolder. With no player
        // character, no holder matches.
        h.isPlayer = character == player;
        if (h.name) h.name->text = h.isPlayer ? "You" : DisplayName(*character);
        Show(h.freedMark, false);
        copy->SetActive(true);
        holders.push_back(h);
        // Works on the stored element, since h was copied into the vector. Setting the caught flag
        // now also means the Refresh below sees no change and announces nobody as freed.
        ShowHolder(holders.back(), !character->CheckPlayerAlive());
    }
    ShowHoldersBar();
    Refresh();
}

// Sets the flag and the look together. It can hide the freed mark but does not show it: callers do
// that after a rescue, so a character free from the start carries no mark. The caught colour wins
// over the player's.
void GameplayUI::ShowHolder(Holder& holder, bool caught) {
    holder.caught = caught;
    Show(holder.caughtMark, caught);
    if (caught) Show(holder.freedMark, false);
    if (holder.name) holder.name->color = caught ? kCaughtColour : holder.isPlayer ? kPlayerColour : kFreeColour;
}

// Call it once CheckPlayerAlive is already false: the Refresh that follows reads the character and
// would turn one still alive back to free.
void GameplayUI::ActiveUiHolder(MovementController& character) {
    for (Holder& h : holders)
        if (h.character.get() == &character) ShowHolder(h, true);
    Refresh();
}

void GameplayUI::MarkFree(const std::string& characterName) {
    for (Holder& h : holders) {
        const PlayerInfo* info = h.character ? h.character->ModelInfo() : nullptr;
        // Compares the model's raw name, not the label, which may read "You" or have lost its
        // suffix. Each holder with that name is marked.
        if (!info || info->character_Name != characterName) continue;
        // Clears the caught flag first, so Refresh finds no change for a character already alive
        // and shows no toast.
        ShowHolder(h, false);
        Show(h.freedMark, true);
    }
    Refresh();
}

void GameplayUI::Refresh() {
    // Caught or free is read from the characters themselves, so every catch and every rescue shows
    // on the next frame whichever road it took.
    for (Holder& h : holders) {
        // A holder whose character is gone keeps its last look and still counts in HidersLeft.
        if (!h.character) continue;
        const bool caught = !h.character->CheckPlayerAlive();
        // Acts only on a change, so the toast appears once per rescue and not on each frame.
        if (caught != h.caught) {
            ShowHolder(h, caught);
            if (!caught) {
                Show(h.freedMark, true);
                if (h.name) Toast::Show(h.isPlayer ? "You are free!" : h.name->text + " is free!");
            }
        }
    }
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (npcSlotsText) {
        const bool bonus = gm && gm->currentMode == mode::bonus;
        Show(engine::Ref<engine::GameObject>(&npcSlotsText->gameObject()), !bonus);
        // Read after the loop above, because HidersLeft counts the caught flags it has just
        // updated.
        const std::string count = std::to_string(HidersLeft());
        if (npcSlotsText->text != count) npcSlotsText->text = count;
    }
    const int keys = gm ? std::clamp(gm->keyCount, 0, kKeysShown) : 0;
    // A key picked up in the match is announced; the count at the match's start is not.
    if (gm && gm->isGameStarted && keysSeen_ >= 0 && keys > keysSeen_)
        Toast::Show("Key found! " + std::to_string(keys) + "/" + std::to_string(kKeysShown));
    // Outside a started match this is -1, so the first refresh of a match only records the count.
    // Starting with 1 key is silent; going from 1 to 2 then shows "Key found! 2/3".
    keysSeen_ = gm && gm->isGameStarted ? keys : -1;
    for (size_t i = 0; i < keyIcons.size(); ++i)
        if (keyIcons[i]) keyIcons[i]->color = static_cast<int>(i) < keys ? kKeyHeld : kKeyEmpty;
    if (timeToHideText && gm) {
        // The revive countdown runs while the ended match waits to resume.
        const bool reviving = gm->isGameStarted && !gm->GameOverCheck && !gm->TimerOn && TimeToHide > 0.0f &&
                              TimeToHide < 3.0f + 1e-3f && gm->currentMode != mode::bonus && !countingDown &&
                              !waitingForTouch;
        Show(engine::Ref<engine::GameObject>(&timeToHideText->gameObject()), reviving);
        // Rounded up, so 2.4 shows as 3 and the line does not show 0 while time remains.
        if (reviving) timeToHideText->text = "Get ready " + std::to_string(static_cast<int>(std::ceil(TimeToHide)));
    }
}

// Counts the flags set by ShowHolder, not the characters, so the number agrees with the marks on
// the screen.
int GameplayUI::CaughtCount() const {
    return static_cast<int>(std::count_if(holders.begin(), holders.end(), [](const Holder& h) { return h.caught; }));
}

// With 5 holders, 1 of them caught, and 3 objectives, the result is min(4, 3) = 3. Before any
// holders exist the match's count is used alone, and without a manager the result is 0.
int GameplayUI::HidersLeft() const {
    GameManagerFixed* gm = GameManagerFixed::instance;
    const int objectives = gm ? gm->totalObjectives : 0;
    if (holders.empty()) return std::max(0, objectives);
    const int free = static_cast<int>(holders.size()) - CaughtCount();
    // The first level asks a seeker for fewer catches than there are hiders: the match's own count
    // is then the smaller. A caught player-hider is not taken off the match's count, the holders' is.
    return std::max(0, std::min(free, objectives));
}

// Reads back the colours Refresh last painted, so a key picked up since then is not yet included.
int GameplayUI::KeysShown() const {
    return static_cast<int>(std::count_if(keyIcons.begin(), keyIcons.end(),
                                          [](const auto& icon) { return icon && icon->color == kKeyHeld; }));
}

void GameplayUI::RemoveAllActiveHolders() {
    for (Holder& h : holders)
        if (h.root) {
            // Hidden first, so the copy is out of sight whenever Destroy takes effect.
            h.root->SetActive(false);
            scene().Destroy(h.root.get());
        }
    holders.clear();
    Show(holdersBar, false);
}

// Hides only the marks; the caught flags stay, so the next Refresh does not bring them back.
void GameplayUI::DisableAllGreenIcon() {
    for (Holder& h : holders) Show(h.freedMark, false);
}

void GameplayUI::DisableOrKillAllUIPowerUps() {
    UIController* ui = UIController::instance;
    if (!ui) return;
    // A power-up still counting down from the last level must not end one of the next.
    for (auto& widget : ui->powerUpsTimer) {
        if (!widget) continue;
        engine::Tween::KillAllOf(*widget);
        widget->SetActive(false);
        // A stopped tween can leave the bar partly filled, so it goes back to full for its next
        // use.
        if (auto* fill = widget->GetComponent<engine::Image>()) fill->SetFillAmount(1.0f);
    }
}

void GameplayUI::DeActiveUIUniSign() {
    // Neither the label nor the colour changes here; a free player's holder takes the common
    // colour at its next ShowHolder.
    for (Holder& h : holders) h.isPlayer = false;
}

void GameplayUI::HideTimerObjects() {
    if (timerParent) timerParent->SetActive(false);
}

void GameplayUI::HideClockForRest() {
    HideTimerObjects();
    Show(preTimerObject, false);
}

void GameplayUI::ResetTime() {
    TimeToHide = 3.0f;
    waitingForTouch = false;
    // Cleared by hand because the Countdown stopped on the next line no longer reaches its own
    // reset. Left set, it would keep the "Get ready" line hidden.
    countingDown = false;
    StopAllCoroutines();
    if (UIController* ui = UIController::instance) Show(ui->DragToMoveHint, false);
    if (timeToHideText) timeToHideText->gameObject().SetActive(false);
}

}  // namespace hideseek
