#pragma once
// The match heads-up display on the Gameplay panel: the clock and its image, the pre-start and
// revive countdowns, the hiders still free with one holder per character of the match (its caught
// mark follows the character through every catch and rescue), the coins picked up, the keys held as
// key icons, the power-up timers and the "Drag to move" hint until the first move.
//
// For a seeker the pre-start countdown starts when the display is asked for it; for a hider it
// waits for the first touch on the movement control (the joystick moving, or Touch() from a
// program driving the match).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace hideseek {

class MovementController;
class UIController;

class GameplayUI : public engine::Component {
public:
    // What the match driver writes into: the clock's text and image and the coins of the match.
    struct Made {
        GameplayUI* display = nullptr;
        engine::Text* timerText = nullptr;
        engine::Image* timerImage = nullptr;
        engine::Text* coinsText = nullptr;
    };
    // Fills the Gameplay panel, the holders' bar beside it on `canvas`, the power-up timers
    // (ui.powerUpsTimer, by `PowerUps` value), the hint, the role lines before the start
    // (ui.dummyRadar) and the "Only one left!" text.
    static Made Build(engine::Scene& scene, UIController& ui, engine::GameObject* gameplayPanel,
                      engine::GameObject* canvas);

    // One character of the match on the display.
    struct Holder {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Text> name;
        engine::Ref<engine::GameObject> caughtMark;  // shown while the character sits in a cage
        engine::Ref<engine::GameObject> freedMark;   // the green sign of a rescue, until the next catch
        engine::Ref<MovementController> character;
        bool isPlayer = false;
        bool caught = false;
    };

    float TimeToHide = 3.0f;  // seconds shown by the pre-start and revive countdowns
    engine::Ref<engine::Text> preTimerText;
    engine::Ref<engine::GameObject> preTimerObject;
    engine::Ref<engine::GameObject> timerParent;  // the clock's text and image
    engine::Ref<engine::Text> timeToHideText;     // the revive countdown
    engine::Ref<engine::Text> npcSlotsText;       // hiders still free
    engine::Ref<engine::GameObject> holdersBar;   // the holders' own bar, shown with the display
    engine::Ref<engine::GameObject> holderTemplate;
    std::vector<Holder> holders;                  // the match's hiders, in match order
    std::vector<engine::Ref<engine::Image>> keyIcons;  // lit for the keys held

    bool waitingForTouch = false;
    bool countingDown = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    // Seeker: starts the countdown now. Hider: waits for the first touch.
    void ShowStartTimer();
    void Touch();
    // One holder per character still to be caught, built from the match's list.
    void DisplayCurrentNPC_Slots();
    // The radar caught `character`: its holder shows the caught mark at once.
    void ActiveUiHolder(MovementController& character);
    // A rescued character's holder loses its caught mark and shows the green sign.
    void MarkFree(const std::string& characterName);
    void RemoveAllActiveHolders();
    void DisableAllGreenIcon();
    void DisableOrKillAllUIPowerUps();
    void DeActiveUIUniSign();
    void HideTimerObjects();
    void HideClockForRest();
    void ResetTime();

    // The hiders still free as the display counts them; never below 0.
    int HidersLeft() const;
    int CaughtCount() const;
    int KeysShown() const;  // key icons lit

private:
    engine::Coroutine Countdown();
    void Refresh();
    void ShowHolder(Holder& holder, bool caught);
    void ShowHoldersBar();
    int keysSeen_ = -1;  // keys held at the last refresh of a running match
};

}  // namespace hideseek
