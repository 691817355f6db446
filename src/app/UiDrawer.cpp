#include "app/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/UiStyle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRect.h"

namespace hideseek::app {

namespace {

// At scale 1 (1280 x 720); everything grows and shrinks with UiStyle::Scale().
constexpr float kButtonWidth = 320.0f;
constexpr float kButtonHeight = 58.0f;
constexpr float kBarWidth = 300.0f;
constexpr float kOpenSeconds = 0.28f;  // a panel slides up and fades in over this long
constexpr float kSlide = 48.0f;
constexpr float kCoinFlightSeconds = 1.5f;   // a flying coin reaches the wallet, as the game moves it
constexpr float kCurtainFadeSeconds = 0.45f;  // the splash fades out over what comes after it
constexpr float kCurtainNameGrowth = 2.2f;     // the game's name on the splash, against the title font
constexpr int kOneColumnButtons = 7;   // more plain buttons than this in a panel go two to a line
constexpr int kTwoColumnButtons = 12;  // and more than this three, when the window is wide enough
constexpr float kTopBarRoom = 80.0f;   // kept free above a screen for the wallet and the match bar
constexpr float kBottomRoom = 72.0f;   // and below it for the banner strip, while one shows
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

// An icon the size of a line of text, when the caption names one; the text follows on the same line.
void IconBefore(std::string_view caption) {
    const UiStyle::Icon icon = UiStyle::IconFor(caption);
    if (icon == UiStyle::Icon::None) return;
    const float size = ImGui::GetFontSize() * 1.15f;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy({size, size});
    UiStyle::DrawIcon(ImGui::GetWindowDrawList(), icon, {at.x, at.y - size * 0.07f}, size, ImGui::GetStyle().Alpha);
    ImGui::SameLine();
}

float EaseOutCubic(float t) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

bool IsButtonLabel(const engine::Text& text) {
    const engine::GameObject& go = text.gameObject();
    if (const auto* button = go.GetComponent<engine::Button>(); button && button->label.get() == &text) return true;
    if (const engine::Transform* parent = go.transform().parent())
        if (const auto* button = parent->gameObject().GetComponent<engine::Button>())
            return button->label.get() == &text;
    return false;
}

// A picture whose sprite names one of the icons (a star, a key, a coin): drawn as that icon,
// dimmed by the picture's alpha.
bool IsIconImage(const engine::Image& image) {
    return image.type != engine::Image::Type::Filled && !image.sprite.empty() &&
           UiStyle::IconFor(image.sprite) != UiStyle::Icon::None;
}

// Something of this object would be drawn.
bool HasVisible(const engine::GameObject& go);

// A row of icons (the stars, the key slots): every visible child is only an icon picture.
bool IsIconRow(const engine::GameObject& node) {
    bool any = false;
    for (const engine::Transform* child : node.transform().children()) {
        const engine::GameObject& go = child->gameObject();
        if (!HasVisible(go)) continue;
        const auto* image = go.GetComponent<engine::Image>();
        if (!image || !IsIconImage(*image) || go.GetComponent<engine::Button>()) return false;
        any = true;
    }
    return any;
}

// A plain button standing alone: long lists of them are laid out side by side.
bool IsPlainButton(const engine::GameObject& go);

// A bare holder of two or three plain buttons (the shop's tabs): one line.
bool IsButtonRow(const engine::GameObject& node) {
    if (!node.components().empty()) return false;
    int buttons = 0;
    for (const engine::Transform* child : node.transform().children()) {
        if (!HasVisible(child->gameObject())) continue;
        if (!child->gameObject().GetComponent<engine::Button>() || !IsPlainButton(child->gameObject())) return false;
        ++buttons;
    }
    return buttons >= 2 && buttons <= 3;
}

// How many plain buttons a holder lays on one line: a long run of them would leave the screen.
int ContainerColumns(const engine::GameObject& node) {
    int buttons = 0;
    for (const engine::Transform* child : node.transform().children())
        if (HasVisible(child->gameObject()) && IsPlainButton(child->gameObject())) ++buttons;
    return buttons <= 3 ? 1 : buttons == 4 ? 2 : 3;
}

bool IsPlainButton(const engine::GameObject& go) {
    // A button's own picture without a sprite (a chest's "opened" state) draws nothing of its own.
    if (go.GetComponent<engine::Button>()) {
        const auto* picture = go.GetComponent<engine::Image>();
        return !picture || picture->sprite.empty();
    }
    // A bare holder of one shown button (an offer that moves about) counts as that button.
    if (!go.components().empty()) return false;
    const engine::GameObject* only = nullptr;
    for (const engine::Transform* child : go.transform().children()) {
        if (!HasVisible(child->gameObject())) continue;
        if (only) return false;
        only = &child->gameObject();
    }
    return only && only->GetComponent<engine::Button>() && !only->GetComponent<engine::Image>();
}

// A button whose own picture (not an icon) marks it (the chosen control layout): drawn as a rim
// round the button, so it stands on its line as a plain button does.
bool IsMarkedButton(const engine::GameObject& go) {
    const auto* picture = go.GetComponent<engine::Image>();
    return go.GetComponent<engine::Button>() && picture && !picture->sprite.empty() &&
           picture->type != engine::Image::Type::Filled && !IsIconImage(*picture);
}

bool HasVisible(const engine::GameObject& go) {
    if (!go.activeSelf()) return false;
    if (go.components().empty() && go.transform().childCount() == 0) return true;  // a marker: a star, a key
    for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* text = dynamic_cast<const engine::Text*>(c.get()))
            if (text->IsVisible() && !text->text.empty() && !IsButtonLabel(*text)) return true;
        if (dynamic_cast<const engine::Selectable*>(c.get())) return true;
        if (const auto* image = dynamic_cast<const engine::Image*>(c.get()))
            if (image->enabled() && (image->type == engine::Image::Type::Filled || !image->sprite.empty()) &&
                (image->IsVisible() || IsIconImage(*image)))
                return true;
    }
    for (const engine::Transform* child : go.transform().children())
        if (HasVisible(child->gameObject())) return true;
    return false;
}

