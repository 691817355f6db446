#pragma once
// The game's look for everything ImGui draws: a rounded display font (Quicksand) at sizes that follow
// the window, a bright palette with big rounded buttons, and icons drawn from shapes (coins,
// tickets, keys, stars, locks and the power-ups) that the UI drawer puts before any caption that
// names one.
#include <string_view>

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace hideseek::app {

class UiStyle {
public:
    enum class FontSize { Small, Body, Label, Title, Count };
    enum class Icon { None, Coin, Ticket, Key, Star, Lock, XRay, Invisible, Speed, Walls };

    // Between frames: (re)builds the fonts and sizes when the window's scale changed. The scale is
    // 1 at 1280 x 720 and follows the shorter side of the window, portrait included.
    static void Update(int width, int height);
    static float Scale();
    static float ScaleFor(int width, int height);
    static ImFont* Font(FontSize size);
    // Whether the rounded font loaded (else ImGui's own is used, scaled).
    static bool HasDisplayFont();

    // The icon a caption or an object name asks for, by the words in it ("Coins", "Key 2", "X-ray").
    static Icon IconFor(std::string_view caption);
    // Draws `icon` in the square of side `size` whose top-left corner is `at`.
    static void DrawIcon(ImDrawList* list, Icon icon, const ImVec2& at, float size, float alpha = 1.0f);
};

}  // namespace hideseek::app
