/*
 * Picks a scale from the window size and gives ImGui fonts and a style to match; separately, it
 * maps captions to small icons drawn from plain shapes. Update keeps the scale, the font pointers
 * and the display-font flag in file-level variables, and Scale, Font and HasDisplayFont read them
 * back. A change of scale throws the font atlas away, so Update belongs outside an ImGui frame,
 * with the context already created. IconFor and DrawIcon touch none of that state: one turns text
 * into an Icon, the other adds its shapes to a draw list.
 */
#include "app/UiStyle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <spdlog/spdlog.h>

namespace hideseek::app {

namespace {

// Where Debian's fonts-quicksand puts it; DejaVu is the fallback every Debian desktop has.
constexpr std::array<const char*, 3> kFontFiles{
    "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
    "/usr/share/fonts/opentype/quicksand/Quicksand-Bold.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
// Indexed by FontSize, so the order is Small, Body, Label, Title, and the length must equal
// FontSize::Count, as must that of gFonts.
constexpr std::array<float, 4> kFontPixels{17.0f, 21.0f, 22.0f, 34.0f};  // at scale 1

// Zero until the first Update, which is how Update tells a first build from a rebuild.
float gScale = 0.0f;
bool gDisplayFont = false;
std::array<ImFont*, 4> gFonts{};

ImVec4 Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Starts from a fresh ImGuiStyle rather than the live one, because ScaleAllSizes multiplies in
// place: scaling the live style by 1.5 and later by 2 would leave sizes three times as big. The
// sizes below are therefore written for scale 1.
void ApplyColours(float s) {
    ImGuiStyle style;
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 22.0f;
    style.ChildRounding = 16.0f;
    style.FrameRounding = 16.0f;
    style.GrabRounding = 12.0f;
    style.PopupRounding = 16.0f;
    style.WindowBorderSize = 3.0f;
    style.FrameBorderSize = 0.0f;
    style.WindowPadding = {22.0f, 18.0f};
    style.FramePadding = {18.0f, 12.0f};
    style.ItemSpacing = {12.0f, 12.0f};
    style.ItemInnerSpacing = {10.0f, 8.0f};
    style.WindowTitleAlign = {0.5f, 0.5f};
    style.GrabMinSize = 22.0f;
    style.ScrollbarSize = 18.0f;
    style.ScaleAllSizes(s);
    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = Rgb(255, 255, 255);
    c[ImGuiCol_TextDisabled] = Rgb(196, 190, 240);
    c[ImGuiCol_WindowBg] = Rgb(58, 46, 128, 0.94f);
    c[ImGuiCol_Border] = Rgb(255, 255, 255, 0.22f);
    c[ImGuiCol_TitleBg] = Rgb(255, 170, 40);
    c[ImGuiCol_TitleBgActive] = Rgb(255, 170, 40);
    c[ImGuiCol_TitleBgCollapsed] = Rgb(255, 170, 40);
    c[ImGuiCol_Button] = Rgb(76, 196, 92);
    c[ImGuiCol_ButtonHovered] = Rgb(104, 220, 118);
    c[ImGuiCol_ButtonActive] = Rgb(52, 160, 70);
    c[ImGuiCol_FrameBg] = Rgb(34, 26, 84, 0.9f);
    c[ImGuiCol_FrameBgHovered] = Rgb(44, 36, 104, 0.9f);
    c[ImGuiCol_FrameBgActive] = Rgb(54, 46, 124, 0.9f);
    c[ImGuiCol_PlotHistogram] = Rgb(255, 190, 50);
    c[ImGuiCol_CheckMark] = Rgb(255, 214, 70);
    c[ImGuiCol_SliderGrab] = Rgb(255, 190, 50);
    c[ImGuiCol_SliderGrabActive] = Rgb(255, 214, 90);
    c[ImGuiCol_Separator] = Rgb(255, 255, 255, 0.2f);
    ImGui::GetStyle() = style;
}


// Alpha is clamped, since a value above 1 would spill out of its eight bits; 0.5 becomes 127. Red,
// green and blue are not clamped and must be 0 to 255.
ImU32 Col(int r, int g, int b, float a) { return IM_COL32(r, g, b, static_cast<int>(255.0f * std::clamp(a, 0.0f, 1.0f))); }

}  // namespace

// 1920 x 1080 gives the terms 1.5 and 1.725, so 1.5. The long side decides when the window is
// nearer to square than about 1.55 to 1: 1000 x 900 gives 1.25 and 0.90, so 0.90. At 3840 x 2160
// the result 3 is cut to 2.4.
float UiStyle::ScaleFor(int width, int height) {
    if (width <= 0 || height <= 0) return 1.0f;
    const float shorter = static_cast<float>(std::min(width, height));
    const float longer = static_cast<float>(std::max(width, height));
    // 720 px on the short side is scale 1; a very wide or tall window is held by its long side too.
    return std::clamp(std::min(shorter / 720.0f, longer / 1280.0f * 1.15f), 0.6f, 2.4f);
}

void UiStyle::Update(int width, int height) {
    const float s = ScaleFor(width, height);
    // Compares with the scale last applied, not the last size seen, so a slow drag adds up until
    // it reaches 0.04: at 1280 wide, going from height 720 to 748 keeps the fonts and 749 rebuilds
    // them.
    if (gScale > 0.0f && std::abs(s - gScale) < 0.04f) return;
    const bool rebuild = gScale > 0.0f;
    gScale = s;
    ImGuiIO& io = ImGui::GetIO();
    // The old texture goes before the atlas it was made from. On the first build there is none
    // yet, and the OpenGL backend makes it when its first frame starts.
    if (rebuild) ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts->Clear();
    const char* file = nullptr;
    for (const char* f : kFontFiles) {
        std::error_code error;
        if (std::filesystem::exists(f, error)) {
            file = f;
            break;
        }
    }
    // Leaving out the first letter matches both "quicksand" and "Quicksand"; the DejaVu path has
    // neither, so it counts as no display font.
    gDisplayFont = file != nullptr && std::string(file).find("uicksand") != std::string::npos;
    for (size_t i = 0; i < gFonts.size(); ++i) {
        const float px = std::round(kFontPixels[i] * s);
        ImFontConfig config;
        config.OversampleH = 2;
        config.PixelSnapH = false;
        gFonts[i] = file ? io.Fonts->AddFontFromFileTTF(file, px, &config) : nullptr;
        // Covers both no file and a file that failed to load. Without SizePixels ImGui's built-in
        // font would come at 13 pixels whatever the scale.
        if (!gFonts[i]) {
            config.SizePixels = px;
            gFonts[i] = io.Fonts->AddFontDefault(&config);
        }
    }
    if (!file) spdlog::warn("No rounded font found (install fonts-quicksand); the UI uses ImGui's own");
    io.FontDefault = gFonts[static_cast<size_t>(FontSize::Body)];
    ApplyColours(s);
    if (rebuild) ImGui_ImplOpenGL3_CreateFontsTexture();
}

float UiStyle::Scale() { return gScale > 0.0f ? gScale : 1.0f; }
bool UiStyle::HasDisplayFont() { return gDisplayFont; }

// Before the first Update the slot is null and ImGui's current font stands in. A rebuild frees the
// old fonts, so the pointer must not be kept across an Update.
ImFont* UiStyle::Font(FontSize size) {
    ImFont* f = gFonts[static_cast<size_t>(size)];
    return f ? f : ImGui::GetFont();
}

// Splits the caption twice: `words` breaks at separators alone, `parts` also at a capital after a
// small letter and between digits and other characters. "CoinIcon" gives the word "coinicon" and
// the parts "coin" and "icon", so it finds Coin; "PassingWall" matches as a whole and by its part
// "wall".
UiStyle::Icon UiStyle::IconFor(std::string_view caption) {
    // Whole words only, in captions and in object or sprite names ("CoinIcon", "Key0", "XRay"):
    // "Restart" carries no star and "clock" no lock.
    std::vector<std::string> words(1), parts(1);
    unsigned char last = 0;
    for (const unsigned char c : caption) {
        if (std::isalnum(c) || c == '-') {
            const bool camel = std::isupper(c) && std::islower(last);
            const bool digit = (std::isdigit(c) != 0) != (std::isdigit(last) != 0) && last != 0;
            if ((camel || digit) && !parts.back().empty()) parts.emplace_back();
            const char lower = static_cast<char>(std::tolower(c));
            words.back().push_back(lower);
            parts.back().push_back(lower);
        } else {
            if (!words.back().empty()) words.emplace_back();
            if (!parts.back().empty()) parts.emplace_back();
        }
        last = c;
    }
    words.insert(words.end(), parts.begin(), parts.end());
    const auto any = [&](std::initializer_list<std::string_view> names) {
        return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
            return std::find(names.begin(), names.end(), w) != names.end();
        });
    };
    // The order decides when a caption names several things: "Key 2 coins" gives Coin, and "Locked
    // star" gives Star.
    if (any({"coin", "coins"})) return Icon::Coin;
    if (any({"ticket", "tickets"})) return Icon::Ticket;
    if (any({"key", "keys"})) return Icon::Key;
    if (any({"star", "stars"})) return Icon::Star;
    if (any({"lock", "locked"})) return Icon::Lock;
    if (any({"x-ray", "xray"})) return Icon::XRay;
    if (any({"invisible", "invisibility"})) return Icon::Invisible;
    if (any({"speed", "speedbooster"})) return Icon::Speed;
    if (any({"wall", "walls", "passingwall"})) return Icon::Walls;
    return Icon::None;
}