// A line of text alone on its object (a tutorial's "tap here" under a button).
bool IsHint(const engine::GameObject& go) {
    return go.activeSelf() && go.transform().childCount() == 0 && go.components().size() == 1 &&
           go.GetComponent<engine::Text>() != nullptr;
}

// A plain picture stretched over its whole canvas (the fade overlay): drawn as a tint of the screen.
bool IsTint(const engine::GameObject& go) {
    const auto* image = go.GetComponent<engine::Image>();
    const auto* rect = go.GetComponent<engine::UIRect>();
    return image && rect && image->sprite.empty() && image->type != engine::Image::Type::Filled &&
           rect->anchorMin == engine::Vector2(0.0f) && rect->anchorMax == engine::Vector2(1.0f);
}

}  // namespace

void UiDrawer::Draw(engine::Scene& scene) {
    pending_.clear();
    buttons_.clear();
    windows_.clear();
    barBottom_ = 0.0f;
    stripTop_ = ImGui::GetIO().DisplaySize.y;
    const float s = UiStyle::Scale();
    buttonWidth_ = kButtonWidth * s;
    buttonHeight_ = kButtonHeight * s;
    fieldWidth_ = kBarWidth * s;
    // The game's own clock, so a fixed-step run (screenshots, the autopilot) slides panels as a player sees them.
    clock_ = engine::Time::realtimeAsDouble();
    for (auto& [panel, opened] : opened_) opened.seen = false;
    for (auto& [coin, flight] : flights_) flight.seen = false;
    if (barPieceWidths_.size() > 512) barPieceWidths_.clear();  // objects of scenes long gone
    if (groupWidths_.size() > 512) groupWidths_.clear();
    // Loose widgets (the banner strip) stand along the bottom edge: screens then keep clear of it.
    bottomRoom_ = false;
    for (engine::Canvas* canvas : engine::Canvas::InDrawOrder(scene))
        for (engine::Transform* child : canvas->transform().children())
            if (child->gameObject().activeSelf() && !child->gameObject().GetComponent<engine::UIPanel>() &&
                HasVisible(child->gameObject()))
                bottomRoom_ = true;
    // A curtain (the splash) hides everything else; a modal question keeps the screens of the
    // canvases under it away (pop-ups and toasts above them and the top bars still come).
    bool curtain = false, modal = false;
    for (engine::Canvas* canvas : engine::Canvas::InDrawOrder(scene))
        for (engine::Transform* child : canvas->transform().children()) {
            const auto* panel = child->gameObject().GetComponent<engine::UIPanel>();
            if (!panel || !child->gameObject().activeSelf() || !panel->isActiveAndEnabled()) continue;
            curtain = curtain || panel->placement == engine::UIPanel::Placement::Curtain;
            modal = modal || panel->modal;
        }
    // The splash, once gone, fades out over whatever came after it.
    if (curtain_ && !curtain) curtainGone_ = clock_;
    curtain_ = curtain;
    if (modal && !curtain)
        ImGui::GetBackgroundDrawList()->AddRectFilled({0.0f, 0.0f}, ImGui::GetIO().DisplaySize, IM_COL32(20, 16, 48, 120));
    int index = 0;
    for (engine::Canvas* canvas : engine::Canvas::InDrawOrder(scene)) {
        raised_ = canvas->sortOrder > 0;
        std::vector<engine::GameObject*> loose;
        // Copied: nothing changes the tree while drawing, but the list is cheap to keep stable.
        const std::vector<engine::Transform*> children = canvas->transform().children();
        std::vector<engine::GameObject*> tints;
        for (engine::Transform* child : children) {
            engine::GameObject& go = child->gameObject();
            if (!go.activeSelf()) continue;
            const auto* panel = go.GetComponent<engine::UIPanel>();
            if (curtain && (!panel || panel->placement != engine::UIPanel::Placement::Curtain)) continue;
            // The bars along the top edge (the wallet, the match display) stay in sight over it.
            if (modal && !raised_ && (!panel || (!panel->modal && panel->placement != engine::UIPanel::Placement::TopBar))) continue;
            if (panel) DrawPanel(go);
            else if (IsTint(go)) tints.push_back(&go);
            else if (HasVisible(go)) loose.push_back(&go);
        }
        if (!tints.empty()) DrawTints(tints);
        if (!loose.empty()) DrawOverlay(loose, index);
        ++index;
    }
    if (!curtain && curtainGone_ >= 0.0) {
        const float t = static_cast<float>((clock_ - curtainGone_) / kCurtainFadeSeconds);
        if (t < 1.0f) DrawCurtainBackdrop(ImGui::GetForegroundDrawList(), curtainTitle_, 1.0f - EaseOutCubic(t));
        else curtainGone_ = -1.0;
    }
    // A panel that was not drawn this frame opens with its slide again next time.
    std::erase_if(opened_, [](const auto& entry) { return !entry.second.seen; });
    std::erase_if(flights_, [](const auto& entry) { return !entry.second.seen; });
    // Clicks take effect once the frame's widgets are all drawn.
    std::vector<std::function<void()>> actions;
    actions.swap(pending_);
    for (auto& action : actions) action();
}

