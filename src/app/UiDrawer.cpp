#include "app/UiDrawer.h"

#include <algorithm>
#include <string>

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIPanel.h"

namespace hideseek::app {

namespace {

constexpr float kButtonWidth = 240.0f;
constexpr float kBarWidth = 240.0f;
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoFocusOnAppearing;

ImVec4 ToImGui(const engine::Vector4& c) { return {c.x, c.y, c.z, c.w}; }

// Counters and clocks read better with the widget's name in front ("HidersLeft 3").
bool Numberish(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == ':' || c == '/' || c == '.' || c == ' ' || c == '-' || c == '+' ||
               c == 'x' || c == '%';
    });
}

// An object's name as a caption: "HidersLeft" reads "Hiders left", "TimerText" reads "Timer".
std::string Caption(std::string name) {
    if (name.size() > 4 && name.ends_with("Text")) name.resize(name.size() - 4);
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper && i > 0 && name[i - 1] >= 'a' && name[i - 1] <= 'z') {
            out += ' ';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

bool IsButtonLabel(const engine::Text& text) {
    const engine::GameObject& go = text.gameObject();
    if (const auto* button = go.GetComponent<engine::Button>(); button && button->label.get() == &text) return true;
    if (const engine::Transform* parent = go.transform().parent())
        if (const auto* button = parent->gameObject().GetComponent<engine::Button>())
            return button->label.get() == &text;
    return false;
}

// Something of this object would be drawn.
bool HasVisible(const engine::GameObject& go) {
    if (!go.activeSelf()) return false;
    if (go.components().empty() && go.transform().childCount() == 0) return true;  // a marker: a star, a key
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* text = dynamic_cast<const engine::Text*>(c.get()))
            if (text->IsVisible() && !text->text.empty() && !IsButtonLabel(*text)) return true;
        if (dynamic_cast<const engine::Selectable*>(c.get())) return true;
        if (const auto* image = dynamic_cast<const engine::Image*>(c.get()))
            if (image->IsVisible() && (image->type == engine::Image::Type::Filled || !image->sprite.empty()))
                return true;
    }
    for (const engine::Transform* child : go.transform().children())
        if (HasVisible(child->gameObject())) return true;
    return false;
}

}  // namespace

void UiDrawer::Draw(engine::Scene& scene) {
    pending_.clear();
    buttons_.clear();
    int index = 0;
    for (engine::Canvas* canvas : engine::Canvas::InDrawOrder(scene)) {
        std::vector<engine::GameObject*> loose;
        // Copied: nothing changes the tree while drawing, but the list is cheap to keep stable.
        const std::vector<engine::Transform*> children = canvas->transform().children();
        for (engine::Transform* child : children) {
            engine::GameObject& go = child->gameObject();
            if (!go.activeSelf()) continue;
            if (go.GetComponent<engine::UIPanel>()) DrawPanel(go);
            else if (HasVisible(go)) loose.push_back(&go);
        }
        if (!loose.empty()) DrawOverlay(loose, index);
        ++index;
    }
    // Clicks take effect once the frame's widgets are all drawn.
    std::vector<std::function<void()>> actions;
    actions.swap(pending_);
    for (auto& action : actions) action();
}

void UiDrawer::DrawPanel(engine::GameObject& panelObject) {
    const auto* panel = panelObject.GetComponent<engine::UIPanel>();
    if (!panel->isActiveAndEnabled() || !HasVisible(panelObject)) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const bool bar = panel->placement == engine::UIPanel::Placement::TopBar;
    if (bar) ImGui::SetNextWindowPos({display.x * 0.5f, 8.0f}, ImGuiCond_Always, {0.5f, 0.0f});
    else ImGui::SetNextWindowPos({display.x * 0.5f, display.y * 0.5f}, ImGuiCond_Always, {0.5f, 0.5f});
    ImGui::SetNextWindowBgAlpha(bar ? 0.55f : 0.85f);
    const std::string title = (panel->title.empty() ? panelObject.name : panel->title) + "##" +
                              std::to_string(reinterpret_cast<uintptr_t>(&panelObject));
    if (ImGui::Begin(title.c_str(), nullptr, kPanelFlags | (bar ? ImGuiWindowFlags_NoTitleBar : 0))) {
        ImGui::PushID(&panelObject);
        bool first = true;
        for (engine::Transform* child : panelObject.transform().children()) {
            if (!HasVisible(child->gameObject())) continue;
            if (bar && !first) ImGui::SameLine(0.0f, 18.0f);
            first = false;
            DrawNode(child->gameObject(), bar);
        }
        ImGui::PopID();
    }
    ImGui::End();
}

void UiDrawer::DrawOverlay(const std::vector<engine::GameObject*>& widgets, int canvasIndex) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({display.x * 0.5f, display.y - 12.0f}, ImGuiCond_Always, {0.5f, 1.0f});
    ImGui::SetNextWindowBgAlpha(0.85f);
    const std::string title = "Overlay##" + std::to_string(canvasIndex);
    if (ImGui::Begin(title.c_str(), nullptr, kPanelFlags | ImGuiWindowFlags_NoTitleBar)) {
        for (engine::GameObject* go : widgets) DrawNode(*go, false);
    }
    ImGui::End();
}

