#pragma once
// The control-layout choice of the settings panel: one button and one panel (carrying a joystick,
// the visible stick as its first child) per layout; the choice is saved under "CurrentControls".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace hideseek {

class ControlsSelectionManager : public engine::Component {
public:
    engine::Vector4 btnDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Vector4 selectedColor{0.2f, 0.8f, 0.3f, 1.0f};
    std::string selectedImg = "ui/control_selected";
    std::vector<engine::Ref<engine::Button>> controlButtons;
    std::vector<engine::Ref<engine::GameObject>> controlPanels;  // in button order
    std::vector<engine::Ref<engine::Image>> selectedBtn;        // one per button, filled at creation
    int appliedControls = -1;  // layout SwitchControls last applied

    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;

    void SwitchControls(int newControls);  // outside [0, buttons) falls back to layout 0
    void ChangeControls(int newControls);
    void DeActivation(int index);
};

}  // namespace hideseek