void UiDrawer::DrawPanel(engine::GameObject& panelObject) {
    const auto* panel = panelObject.GetComponent<engine::UIPanel>();
    if (!panel->isActiveAndEnabled() || !HasVisible(panelObject)) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float s = UiStyle::Scale();
    const bool bar = panel->placement == engine::UIPanel::Placement::TopBar;
    Opened& opened = opened_.try_emplace(&panelObject, Opened{clock_, true}).first->second;
    opened.seen = true;
    const float shown = EaseOutCubic(static_cast<float>((clock_ - opened.since) / kOpenSeconds));
    opening_ = shown < 1.0f;
    if (panel->placement == engine::UIPanel::Placement::Screen) {
        DrawScreen(panelObject, shown);
        opening_ = false;
        return;
    }
    if (panel->placement == engine::UIPanel::Placement::Curtain) {
        opening_ = false;
        DrawCurtain(panelObject);
        return;
    }
    const float slide = (1.0f - shown) * kSlide * s;
    // Bars stack down from the top edge in drawing order: the match display, then its holders.
    if (bar) ImGui::SetNextWindowPos({display.x * 0.5f, barBottom_ + 10.0f * s - slide}, ImGuiCond_Always, {0.5f, 0.0f});
    const float bottom = bottomRoom_ ? kBottomRoom : 0.0f;
    if (!bar) ImGui::SetNextWindowPos({display.x * 0.5f, display.y * 0.5f + (kTopBarRoom - bottom) * 0.5f * s + slide}, ImGuiCond_Always, {0.5f, 0.5f});
    // Never wider or taller than the window, whatever its shape; a screen leaves the top bar and
    // the banner their room.
    ImGui::SetNextWindowSizeConstraints({0.0f, 0.0f},
                                        {display.x - 16.0f * s, display.y - (bar ? 16.0f : 16.0f + kTopBarRoom + bottom) * s});
    ImGui::SetNextWindowBgAlpha(bar ? 0.6f : 0.94f);
    const std::string title = (panel->title.empty() ? panelObject.name : panel->title) + "##" +
                              std::to_string(reinterpret_cast<uintptr_t>(&panelObject));
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, shown);
    if (bar) ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 40.0f * s);
    // The title bar takes the font current at Begin; the contents go back to the body font. Each push
    // is popped in the window it was pushed in.
    ImGui::PushFont(UiStyle::Font(UiStyle::FontSize::Title));
    coinCounters_.clear();
    const bool open = ImGui::Begin(title.c_str(), nullptr, kPanelFlags | (bar ? ImGuiWindowFlags_NoTitleBar : 0) |
                                                               (panel->passThrough ? ImGuiWindowFlags_NoInputs : 0));
    ImGui::PushFont(UiStyle::Font(UiStyle::FontSize::Body));
    // A window keeps the place it got when it first appeared; a raised layer (a pop-up, the splash)
    // goes over whatever appeared after it.
    if (raised_) ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    if (open) {
        ImGui::PushID(&panelObject);
        bool first = true;
        int plainButtons = 0;
        for (engine::Transform* child : panelObject.transform().children())
            if (HasVisible(child->gameObject()) && IsPlainButton(child->gameObject())) ++plainButtons;
        // A long list of buttons would run off the screen: two to a line.
        int columns = bar ? 1 : plainButtons > kTwoColumnButtons ? 3 : plainButtons > kOneColumnButtons ? 2 : 1;
        const float columnWidth = (kButtonWidth + 12.0f) * s;
        columns = std::max(1, std::min(columns, static_cast<int>((display.x - 60.0f * s) / columnWidth)));
        int column = 0;
        // A bar lays its pieces out in a row and starts a new row where the next piece (as wide as
        // it was last frame) would pass the window's edge: a portrait screen gets two rows.
        const float rowLimit = display.x - 16.0f * s - 2.0f * ImGui::GetStyle().WindowPadding.x;
        const float rowStart = ImGui::GetCursorScreenPos().x;
        for (engine::Transform* child : panelObject.transform().children()) {
            engine::GameObject& go = child->gameObject();
            if (!HasVisible(go)) continue;
            if (bar && !first) {
                const float width = barPieceWidths_.count(&go) ? barPieceWidths_[&go] : 0.0f;
                if (ImGui::GetItemRectMax().x - rowStart + 18.0f + width <= rowLimit) ImGui::SameLine(0.0f, 18.0f);
            }
            const bool plain = columns > 1 && IsPlainButton(go);
            if (plain && column > 0) ImGui::SameLine();
            column = plain ? (column + 1) % columns : 0;
            first = false;
            if (!bar) {
                // A window of one column puts each of its own buttons in the middle of its line.
                centerButton_ = columns == 1 && (IsPlainButton(go) || IsMarkedButton(go));
                DrawNode(go, false);
                centerButton_ = false;
                continue;
            }
            ImGui::BeginGroup();
            DrawNode(go, true);
            ImGui::EndGroup();
            barPieceWidths_[&go] = ImGui::GetItemRectSize().x;
        }
        ImGui::PopID();
    }
    ImGui::PopFont();
    if (open && !bar) DrawCoinFlights(panelObject);
    RememberWindow();
    if (bar) barBottom_ = ImGui::GetWindowPos().y + ImGui::GetWindowSize().y + slide;
    ImGui::End();
    ImGui::PopFont();
    ImGui::PopStyleVar(bar ? 2 : 1);
    opening_ = false;
}