void UiDrawer::DrawNode(engine::GameObject& node, bool inBar) {
    if (!HasVisible(node)) return;
    ImGui::PushID(&node);
    bool drewSomething = false;
    auto next = [&] {
        if (inBar && drewSomething) ImGui::SameLine(0.0f, 10.0f);
        drewSomething = true;
    };
    if (node.components().empty() && node.transform().childCount() == 0) {
        next();
        ImGui::BulletText("%s", Caption(node.name).c_str());
    }
    for (const auto& component : node.components()) {
        if (!component->isActiveAndEnabled()) continue;
        engine::Component* c = component.get();
        if (auto* button = dynamic_cast<engine::Button*>(c)) {
            next();
            const std::string caption = button->label && !button->label->text.empty() ? button->label->text : node.name;
            ImGui::BeginDisabled(!button->IsInteractable());
            const bool clicked = ImGui::Button(caption.c_str(), {inBar ? 0.0f : kButtonWidth, 0.0f});
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            buttons_.push_back({caption, node.name, min.x, min.y, max.x - min.x, max.y - min.y, button->IsInteractable()});
            if (clicked) {
                engine::Ref<engine::Button> target = button;
                pending_.push_back([target] {
                    if (target) target->Invoke();
                });
            }
            ImGui::EndDisabled();
        } else if (auto* toggle = dynamic_cast<engine::Toggle*>(c)) {
            next();
            bool on = toggle->isOn();
            ImGui::BeginDisabled(!toggle->IsInteractable());
            if (ImGui::Checkbox(node.name.c_str(), &on)) {
                engine::Ref<engine::Toggle> target = toggle;
                pending_.push_back([target] {
                    if (target) target->Click();
                });
            }
            ImGui::EndDisabled();
        } else if (auto* slider = dynamic_cast<engine::Slider*>(c)) {
            next();
            float value = slider->value();
            ImGui::SetNextItemWidth(kBarWidth);
            ImGui::BeginDisabled(!slider->IsInteractable());
            if (ImGui::SliderFloat(node.name.c_str(), &value, slider->minValue(), slider->maxValue())) {
                engine::Ref<engine::Slider> target = slider;
                pending_.push_back([target, value] {
                    if (target) target->SetValue(value);
                });
            }
            ImGui::EndDisabled();
        } else if (auto* field = dynamic_cast<engine::InputField*>(c)) {
            next();
            char buffer[256];
            const std::string& text = field->text();
            const size_t n = std::min(text.size(), sizeof(buffer) - 1);
            std::copy_n(text.data(), n, buffer);
            buffer[n] = '\0';
            ImGui::SetNextItemWidth(kBarWidth);
            ImGui::BeginDisabled(!field->IsInteractable());
            const bool changed = ImGui::InputTextWithHint(node.name.c_str(), field->placeholder.c_str(), buffer,
                                                          sizeof(buffer));
            const bool done = ImGui::IsItemDeactivatedAfterEdit();
            ImGui::EndDisabled();
            engine::Ref<engine::InputField> target = field;
            if (changed) {
                std::string value = buffer;
                pending_.push_back([target, value] {
                    if (target) target->SetText(value);
                });
            }
            if (done)
                pending_.push_back([target] {
                    if (target) target->EndEdit();
                });
        } else if (auto* text = dynamic_cast<engine::Text*>(c)) {
            if (!text->IsVisible() || text->text.empty() || IsButtonLabel(*text)) continue;
            next();
            if (Numberish(text->text)) {
                ImGui::TextDisabled("%s", Caption(node.name).c_str());
                ImGui::SameLine();
            }
            ImGui::TextColored(ToImGui(text->color), "%s", text->text.c_str());
        } else if (auto* image = dynamic_cast<engine::Image*>(c)) {
            if (!image->IsVisible()) continue;
            if (image->type != engine::Image::Type::Filled) {
                // A picture: a swatch in its colour.
                if (image->sprite.empty()) continue;
                next();
                ImGui::ColorButton(node.name.c_str(), ToImGui(image->color), ImGuiColorEditFlags_NoTooltip, {96.0f, 96.0f});
                continue;
            }
            next();
            // A plain white fill would hide the caption; it keeps the theme's bar colour.
            const bool tinted = image->color != engine::Vector4(1.0f);
            if (tinted) ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ToImGui(image->color));
            ImGui::ProgressBar(image->fillAmount(), {inBar ? 90.0f : kBarWidth, 0.0f}, node.name.c_str());
            if (tinted) ImGui::PopStyleColor();
        }
    }
    for (engine::Transform* child : node.transform().children()) {
        if (!HasVisible(child->gameObject())) continue;
        if (inBar && drewSomething) ImGui::SameLine(0.0f, 10.0f);
        drewSomething = true;
        DrawNode(child->gameObject(), inBar);
    }
    ImGui::PopID();
}

}  // namespace hideseek::app
