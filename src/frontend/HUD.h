#pragma once
// The match heads-up display on the Gameplay panel: the pre-start countdown, the match clock's
// widgets and the counters. For a seeker the countdown starts when the display is asked for it;
// for a hider it waits for the first touch on the movement control (the joystick moving, or Touch()
// from a program driving the match).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace hideseek {

class HUD : public engine::Component {
public:
    float TimeToHide = 3.0f;  // seconds shown by the pre-start and revive countdowns
    engine::Ref<engine::Text> preTimerText;
    engine::Ref<engine::GameObject> preTimerObject;
    engine::Ref<engine::GameObject> timerParent;  // the clock's text and image
    engine::Ref<engine::Text> npcSlotsText;       // hiders still free
    std::vector<std::string> caughtNames;         // hiders marked caught on the display

    bool waitingForTouch = false;
    bool countingDown = false;

    void Update() override;

    // Seeker: starts the countdown now. Hider: waits for the first touch.
    void ShowStartTimer();
    void Touch();
    void DisplayCurrentNPC_Slots();
    void HideTimerObjects();
    void HideClockForRest();
    void ResetTime();
    void MarkFree(const std::string& characterName);

private:
    engine::Coroutine Countdown();
};

}  // namespace hideseek