void UiDrawer::DrawCoinFlights(const engine::GameObject& panelObject) {
    // A panel's coins in flight (copies of a picture without a sprite, under a holder of the panel,
    // shrunk by the game as they go) fly from its first coin counter (this level's coins) to its
    // last (the wallet's total), each along an arc over kCoinFlightSeconds from when it came.
    if (coinCounters_.size() < 2) return;
    const ImVec2 from = coinCounters_.front(), to = coinCounters_.back();
    // On the panel's own window, unclipped: over its widgets, under whatever stands over the panel
    // (an advert).
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PushClipRect({0.0f, 0.0f}, ImGui::GetIO().DisplaySize, false);
    const float size = ImGui::GetFontSize() * 1.1f;
    for (const engine::Transform* holder : panelObject.transform().children()) {
        if (!holder->gameObject().activeSelf()) continue;
        for (const engine::Transform* child : holder->children()) {
            const engine::GameObject& coin = child->gameObject();
            const auto* image = coin.GetComponent<engine::Image>();
            if (!coin.activeSelf() || !image || !image->sprite.empty() || image->type == engine::Image::Type::Filled ||
                coin.transform().childCount() > 0)
                continue;
            Opened& flight = flights_.try_emplace(&coin, Opened{clock_, true}).first->second;
            flight.seen = true;
            const float t = EaseOutCubic(static_cast<float>((clock_ - flight.since) / kCoinFlightSeconds));
            // Up and over: the arc's middle stands a fifth of the way's length above the straight line.
            const ImVec2 way{to.x - from.x, to.y - from.y};
            const float lift = 0.2f * std::sqrt(way.x * way.x + way.y * way.y) + 20.0f * UiStyle::Scale();
            const float u = 1.0f - t;
            const ImVec2 bend{(from.x + to.x) * 0.5f, std::min(from.y, to.y) - lift};
            const ImVec2 at{u * u * from.x + 2.0f * u * t * bend.x + t * t * to.x,
                            u * u * from.y + 2.0f * u * t * bend.y + t * t * to.y};
            const float shown = std::clamp(std::abs(coin.transform().localScale().x), 0.0f, 1.0f);
            const float across = size * (0.45f + 0.55f * shown) * (t < 1.0f ? 1.0f : shown);
            if (across < 1.0f) continue;
            UiStyle::DrawIcon(list, UiStyle::Icon::Coin, {at.x - across * 0.5f, at.y - across * 0.5f}, across, 1.0f);
        }
    }
    list->PopClipRect();
}

void UiDrawer::DrawTints(const std::vector<engine::GameObject*>& widgets) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    for (const engine::GameObject* go : widgets) {
        const auto* image = go->GetComponent<engine::Image>();
        if (!image->IsVisible()) continue;
        const engine::Vector4& c = image->color;
        // Darkest along the top and bottom edges where the buttons stand, lighter over the middle.
        const ImU32 edge = ImGui::ColorConvertFloat4ToU32({c.x, c.y, c.z, c.w});
        const ImU32 middle = ImGui::ColorConvertFloat4ToU32({c.x, c.y, c.z, c.w * 0.35f});
        const float half = display.y * 0.5f;
        list->AddRectFilledMultiColor({0.0f, 0.0f}, {display.x, half}, edge, edge, middle, middle);
        list->AddRectFilledMultiColor({0.0f, half}, {display.x, display.y}, middle, middle, edge, edge);
    }
}

ImVec2 UiDrawer::DrawCurtainBackdrop(ImDrawList* list, const std::string& name, float alpha) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float s = UiStyle::Scale();
    const auto tint = [alpha](int r, int g, int b, int a) {
        return IM_COL32(r, g, b, static_cast<int>(static_cast<float>(a) * std::clamp(alpha, 0.0f, 1.0f) + 0.5f));
    };
    list->PushClipRect({0.0f, 0.0f}, display, false);  // up to the window's very edges
    // An evening sky over the arena's green with a row of bushes, the game's name big in the middle.
    const ImU32 top = tint(255, 170, 60, 255), middle = tint(120, 70, 200, 255), low = tint(60, 40, 130, 255);
    list->AddRectFilledMultiColor({0.0f, 0.0f}, {display.x, display.y * 0.6f}, top, top, middle, middle);
    list->AddRectFilledMultiColor({0.0f, display.y * 0.6f}, display, middle, middle, low, low);
    const float ground = display.y * 0.82f;
    const float bush = 34.0f * s;
    // The row of round bushes as one outline, narrow slices standing on the ground, so that no two
    // shapes overlap and the row fades evenly (overlapping translucent circles would show their rims).
    const float bushFoot = ground + 4.0f * s;
    const auto bushTop = [&](float x) {
        float top = ground;
        for (float c = -bush * 0.5f; c < display.x + bush; c += bush * 1.6f) {
            const float r = bush * (0.8f + 0.35f * std::sin(c * 0.37f)), dx = x - c;
            if (std::abs(dx) < r) top = std::min(top, bushFoot - std::sqrt(r * r - dx * dx));
        }
        return top;
    };
    const ImDrawListFlags flags = list->Flags;
    list->Flags &= ~ImDrawListFlags_AntiAliasedFill;  // no feathered seams between the slices
    const ImU32 leaves = tint(60, 150, 70, 255);
    const float step = std::max(1.0f, 2.0f * s);
    float left = bushTop(0.0f);
    for (float x = 0.0f; x < display.x; x += step) {
        const float right = bushTop(x + step);
        const ImVec2 slice[4] = {{x, ground}, {x, left}, {x + step, right}, {x + step, ground}};
        if (left < ground || right < ground) list->AddConvexPolyFilled(slice, 4, leaves);
        left = right;
    }
    list->Flags = flags;
    list->AddRectFilled({0.0f, ground}, {display.x, ground + 6.0f * s}, tint(70, 160, 70, 255));
    list->AddRectFilled({0.0f, ground + 6.0f * s}, display, tint(90, 190, 90, 255));
    ImFont* big = UiStyle::Font(UiStyle::FontSize::Title);
    const float nameSize = big->FontSize * kCurtainNameGrowth;
    const ImVec2 nameExtent = big->CalcTextSizeA(nameSize, display.x, 0.0f, name.c_str());
    const ImVec2 nameAt{(display.x - nameExtent.x) * 0.5f, display.y * 0.3f - nameExtent.y * 0.5f};
    list->AddText(big, nameSize, {nameAt.x + 4.0f * s, nameAt.y + 5.0f * s}, tint(40, 20, 90, 160), name.c_str());
    list->AddText(big, nameSize, nameAt, tint(255, 255, 255, 255), name.c_str());
    list->PopClipRect();
    return nameAt;
}

