#pragma once
// The front end's own screens and the parts of the menus that UIController switches: the Home
// screen, the main menu's shop, key-chest, leaderboard and settings buttons with its key slots,
// the shop with its three tabs, the leaderboard pop-up, the get-now offers, the bonus offer, the
// loading curtain, the fade overlay, the 3D character preview and the attention chain. The
// window draws what is made here; scripts press the buttons by object name or caption.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace hideseek {

namespace content {
class ContentLibrary;
}

class UIController;

class MenuScreens {
public:
    // After the panels and the progression screens exist (the item screens' rows are reused).
    static void Build(engine::Scene& scene, const content::ContentLibrary& content, UIController& ui,
                      engine::GameObject* canvas);
    // The pause screen's Home button and sound switch.
    static void BuildPauseExtras(engine::Scene& scene, engine::GameObject* pausePanel);
    // The result screen's three stars, lit from the left by ActiveStarAfterWin.
    static void BuildStars(engine::Scene& scene, UIController& ui, engine::GameObject* completePanel);

    static constexpr int kStars = 3;
    static constexpr int kKeySlots = 3;
};

}  // namespace hideseek