void UiStyle::DrawIcon(ImDrawList* list, Icon icon, const ImVec2& at, float size, float alpha) {
    const float r = size * 0.5f;
    const ImVec2 c{at.x + r, at.y + r};
    const float line = std::max(1.5f, size * 0.09f);
    switch (icon) {
    case Icon::None: return;
    case Icon::Coin:
        list->AddCircleFilled(c, r, Col(214, 140, 10, alpha), 24);
        list->AddCircleFilled(c, r * 0.82f, Col(255, 204, 40, alpha), 24);
        list->AddCircle(c, r * 0.58f, Col(214, 140, 10, alpha), 24, line);
        list->AddCircleFilled({c.x - r * 0.3f, c.y - r * 0.35f}, r * 0.16f, Col(255, 250, 210, alpha), 12);
        return;
    case Icon::Ticket: {
        const ImVec2 min{at.x, at.y + size * 0.2f}, max{at.x + size, at.y + size * 0.8f};
        list->AddRectFilled(min, max, Col(250, 90, 150, alpha), size * 0.12f);
        // The notches are discs in the window background colour, so they look cut out against that
        // background; change them along with ImGuiCol_WindowBg.
        list->AddCircleFilled({min.x, c.y}, size * 0.12f, Col(58, 46, 128, alpha), 12);
        list->AddCircleFilled({max.x, c.y}, size * 0.12f, Col(58, 46, 128, alpha), 12);
        for (int i = 0; i < 3; ++i) {
            const float y = min.y + (max.y - min.y) * (0.25f + 0.25f * static_cast<float>(i));
            list->AddLine({c.x, y - size * 0.05f}, {c.x, y + size * 0.05f}, Col(255, 220, 236, alpha), line);
        }
        return;
    }
    case Icon::Key: {
        const ImU32 gold = Col(255, 196, 40, alpha);
        const ImVec2 ring{at.x + size * 0.3f, c.y};
        list->AddCircle(ring, size * 0.2f, gold, 18, line * 1.6f);
        list->AddLine({ring.x + size * 0.2f, c.y}, {at.x + size * 0.95f, c.y}, gold, line * 1.6f);
        list->AddLine({at.x + size * 0.75f, c.y}, {at.x + size * 0.75f, c.y + size * 0.2f}, gold, line * 1.6f);
        list->AddLine({at.x + size * 0.9f, c.y}, {at.x + size * 0.9f, c.y + size * 0.16f}, gold, line * 1.6f);
        return;
    }
    case Icon::Star: {
        ImVec2 points[10];
        for (int i = 0; i < 10; ++i) {
            // Starts straight up, as y grows downwards, and goes on by 36 degrees; even points are
            // tips, odd ones inner corners. The lower tips reach just 0.81 r below the centre, so
            // the shape is moved down a little.
            const float a = -1.5708f + static_cast<float>(i) * 0.6283f;
            const float rr = (i % 2 == 0) ? r : r * 0.45f;
            points[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr + size * 0.04f};
        }
        // A fan from the centre keeps the concave outline filled.
        for (int i = 0; i < 10; ++i)
            list->AddTriangleFilled(c, points[i], points[(i + 1) % 10], Col(255, 206, 40, alpha));
        list->AddPolyline(points, 10, Col(214, 140, 10, alpha), ImDrawFlags_Closed, line * 0.8f);
        return;
    }
    case Icon::Lock: {
        const ImU32 body = Col(190, 190, 210, alpha);
        list->AddRectFilled({at.x + size * 0.15f, at.y + size * 0.45f}, {at.x + size * 0.85f, at.y + size * 0.95f}, body,
                            size * 0.1f);
        // With y growing downwards, pi to two pi is the upper half circle, standing on the top
        // edge of the body.
        list->PathArcTo({c.x, at.y + size * 0.45f}, size * 0.22f, 3.1416f, 6.2832f, 12);
        list->PathStroke(body, 0, line * 1.5f);
        list->AddCircleFilled({c.x, at.y + size * 0.68f}, size * 0.07f, Col(60, 60, 80, alpha), 8);
        return;
    }
    case Icon::XRay:
        list->AddCircle(c, r * 0.95f, Col(80, 190, 255, alpha), 24, line);
        list->AddCircleFilled(c, r * 0.45f, Col(80, 190, 255, alpha), 18);
        list->AddCircleFilled(c, r * 0.2f, Col(20, 30, 60, alpha), 12);
        return;
    case Icon::Invisible: {
        const ImU32 ghost = Col(235, 240, 255, alpha * 0.9f);
        list->AddCircleFilled({c.x, at.y + size * 0.42f}, size * 0.34f, ghost, 20);
        list->AddRectFilled({c.x - size * 0.34f, at.y + size * 0.42f}, {c.x + size * 0.34f, at.y + size * 0.9f}, ghost);
        list->AddCircleFilled({c.x - size * 0.13f, at.y + size * 0.42f}, size * 0.06f, Col(40, 40, 80, alpha), 8);
        list->AddCircleFilled({c.x + size * 0.13f, at.y + size * 0.42f}, size * 0.06f, Col(40, 40, 80, alpha), 8);
        return;
    }
    case Icon::Speed: {
        // The outline in order. It is concave, so it is filled as four triangles chosen by index,
        // and moving a point within the array breaks that split.
        const ImVec2 bolt[6] = {{at.x + size * 0.6f, at.y},        {at.x + size * 0.2f, at.y + size * 0.55f},
                                {at.x + size * 0.48f, at.y + size * 0.55f}, {at.x + size * 0.38f, at.y + size},
                                {at.x + size * 0.8f, at.y + size * 0.42f},  {at.x + size * 0.52f, at.y + size * 0.42f}};
        list->AddTriangleFilled(bolt[0], bolt[1], bolt[2], Col(255, 150, 40, alpha));
        list->AddTriangleFilled(bolt[0], bolt[2], bolt[5], Col(255, 150, 40, alpha));
        list->AddTriangleFilled(bolt[5], bolt[3], bolt[4], Col(255, 150, 40, alpha));
        list->AddTriangleFilled(bolt[2], bolt[3], bolt[5], Col(255, 150, 40, alpha));
        return;
    }
    case Icon::Walls: {
        const ImU32 brick = Col(140, 170, 255, alpha);
        for (int row = 0; row < 3; ++row) {
            const float y = at.y + size * (0.1f + 0.3f * static_cast<float>(row));
            const float shift = row % 2 ? size * 0.2f : 0.0f;
            list->AddRect({at.x + shift, y}, {at.x + shift + size * 0.6f, y + size * 0.26f}, brick, 2.0f, 0, line);
        }
        return;
    }
    }
}

}  // namespace hideseek::app