void UiDrawer::DrawCurtain(engine::GameObject& panelObject) {
    const auto* panel = panelObject.GetComponent<engine::UIPanel>();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float s = UiStyle::Scale();
    // A fixed size, so it is there from the very first frame (a window sized by its contents
    // first shows a frame later).
    ImGui::SetNextWindowPos({0.0f, 0.0f}, ImGuiCond_Always);
    ImGui::SetNextWindowSize(display, ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const std::string title = "##curtain" + std::to_string(reinterpret_cast<uintptr_t>(&panelObject));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoCollapse;
    if (ImGui::Begin(title.c_str(), nullptr, flags)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        ImDrawList* list = ImGui::GetWindowDrawList();
        curtainTitle_ = panel->title.empty() ? panelObject.name : panel->title;
        const ImVec2 nameAt = DrawCurtainBackdrop(list, curtainTitle_, 1.0f);
        ImFont* big = UiStyle::Font(UiStyle::FontSize::Title);
        const ImVec2 nameExtent = big->CalcTextSizeA(big->FontSize * kCurtainNameGrowth, display.x, 0.0f, curtainTitle_.c_str());
        // The lines and the loading bar under the name, centred.
        const float width = std::min(display.x - 60.0f * s, 520.0f * s);
        fieldWidth_ = width;
        ImGui::SetCursorScreenPos({(display.x - width) * 0.5f, nameAt.y + nameExtent.y + 24.0f * s});
        ImGui::BeginGroup();
        ImGui::PushFont(UiStyle::Font(UiStyle::FontSize::Label));
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        for (engine::Transform* child : panelObject.transform().children()) {
            engine::GameObject& go = child->gameObject();
            if (!HasVisible(go)) continue;
            if (const auto* bar = go.GetComponent<engine::Image>(); bar && bar->type == engine::Image::Type::Filled) {
                ImGui::Dummy({0.0f, 12.0f * s});
                ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ImVec4(1.0f, 0.78f, 0.2f, 1.0f));
                ImGui::ProgressBar(bar->fillAmount(), {width, 26.0f * s}, "");
                ImGui::PopStyleColor();
                continue;
            }
            if (const auto* line = go.GetComponent<engine::Text>(); line && line->IsVisible()) {
                const float lineWidth = std::min(width, ImGui::CalcTextSize(line->text.c_str()).x);
                ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - lineWidth) * 0.5f);
                ImGui::TextUnformatted(line->text.c_str());
                continue;
            }
            DrawNode(go, false);
        }
        ImGui::PopTextWrapPos();
        ImGui::PopFont();
        ImGui::EndGroup();
        fieldWidth_ = kBarWidth * s;
    }
    RememberWindow();
    ImGui::End();
    ImGui::PopStyleVar(2);
}

