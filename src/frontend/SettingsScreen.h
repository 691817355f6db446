#pragma once
// The settings screen, which is also the pause screen: switches for music, effects and haptics, the
// two volumes, the control layouts (chosen through ControlsSelectionManager) and, while a match is
// paused, resume and restart. The main menu's Settings button opens it; Close (or Resume) shuts it.
// Every change is saved at once by the sound controller.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace hideseek {

class SFXController;
class UIController;

class SettingsScreen : public engine::Component {
public:
    struct Made {
        engine::GameObject* panel = nullptr;
        std::vector<engine::Button*> controlButtons;  // one per layout, in the order given
    };
    // `layouts`: object name and caption of each control layout's button. The screen's panel goes
    // on `canvas` (the main menu's Settings button opens it); ui.resumeBtn and ui.pauseRestartBtn
    // are made here.
    static Made Build(engine::Scene& scene, UIController& ui, SFXController& sfx, engine::GameObject* canvas,
                      const std::vector<std::pair<std::string, std::string>>& layouts);

    engine::Ref<engine::Button> musicButton, soundButton, hapticsButton, closeButton;
    engine::Ref<engine::Slider> musicVolume, soundVolume;
    engine::Ref<engine::GameObject> pausedText;
    engine::Ref<engine::Button> resumeButton, restartButton;

    void OnEnable() override;
    void LateUpdate() override;
    // The switches' captions and the sliders follow the saved settings; the pause buttons show only
    // while a match is paused, Close only when it is not.
    void Refresh();
    // Closes the screen: resumes a paused match, else just shuts the screen.
    void Close();
};

}  // namespace hideseek
