#pragma once
// Builds the whole gameplay scene from the content files: the arenas as inactive level templates,
// the player's two bodies, five computer hiders, the computer seeker, the boss seeker, the extra
// character standing in the level, the selection arrow, pets, camera, the UI model and the
// managers. The window and the headless runner both play on what this builds.
#include <vector>

#include "content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
class Button;
}

namespace hideseek {

class GameManagerFixed;
class UIController;
class GameplayUI;
class AdsManager;
class AnalyticsAdsManager;
class NpcController;
class MovementController;
class ArrowSelection;
class Joystick;
class CameraFollowerFixed;

// What the builder made, for the programs and tests that drive the match. A program plays through
// the UI model as a player would: ui->BtnHide / BtnSeek / BtnArrowPlay choose the role; for a hider
// the countdown waits for the joystick (Stick()) to move (or hud->Touch()); ui->bonusPlay and ui->bossPlay
// accept the offers (the boss through the simulated rewarded advert); ui->noThanks declines the
// revive; ui->nextLevelBtn, playAgainBtn and restartBtn are the result actions. When
// manager->sceneReloadRequests grows (boss declined, pause-menu restart) the owner builds a new
// scene. ui->controlButtons on the pause screen choose the control layout.
struct GameplayScene {
    GameManagerFixed* manager = nullptr;
    UIController* ui = nullptr;
    GameplayUI* hud = nullptr;
    AdsManager* ads = nullptr;
    AnalyticsAdsManager* analytics = nullptr;
    engine::GameObject* hiderBody = nullptr;
    engine::GameObject* seekerBody = nullptr;
    std::vector<NpcController*> hiders;
    NpcController* seeker = nullptr;
    NpcController* boss = nullptr;
    NpcController* grendla = nullptr;
    ArrowSelection* arrow = nullptr;
    Joystick* joystick = nullptr;  // the stick of control layout 0
    CameraFollowerFixed* camera = nullptr;
    // The stick of the chosen control layout, the one the player's bodies read: what the window and
    // the autopilot move. The layout 0 stick before the choice is applied.
    Joystick* Stick() const;
};

class GameplaySceneBuilder {
public:
    // The content must have loaded (content.ok()); the saved progress must be installed. The
    // match driver wakes last, when everything it reads exists, and loads the saved level.
    static GameplayScene Build(engine::Scene& scene, const content::ContentLibrary& content);
};

}  // namespace hideseek
