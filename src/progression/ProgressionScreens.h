#pragma once
// Builds what the progression screens show: the main menu's shop and mission buttons with the coin
// and ticket totals, the character, pet and throwable selection screens with their 3D previews,
// the daily missions panel, the key-chest row and the level-complete multiplier; fills the
// inventory, missions and chests with the content's prices, pools and prizes, and wires their
// buttons. The scene builder calls it once the panels exist.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
class Text;
}

namespace hideseek::content {
class ContentLibrary;
}

namespace hideseek {

class UIController;
class InventoryManager;
class DailyMission;
class KeyChestManager;
class RewardHandler;

class ProgressionScreens {
public:
    struct Made {
        std::vector<engine::Ref<engine::Text>> coinTexts, ticketTexts;  // every total on screen
        // The result screen's flying coins: the sprite copied per coin and where the copies live.
        engine::Ref<engine::GameObject> coinParticle, coinParticleParent;
    };

    static Made Build(engine::Scene& scene, const content::ContentLibrary& content, UIController& ui,
                      engine::GameObject* canvas, InventoryManager& inventory, DailyMission& missions,
                      KeyChestManager& chests, RewardHandler& rewards);
};

}  // namespace hideseek
