/*
 * Shows the advert the ad network has on screen as a panel over the whole display, and hands
 * presses on its two buttons back to that network. Nothing is kept between frames: each call asks
 * the network again, so the countdown and the moment the close button replaces it follow the
 * network's state.
 */
#include "app/AdvertScreen.h"

#include <cmath>
#include <string>

#include <imgui.h>

#include "services/AdNetwork.h"

namespace hideseek::app {

namespace {
const char* FormatName(AdFormat f) {
    switch (f) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "App open";
    case AdFormat::Banner: return "Banner";
    }
    return "";
}
}  // namespace

bool AdvertScreen::Draw(AdNetwork& network) {
    const auto shown = network.OnScreen();
    if (!shown) return false;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({0.0f, 0.0f}, ImGuiCond_Always);
    ImGui::SetNextWindowSize(display, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.97f);
    // Taking focus every frame keeps the advert in front of panels drawn earlier.
    ImGui::SetNextWindowFocus();
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoResize;
    if (ImGui::Begin("Sample advert##advert", nullptr, kFlags)) {
        ImGui::SetCursorPos({display.x * 0.5f - 160.0f, display.y * 0.3f});
        ImGui::BeginGroup();
        ImGui::Text("%s advert (sample)", FormatName(shown->format));
        ImGui::TextDisabled("%s", shown->unit.c_str());
        ImGui::Spacing();
        if (ImGui::Button("Visit the advertiser", {320.0f, 60.0f})) network.PressAd();
        ImGui::Spacing();
        if (!shown->closable) {
            // Rounded up, so 0.2 s left still reads 1 rather than 0.
            const int left = static_cast<int>(std::ceil(shown->secondsLeft));
            ImGui::Text(shown->format == AdFormat::Rewarded ? "Reward in %d s" : "Close in %d s", left);
        } else if (ImGui::Button("Close advert", {320.0f, 40.0f})) {
            network.PressClose();
        }
        ImGui::EndGroup();
    }
    // ImGui needs End even when Begin returned false.
    ImGui::End();
    return true;
}

}  // namespace hideseek::app
