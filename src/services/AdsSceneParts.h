#pragma once
// What the gameplay scene shows of adverts and the store: the banner strip along the bottom with
// its close button, the "advert not available" overlay, the cross-promotion panel, the
// privacy-consent panel until it is answered, and the main menu's remove-adverts and
// restore-purchases buttons. The scene builder calls Build once per
// scene; the buttons reach the program's services through their shared instances.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace hideseek {

class UIController;
class GameManagerFixed;

class AdsSceneParts {
public:
    // `canvas` holds the UI; `menu` is the main menu panel. Sets ui's adNotLoadedOverlay and
    // mainMenuNoAdBtn, and gm's bannerImage.
    static void Build(engine::Scene& scene, engine::GameObject* canvas, engine::GameObject* menu, UIController& ui,
                      GameManagerFixed& gm);
};

}  // namespace hideseek