void UiDrawer::DrawScreen(engine::GameObject& panelObject, float shown) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float s = UiStyle::Scale();
    const float margin = 14.0f * s;
    const float gap = 10.0f * s;
    // The widgets by the point their anchors pin, in the order they first come; y grows upwards.
    struct Group {
        engine::Vector2 anchor;
        std::vector<engine::GameObject*> items;
        bool overRow = false;  // a column standing on the bottom row (a tall screen's side buttons)
    };
    std::vector<Group> groups;
    for (engine::Transform* child : panelObject.transform().children()) {
        engine::GameObject& go = child->gameObject();
        if (!HasVisible(go)) continue;
        const auto* rect = go.GetComponent<engine::UIRect>();
        const engine::Vector2 anchor = rect ? rect->anchorMin : engine::Vector2(0.5f, 0.0f);
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.anchor == anchor; });
        if (it == groups.end()) it = groups.insert(groups.end(), Group{anchor, {}});
        it->items.push_back(&go);
    }
    // On a tall screen the buttons of the top corners come down to stand on the bottom row, where
    // a thumb reaches them: the texts and fields stay at the top, the arena shows in between and
    // the screen's whole height is used. Drawn after the row, so they stand on where it is now.
    if (display.y > display.x * 1.2f) {
        std::vector<Group> lowered;
        for (Group& group : groups) {
            if (group.anchor.y < 0.75f || (group.anchor.x > 0.25f && group.anchor.x < 0.75f)) continue;
            Group down{{group.anchor.x, 0.0f}, {}, true};
            std::erase_if(group.items, [&](engine::GameObject* go) {
                if (!IsPlainButton(*go)) return false;
                down.items.push_back(go);
                return true;
            });
            if (!down.items.empty()) lowered.push_back(std::move(down));
        }
        std::erase_if(groups, [](const Group& g) { return g.items.empty(); });
        groups.insert(groups.end(), lowered.begin(), lowered.end());
    }
    const float bottom = (bottomRoom_ ? kBottomRoom * s : 0.0f) + margin;
    // With buttons in the bottom corners, the row in the middle of the bottom edge stands above them.
    const bool bottomCorners = std::any_of(groups.begin(), groups.end(), [](const Group& g) {
        return !g.overRow && g.anchor.y < 0.25f && (g.anchor.x < 0.25f || g.anchor.x > 0.75f);
    });
    float rowTop = display.y - bottom - kButtonHeight * 1.25f * s - gap;  // the bottom row's top edge, once drawn
    const float slide = (1.0f - shown) * kSlide * 2.0f * s;
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        const float ax = std::clamp(group.anchor.x, 0.0f, 1.0f);
        const float ay = 1.0f - std::clamp(group.anchor.y, 0.0f, 1.0f);  // screen y grows downwards
        const bool across = ax > 0.25f && ax < 0.75f;  // a middle group lays its buttons side by side
        // The groups come in from their own edge: the sides sideways, the middle ones up or down.
        ImVec2 at{margin + ax * (display.x - 2.0f * margin), margin + ay * (display.y - margin - bottom)};
        // On a tall screen the top corners are too close to the wallet bar: they start under it.
        if (ay < 0.25f && !across && display.y > display.x) at.y = kTopBarRoom * s;
        if (across && ay > 0.75f && bottomCorners) at.y -= kButtonHeight * s + gap * 1.5f;
        if (group.overRow) at.y = rowTop - gap;
        const float shift = ay < 0.5f ? -slide : slide;
        if (!across) at.x += (ax < 0.5f ? -slide : slide);
        else at.y += shift;
        int plain = 0;
        for (const engine::GameObject* go : group.items)
            if (IsPlainButton(*go)) ++plain;
        // Side groups are a column of compact buttons; a middle row shares the width, two to a line
        // when three would be too narrow to read.
        float width = std::min(230.0f * s, (display.x - 2.0f * margin) * 0.34f);
        float height = kButtonHeight * s;
        int perRow = 1;
        if (across && plain > 0) {
            perRow = plain;
            const float room = display.x - 2.0f * (margin + ImGui::GetStyle().WindowPadding.x);
            while (perRow > 1 && (room - gap * static_cast<float>(perRow - 1)) / static_cast<float>(perRow) < 200.0f * s) --perRow;
            width = std::min(270.0f * s, (room - gap * static_cast<float>(perRow - 1)) / static_cast<float>(perRow));
            height = kButtonHeight * 1.25f * s;
        }
        const std::string title = "##screen" + std::to_string(reinterpret_cast<uintptr_t>(&panelObject)) + "." + std::to_string(g);
        // A column is as wide as its widest button was last frame (a long caption widens one).
        if (!across) width = std::max(width, groupWidths_[title]);
        buttonWidth_ = width;
        buttonHeight_ = height;
        fieldWidth_ = width;
        const float rowWidth = across ? width * static_cast<float>(perRow) + gap * static_cast<float>(perRow - 1) : width;
        // A group with text or fields gets a faint backing so it reads over the arena.
        const bool plainOnly = plain == static_cast<int>(group.items.size());
        ImGui::SetNextWindowPos(at, ImGuiCond_Always, {ax, ay});
        ImGui::SetNextWindowBgAlpha(plainOnly ? 0.0f : 0.55f);
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, shown);
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {gap, gap});
        ImGuiWindowFlags flags = kPanelFlags | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar;
        if (plainOnly) flags |= ImGuiWindowFlags_NoBackground;
        ImGui::PushFont(UiStyle::Font(UiStyle::FontSize::Body));
        if (ImGui::Begin(title.c_str(), nullptr, flags)) {
            if (across && ay > 0.75f) rowTop = ImGui::GetWindowPos().y - shift;
            ImGui::PushID(&panelObject);
            // The lines hanging under a middle row's buttons (the tutorial's "tap here") stand
            // centred above the row instead, where they do not run into the corners.
            hintsAbove_ = across;
            if (across) {
                for (const engine::GameObject* go : group.items) {
                    if (!IsPlainButton(*go)) continue;
                    for (const engine::Transform* child : go->transform().children()) {
                        const auto* hint = child->gameObject().GetComponent<engine::Text>();
                        if (!IsHint(child->gameObject()) || !hint->IsVisible()) continue;
                        const float textWidth = ImGui::CalcTextSize(hint->text.c_str()).x;
                        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (rowWidth - textWidth) * 0.5f));
                        ImGui::TextColored(ToImGui(hint->color), "%s", hint->text.c_str());
                    }
                }
            }
            float widest = 0.0f;
            int column = 0;
            int buttonsLeft = plain;
            for (engine::GameObject* go : group.items) {
                const bool button = across && IsPlainButton(*go);
                if (button && column > 0) ImGui::SameLine(0.0f, gap);
                // A short last line of buttons stands centred under the full ones.
                if (button && column == 0 && buttonsLeft < perRow)
                    ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                                         static_cast<float>(perRow - buttonsLeft) * (width + gap) * 0.5f);
                if (button) --buttonsLeft;
                column = button ? (column + 1) % perRow : 0;
                // Each item with what hangs under it (a hint under a button) keeps to its column.
                ImGui::BeginGroup();
                ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + (button || !across ? width : rowWidth));
                DrawNode(*go, false);
                ImGui::PopTextWrapPos();
                ImGui::EndGroup();
                if (!across) widest = std::max(widest, ImGui::GetItemRectSize().x);
            }
            hintsAbove_ = false;
            if (!across) groupWidths_[title] = widest;
            ImGui::PopID();
        }
        RememberWindow();
        ImGui::End();
        ImGui::PopFont();
        ImGui::PopStyleVar(2);
    }
    buttonWidth_ = kButtonWidth * s;
    buttonHeight_ = kButtonHeight * s;
    fieldWidth_ = kBarWidth * s;
}

void UiDrawer::RememberWindow() {
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    windows_.push_back({at.x, at.y, size.x, size.y});
}

