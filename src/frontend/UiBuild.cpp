/*
 * Each maker gets its object from Child, puts text, button or panel components on it and returns a
 * pointer for the caller to fill in further. HiddenLabel and Panel return inactive objects, so
 * nothing of them shows until the caller activates them.
 */
#include "frontend/UiBuild.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace hideseek {

engine::GameObject* UiBuild::Child(engine::Scene& scene, const std::string& name, engine::GameObject* parent) {
    // A null parent makes the object a root of the scene.
    return scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
}

engine::Text* UiBuild::Label(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                             const std::string& text) {
    auto* label = Child(scene, name, parent)->AddComponent<engine::Text>();
    label->text = text;
    return label;
}

engine::GameObject* UiBuild::HiddenLabel(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                                         const std::string& text) {
    engine::GameObject* go = &Label(scene, name, parent, text)->gameObject();
    go->SetActive(false);
    return go;
}

engine::Button* UiBuild::Button(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                                const std::string& caption) {
    engine::GameObject* go = Child(scene, name, parent);
    auto* label = go->AddComponent<engine::Text>();
    label->text = caption;
    auto* button = go->AddComponent<engine::Button>();
    // The caption is a Text on the button's own object, not on a child, so deactivating the object
    // hides both.
    button->label = label;
    return button;
}

engine::GameObject* UiBuild::Panel(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                                   const std::string& title, engine::UIPanel::Placement placement) {
    engine::GameObject* go = Child(scene, name, parent);
    auto* panel = go->AddComponent<engine::UIPanel>();
    panel->title = title;
    panel->placement = placement;
    go->SetActive(false);
    return go;
}

}  // namespace hideseek
