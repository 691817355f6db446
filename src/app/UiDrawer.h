#pragma once
// Draws the scene's UI model with ImGui: every active panel under a canvas becomes a window with
// its widgets in hierarchy order (texts, buttons, fill bars, sliders, switches, text fields); active
// widgets standing directly on a canvas share one overlay window. Player input goes back to the
// model only through its own operations (Button::Invoke, Toggle::Click, Slider::SetValue,
// InputField::SetText), applied after the drawing so no listener changes the tree while it is read.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <imgui.h>

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace hideseek::app {

class UiDrawer {
public:
    // A button as drawn in the last frame, in window pixels.
    struct DrawnButton {
        std::string caption;
        std::string name;  // the button's object name
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        bool interactable = true;  // false too while its panel is still sliding in
        bool operator==(const DrawnButton&) const = default;
    };

    // Inside an ImGui frame; the display size comes from ImGui.
    void Draw(engine::Scene& scene);
    const std::vector<DrawnButton>& buttons() const { return buttons_; }
    // Whether the last Draw showed a curtain (the splash) over everything, or its fade.
    bool curtainShown() const { return curtain_ || curtainGone_ >= 0.0; }
    // The rectangles of the windows drawn in the last frame (x, y, width, height in window pixels).
    struct Area {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    };
    const std::vector<Area>& windows() const { return windows_; }
    // The top edge of the strip along the window's bottom (the banner) drawn in the last frame; the
    // window's height when there was none.
    float stripTop() const { return stripTop_; }

private:
    void DrawPanel(engine::GameObject& panel);
    // A Screen panel: its widgets in frameless groups at the edges their anchors pin.
    void DrawScreen(engine::GameObject& panel, float shown);
    // A Curtain panel: the whole window, its lines and bar centred under its title.
    void DrawCurtain(engine::GameObject& panel);
    // The curtain's sky, ground and name at `alpha` over the whole window; where the name stands.
    static ImVec2 DrawCurtainBackdrop(ImDrawList* list, const std::string& name, float alpha);
    // Loose pictures stretched over the whole canvas (the fade overlay): a tint behind the windows.
    void DrawTints(const std::vector<engine::GameObject*>& widgets);
    void DrawOverlay(const std::vector<engine::GameObject*>& widgets, int canvasIndex);
    void DrawNode(engine::GameObject& node, bool inBar);
    // The coins flying about the window panel being drawn, over its widgets.
    void DrawCoinFlights(const engine::GameObject& panel);
    void RememberWindow();
    std::vector<Area> windows_;
    std::vector<std::function<void()>> pending_;
    std::vector<DrawnButton> buttons_;
    // When each panel on screen first appeared (ImGui's clock), for its slide and fade.
    struct Opened {
        double since = 0.0;
        bool seen = false;
    };
    std::unordered_map<const engine::GameObject*, Opened> opened_;
    std::unordered_map<const engine::GameObject*, Opened> flights_;  // coins in flight, since they came
    std::vector<ImVec2> coinCounters_;  // centres of the coin counts drawn in the current window panel
    double clock_ = 0.0;
    bool bottomRoom_ = false;  // loose widgets stand along the bottom edge this frame
    // How wide each piece of a top bar was drawn last, for its row breaks.
    std::unordered_map<const engine::GameObject*, float> barPieceWidths_;
    float barBottom_ = 0.0f;   // lower edge of the last top bar drawn this frame
    float stripTop_ = 0.0f;    // top edge of the bottom strip drawn this frame
    bool raised_ = false;      // drawing a canvas above the screens (sort order above 0)
    bool curtain_ = false;     // the last Draw showed a curtain
    std::string curtainTitle_;  // the last curtain's name, for its fade
    double curtainGone_ = -1.0;  // when the curtain went (ImGui's clock), while it fades; else < 0
    bool centerButton_ = false;  // the button being drawn stands alone on its line in a one-column window
    // Size of the buttons and text fields drawn now (a Screen panel's groups set their own).
    float buttonWidth_ = 0.0f, buttonHeight_ = 0.0f, fieldWidth_ = 0.0f;
    bool hintsAbove_ = false;
    bool alignTexts_ = false;  // texts drawn now stand level with the middle of the buttons beside them
    bool opening_ = false;     // the panel drawn now is still sliding in
    std::unordered_map<int, float> overlayRowWidths_;  // each canvas's loose row, as wide as last frame
    std::unordered_map<std::string, float> groupWidths_;  // widest button of each screen column last frame  // a button's lone text lines were drawn above its row
};

}  // namespace hideseek::app