void UiDrawer::DrawOverlay(const std::vector<engine::GameObject*>& widgets, int canvasIndex) {
    // A strip the width of the window along its bottom edge (where a phone game's banner stands),
    // its widgets in one row in the middle.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float s = UiStyle::Scale();
    ImGui::SetNextWindowPos({0.0f, display.y}, ImGuiCond_Always, {0.0f, 1.0f});
    ImGui::SetNextWindowSizeConstraints({display.x, 0.0f}, {display.x, display.y - 16.0f * s});
    ImGui::SetNextWindowBgAlpha(0.9f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {12.0f * s, 8.0f * s});
    const std::string title = "Overlay##" + std::to_string(canvasIndex);
    if (ImGui::Begin(title.c_str(), nullptr, kPanelFlags | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar)) {
        // Its lines stand level with the middle of its buttons.
        const float buttonHeight = 0.75f * kButtonHeight * s;
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                            {ImGui::GetStyle().FramePadding.x, std::max(0.0f, (buttonHeight - ImGui::GetFontSize()) * 0.5f)});
        alignTexts_ = true;
        float& rowWidth = overlayRowWidths_[canvasIndex];
        ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), (display.x - rowWidth) * 0.5f));
        ImGui::BeginGroup();
        bool first = true;
        for (engine::GameObject* go : widgets) {
            if (!first) ImGui::SameLine(0.0f, 18.0f * s);
            first = false;
            ImGui::BeginGroup();
            DrawNode(*go, true);
            ImGui::EndGroup();
        }
        ImGui::EndGroup();
        rowWidth = ImGui::GetItemRectSize().x;
        alignTexts_ = false;
        ImGui::PopStyleVar();
    }
    stripTop_ = std::min(stripTop_, ImGui::GetWindowPos().y);
    RememberWindow();
    ImGui::End();
    ImGui::PopStyleVar(3);
}

