// The match clock and the count of hiders still free.
#include <algorithm>
#include <cmath>
#include <charconv>

#include <spdlog/spdlog.h>

#include "characters/BasicMovementController.h"
#include "characters/MovementController.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "match/CameraFollowerFixed.h"
#include "match/GameManagerFixed.h"
#include "progression/DailyMission.h"

namespace hideseek {

namespace {
// At or below this many seconds the clock takes its colour; the countdown sound comes later, below
// five.
constexpr float kColourCueSeconds = 10.0f;
constexpr float kCountdownSoundSeconds = 5.0f;
const engine::Vector4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Vector4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
}  // namespace

// Does nothing until startingPreTimer raises TimerOn, and stops again once GameOver has raised
// GameOverCheck.
void GameManagerFixed::GameTimer() {
    if (GameOverCheck || !TimerOn) return;
    if (TimeLeft > 0.0f) {
        // timmerValue sets the pace: at 2, thirty seconds on the clock last fifteen. The last step
        // can take TimeLeft a little below zero, which is put right further down.
        TimeLeft -= engine::Time::deltaTime() * timmerValue;
        UpdateTimer(TimeLeft);
        UpdateClock();
    }
    if (!shownColorAlert && TimeLeft <= kColourCueSeconds) {
        // Raised in bonus mode too, though the colours stay as they are there. A seeker gets red
        // because running out of time can lose the match; a hider gets green because it wins.
        shownColorAlert = true;
        if (currentMode != mode::bonus) {
            const engine::Vector4& c = currentMode == mode::seeker ? kRed : kGreen;
            if (TimerTxt) TimerTxt->color = c;
            if (TimerImg) TimerImg->color = c;
        }
    }
    if (!playedCountDown && TimeLeft < kCountdownSoundSeconds) {
        playedCountDown = true;
        SFXController::Play(SoundClip::countdown, 0.35f);
    }
    if (TimeLeft > 0.0f) return;
    TimeLeft = 0.0f;
    // Lowered together with the clamp, so the next frame cannot come here again and start another
    // GameOver. The exact zero also gives a revive a clean base to add its seconds to.
    TimerOn = false;
    // Whoever is not the seeker has lasted to the end, which is a win.
    if (currentMode != mode::seeker) {
        StartCoroutine(GameOver(0.5f, true));
        return;
    }
    // Once every level is done the level shown is a random description while "CurrentLevel" runs
    // past the table: the threshold is the one of the description actually played.
    const LevelDescription* played = PlayedDescription();
    // Up to this many hiders may still be free for a win: with a threshold of 1, one left wins and
    // two left lose. Without a description it is 0, so all must be caught.
    const int threshold = played ? played->levelThreshold : 0;
    if (totalObjectives <= threshold) {
        StartCoroutine(GameOver(0.5f, true));
    } else {
        spdlog::info("levelfail");
        StartCoroutine(GameOver(0.25f, false));
    }
}

void GameManagerFixed::UpdateTimer(float currentTime) {
    // One second is added so that the display rounds up: 29.5 becomes 30.5 and shows 00:30, and
    // 0.4 still shows 00:01. The zero is reached as time runs out.
    currentTime += 1.0f;
    const int minutes = static_cast<int>(std::floor(currentTime / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(currentTime, 60.0f)));
    if (!TimerTxt) return;
    // "mm:ss", each part at least two digits; written by hand, as this runs every frame.
    char buffer[32];
    // Minutes take ten digits at most and seconds two, so with the colon 13 characters are enough
    // and the buffer cannot overflow.
    char* end = buffer;
    for (const int part : {std::max(minutes, 0), std::max(seconds, 0)}) {
        // False for the minutes, so the colon comes just before the seconds: 65 gives "01", then
        // ":05".
        if (end != buffer) *end++ = ':';
        if (part < 10) *end++ = '0';
        end = std::to_chars(end, buffer + sizeof buffer, part).ptr;
    }
    TimerTxt->text.assign(buffer, end);
}

void GameManagerFixed::UpdateClock() {
    // The check avoids a division by zero before a start value is set. With 15 of 30 seconds left
    // the image is half full.
    if (TimerImg && timerInitValue > 0.0f) TimerImg->SetFillAmount(TimeLeft / timerInitValue);
}

// Counts down the wait before the match, unscaled by timmerValue. At zero it starts the clock and
// frees the seeking side: the player's camera and movement in seeker mode, otherwise the NPC
// seeker.
void GameManagerFixed::startingPreTimer() {
    if (!TimerOnPre) return;
    TimeLeftPre -= engine::Time::deltaTime();
    if (TimeLeftPre > 0.0f) return;
    TimeLeftPre = 0.0f;
    TimerOn = true;
    TimerOnPre = false;
    if (currentMode == mode::seeker) {
        if (gameCamera) gameCamera->SetEnabled(true);
        if (mainPlayer)
            if (auto* locomotion = mainPlayer->GetComponent<BasicMovementController>()) locomotion->SetPlayer(true);
    } else if (npcSeeker) {
        if (auto* seeker = npcSeeker->GetComponent<MovementController>()) seeker->StartNPC();
    }
}

void GameManagerFixed::UpdateObjectiveCount(int value, MovementController* gamePlayer) {
    totalObjectives += value;
    // A positive value adds to the count but puts one character at most in the list. Zero and
    // negative values take the removal path below.
    if (value > 0) {
        if (gamePlayer) levelObjectives.emplace_back(gamePlayer);
        return;
    }
    if (currentMode == mode::seeker) DailyMission::Report(MissionTypes::CatchPlayers);
    std::erase_if(levelObjectives, [&](const engine::Ref<MovementController>& m) { return m.get() == gamePlayer; });
}

void GameManagerFixed::CheckCompletion(MovementController* gamePlayer, const std::string& bustedPlayer) {
    spdlog::info("CheckCompletion: {}", bustedPlayer);
    // Catches after the end are ignored, so totalObjectives keeps the value that WinStarForSeeker
    // reads once GameOver has waited.
    if (GameOverCheck) return;
    UpdateObjectiveCount(-1, gamePlayer);
    UIController* ui = UIController::instance;
    if (currentMode == mode::seeker && totalObjectives == 1 && ui && ui->onlyOneLeftText)
        ui->onlyOneLeftText->SetActive(true);
    if (totalObjectives > 0) return;
    if (ui && ui->onlyOneLeftText) ui->onlyOneLeftText->SetActive(false);
    // Catching the last one ends the match early, before the clock does, and counts as complete.
    // Before the start the count still drops, but no match is ended.
    if (isGameStarted) StartCoroutine(GameOver(1.0f, true));
}

}  // namespace hideseek
