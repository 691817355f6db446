#pragma once
// Small makers for the UI model the front-end screens build: a child object, a text, a button with
// its caption, a screen panel. The window draws what they make; scripts find buttons by the object
// name and the player reads the caption.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIPanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace hideseek {

class UiBuild {
public:
    static engine::GameObject* Child(engine::Scene& scene, const std::string& name, engine::GameObject* parent);
    static engine::Text* Label(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                               const std::string& text);
    // A text object left hidden: a mark or notice its manager shows when it applies.
    static engine::GameObject* HiddenLabel(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                                           const std::string& text);
    static engine::Button* Button(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                                  const std::string& caption);
    // An inactive screen panel with its window title.
    static engine::GameObject* Panel(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                                     const std::string& title,
                                     engine::UIPanel::Placement placement = engine::UIPanel::Placement::Center);
};

}  // namespace hideseek
