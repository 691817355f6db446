/*
 * Carries a match from the request for its start timer to StartGame. ShowStartTimer either
 * launches Countdown directly or sets waitingForTouch, which Update polls the joysticks under
 * until Touch launches the same coroutine. Both routes call StartPreGameplay on the game manager
 * before the countdown starts. The remaining methods update widgets and caught names.
 */
#include "frontend/HUD.h"

#include <algorithm>
#include <cmath>

#include "characters/Joystick.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "match/GameManagerFixed.h"

namespace hideseek {

void HUD::ShowStartTimer() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm) return;
    if (preTimerObject) preTimerObject->SetActive(true);
    if (gm->currentMode == mode::seeker) {
        waitingForTouch = false;
        gm->StartPreGameplay();
        StartCoroutine(Countdown());
        return;
    }
    waitingForTouch = true;
    gm->isGameTouchStarts = true;
}

void HUD::Touch() {
    // Lets one wait start one countdown: later calls, and calls in a seeker's match, find the flag
    // clear and do nothing.
    if (!waitingForTouch) return;
    waitingForTouch = false;
    if (GameManagerFixed* gm = GameManagerFixed::instance) gm->StartPreGameplay();
    StartCoroutine(Countdown());
}

void HUD::Update() {
    if (!waitingForTouch) return;
    for (Joystick* stick : scene().FindObjectsOfType<Joystick>()) {
        if (stick->Horizontal() != 0.0f || stick->Vertical() != 0.0f) {
            Touch();
            return;
        }
    }
}

engine::Coroutine HUD::Countdown() {
    countingDown = true;
    GameManagerFixed* gm = GameManagerFixed::instance;
    const float total = gm ? gm->TimeLeftPre : TimeToHide;
    // Whole seconds on the display: 3, 2, 1, then the match starts.
    for (int left = static_cast<int>(std::ceil(total)); left > 0; --left) {
        if (preTimerText) preTimerText->text = std::to_string(left);
        // The first wait takes the fraction, so the waits add up to total: 2.5 shows 3 for 0.5 s,
        // then 2 and 1 for a full second each. A total of 0 skips the loop.
        co_await engine::WaitForSeconds{std::min(1.0f, total - static_cast<float>(left - 1))};
    }
    countingDown = false;
    if (preTimerObject) preTimerObject->SetActive(false);
    // Looked up afresh, since the manager may have changed during the waits.
    if (GameManagerFixed* g = GameManagerFixed::instance) g->StartGame();
}

void HUD::DisplayCurrentNPC_Slots() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (npcSlotsText && gm) npcSlotsText->text = std::to_string(gm->totalObjectives);
}

void HUD::HideTimerObjects() {
    if (timerParent) timerParent->SetActive(false);
}

void HUD::HideClockForRest() { HideTimerObjects(); }

void HUD::ResetTime() {
    TimeToHide = 3.0f;
    waitingForTouch = false;
    caughtNames.clear();
}

void HUD::MarkFree(const std::string& characterName) { std::erase(caughtNames, characterName); }

}  // namespace hideseek