void UiDrawer::DrawNode(engine::GameObject& node, bool inBar) {
    if (!HasVisible(node)) return;
    ImGui::PushID(&node);
    bool drewSomething = false;
    auto next = [&] {
        if (inBar && drewSomething) ImGui::SameLine(0.0f, 10.0f);
        drewSomething = true;
    };
    const float s = UiStyle::Scale();
    if (node.components().empty() && node.transform().childCount() == 0) {
        next();
        // A marker (a star, a key) is its icon when it has one.
        if (UiStyle::IconFor(node.name) != UiStyle::Icon::None) {
            const float size = ImGui::GetFontSize() * 1.6f;
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::Dummy({size, size});
            UiStyle::DrawIcon(ImGui::GetWindowDrawList(), UiStyle::IconFor(node.name), at, size,
                              ImGui::GetStyle().Alpha);
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", Caption(node.name).c_str());
        } else {
            ImGui::BulletText("%s", Caption(node.name).c_str());
        }
    }
    for (const auto& component : node.components()) {
        if (!component->isActiveAndEnabled()) continue;
        engine::Component* c = component.get();
        if (auto* button = dynamic_cast<engine::Button*>(c)) {
            next();
            const std::string caption = button->label && !button->label->text.empty() ? button->label->text : node.name;
            ImGui::BeginDisabled(!button->IsInteractable());
            ImGui::PushFont(UiStyle::Font(inBar ? UiStyle::FontSize::Body : UiStyle::FontSize::Label));
            const float height = inBar ? 0.75f * kButtonHeight * s : buttonHeight_;
            // An icon sits at the button's left end: the caption starts after it, and the button
            // widens (up to the screen) rather than let the two overlap.
            const bool withIcon = UiStyle::IconFor(caption) != UiStyle::Icon::None;
            std::string shown = caption;
            float width = inBar ? 0.0f : buttonWidth_;
            if (withIcon) {
                // The icon spans 0.5 to 1.5 icon sizes from the left end.
                const float iconRoom = height * 0.55f * 1.5f + 4.0f * s - ImGui::GetStyle().FramePadding.x;
                const float space = std::max(1.0f, ImGui::CalcTextSize(" ").x);
                shown = std::string(static_cast<size_t>(std::ceil(std::max(0.0f, iconRoom) / space)), ' ') + caption;
                const float needed = ImGui::CalcTextSize(shown.c_str()).x + ImGui::GetStyle().FramePadding.x * 2.0f;
                width = std::max(width, needed);
            }
            // A caption longer than the button widens it too.
            if (!inBar) width = std::max(width, ImGui::CalcTextSize(shown.c_str()).x + ImGui::GetStyle().FramePadding.x * 2.0f);
            if (!inBar) width = std::min(width, ImGui::GetIO().DisplaySize.x - 80.0f * s);
            const std::string label = shown + "##" + caption;
            if (centerButton_ && !inBar) {
                const float spare = ImGui::GetContentRegionAvail().x - width;
                if (spare > 1.0f) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + spare * 0.5f);
            }
            const bool clicked = ImGui::Button(label.c_str(), {width, height});
            ImGui::PopFont();
            if (withIcon) {
                const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
                const float size = (max.y - min.y) * 0.55f;
                UiStyle::DrawIcon(ImGui::GetWindowDrawList(), UiStyle::IconFor(caption),
                                  {min.x + size * 0.5f, min.y + (max.y - min.y - size) * 0.5f}, size,
                                  ImGui::GetStyle().Alpha);
            }
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            // A button still sliding in is listed as not yet ready: a tap aimed at it now may miss.
            buttons_.push_back({caption, node.name, min.x, min.y, max.x - min.x, max.y - min.y,
                                button->IsInteractable() && !opening_});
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
        } else if (auto* slider = dynamic_cast<engine::Slider*>(c); slider && !slider->IsInteractable()) {
            // A slider the player cannot move (a mission's progress, the reward spinner) is a gauge:
            // a bar filled up to its value, no caption or figure.
            next();
            const float width = kBarWidth * s, height = ImGui::GetFrameHeight();
            const ImVec2 at = ImGui::GetCursorScreenPos();
            ImGui::Dummy({width, height});
            ImDrawList* list = ImGui::GetWindowDrawList();
            const float rounding = height * 0.5f;
            list->AddRectFilled(at, {at.x + width, at.y + height}, ImGui::GetColorU32(ImGuiCol_FrameBg), rounding);
            const float span = slider->maxValue() - slider->minValue();
            const float t = span > 0.0f ? std::clamp((slider->value() - slider->minValue()) / span, 0.0f, 1.0f) : 0.0f;
            // Any fill at all is at least as wide as the bar is high, so its round ends keep their shape.
            if (t > 0.0f)
                list->AddRectFilled(at, {at.x + std::max(height, t * width), at.y + height},
                                    ImGui::GetColorU32(ImGuiCol_PlotHistogram), rounding);
        } else if (auto* slider = dynamic_cast<engine::Slider*>(c)) {
            next();
            float value = slider->value();
            ImGui::SetNextItemWidth(kBarWidth * s);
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
            ImGui::SetNextItemWidth(fieldWidth_);
            ImGui::BeginDisabled(!field->IsInteractable());
            // The hint says what the field is for; the object's name stays out of sight.
            const std::string id = "##" + node.name;
            const bool changed = ImGui::InputTextWithHint(id.c_str(), field->placeholder.c_str(), buffer,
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
                IconBefore(node.name);
                if (UiStyle::IconFor(node.name) == UiStyle::Icon::None || node.name.find(' ') != std::string::npos) {
                    ImGui::TextDisabled("%s", Caption(node.name).c_str());
                    ImGui::SameLine();
                }
            } else {
                IconBefore(text->text);
            }
            if (alignTexts_) ImGui::AlignTextToFramePadding();
            ImGui::TextColored(ToImGui(text->color), "%s", text->text.c_str());
            if (Numberish(text->text) && UiStyle::IconFor(node.name) == UiStyle::Icon::Coin) {
                const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
                coinCounters_.push_back({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f});
            }
        } else if (auto* image = dynamic_cast<engine::Image*>(c)) {
            if (IsIconImage(*image) && image->enabled()) {
                next();
                const float size = ImGui::GetFontSize() * 1.8f;
                const ImVec2 at = ImGui::GetCursorScreenPos();
                ImGui::Dummy({size, size});
                UiStyle::DrawIcon(ImGui::GetWindowDrawList(), UiStyle::IconFor(image->sprite), at, size,
                                  ImGui::GetStyle().Alpha * std::max(image->color.a, 0.2f));
                continue;
            }
            if (!image->IsVisible()) continue;
            if (image->type != engine::Image::Type::Filled && !image->sprite.empty() && node.GetComponent<engine::Button>()) {
                // A button's own picture (the mark of the chosen control layout): a rim round the
                // button in the picture's colour with a tick at its right end, not a swatch beside it.
                const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
                const ImU32 mark = ImGui::ColorConvertFloat4ToU32(
                    {image->color.x, image->color.y, image->color.z, image->color.w * ImGui::GetStyle().Alpha});
                ImDrawList* list = ImGui::GetWindowDrawList();
                list->AddRect(min, max, mark, ImGui::GetStyle().FrameRounding, 0, 3.0f * s);
                const float h = max.y - min.y, x = max.x - h * 0.7f, y = min.y + h * 0.5f;
                const ImVec2 tick[3] = {{x - h * 0.16f, y}, {x - h * 0.04f, y + h * 0.13f}, {x + h * 0.18f, y - h * 0.14f}};
                list->AddPolyline(tick, 3, IM_COL32(255, 255, 255, static_cast<int>(255 * ImGui::GetStyle().Alpha)), 0,
                                  3.0f * s);
                continue;
            }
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
            IconBefore(node.name);
            // At least as wide as its caption, so a long one ("Through walls") is not cut at both ends.
            const float width = std::max((inBar ? 110.0f : kBarWidth) * s,
                                         ImGui::CalcTextSize(node.name.c_str()).x + 2.0f * ImGui::GetStyle().FramePadding.x);
            ImGui::ProgressBar(image->fillAmount(), {width, 0.0f}, node.name.c_str());
            if (tinted) ImGui::PopStyleColor();
        }
    }
    const bool row = inBar || IsIconRow(node) || IsButtonRow(node);
    const bool isButton = node.GetComponent<engine::Button>() != nullptr;
    int badges = 0;
    const float columnWidth = (kButtonWidth + 12.0f) * s;
    const int columns = row || isButton ? 1
                                        : std::max(1, std::min(ContainerColumns(node),
                                                               static_cast<int>((ImGui::GetIO().DisplaySize.x - 60.0f * s) / columnWidth)));
    int column = 0;
    for (engine::Transform* child : node.transform().children()) {
        if (!HasVisible(child->gameObject())) continue;
        // A button's badges (its lock, its coin) stand beside it.
        const auto* badge = child->gameObject().GetComponent<engine::Image>();
        if (isButton && badge && IsIconImage(*badge) && child->gameObject().components().size() == 1) {
            // A button's badge (its lock, its coin) sits inside its right end.
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            const float size = (max.y - min.y) * 0.55f;
            const float x = max.x - size * (1.4f + 1.2f * static_cast<float>(badges++));
            UiStyle::DrawIcon(ImGui::GetWindowDrawList(), UiStyle::IconFor(badge->sprite), {x, min.y + (max.y - min.y - size) * 0.5f},
                              size, ImGui::GetStyle().Alpha * std::max(badge->color.a, 0.2f));
            continue;
        }
        if (isButton && hintsAbove_ && IsHint(child->gameObject())) continue;  // drawn above the row
        if (row && drewSomething) ImGui::SameLine(0.0f, 10.0f);
        const bool plain = columns > 1 && IsPlainButton(child->gameObject());
        if (plain && column > 0) ImGui::SameLine();
        column = plain ? (column + 1) % columns : 0;
        drewSomething = true;
        DrawNode(child->gameObject(), inBar);
    }
    ImGui::PopID();
}

}  // namespace hideseek::app
