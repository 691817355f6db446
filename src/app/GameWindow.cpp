#include "app/GameWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include <imgui.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "app/AdvertScreen.h"
#include "app/PlayerInput.h"
#include "app/Renderer.h"
#include "app/SdlSoundPlayer.h"
#include "app/UiDrawer.h"
#include "app/Window.h"
#include "content/ContentLibrary.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "runner/GameSession.h"
#include "runner/RoutePlayer.h"
#include "shared/PrefKeys.h"

namespace hideseek::app {

namespace {

void DrawHelp(bool autoplay) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const char* line = autoplay ? "Autopilot playing (close the window to stop)" : PlayerInput::Help();
    ImGui::GetForegroundDrawList()->AddText({12.0f, display.y - 24.0f}, IM_COL32(255, 255, 255, 200), line);
}

// Replaces the file in one step, so a reader never sees half of it.
void WriteUiMap(const std::string& path, const std::vector<UiDrawer::DrawnButton>& buttons, int left, int top) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& b : buttons)
        list.push_back({{"caption", b.caption},
                        {"x", left + b.x},
                        {"y", top + b.y},
                        {"width", b.width},
                        {"height", b.height},
                        {"interactable", b.interactable}});
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{"buttons", list}}.dump() << '\n';
        if (!out) {
            spdlog::warn("Cannot write the UI map {}", temporary);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) spdlog::warn("Cannot write the UI map {}: {}", path, error.message());
}

}  // namespace

int GameWindow::Run(const Options& options, const content::ContentLibrary& content) {
    Window::Options wo;
    wo.hidden = options.hidden;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = !options.hidden;  // hidden windows (screenshots, tests) run as fast as they can
    auto window = Window::Open(wo);
    if (!window) {
        std::fprintf(stderr, "hideseek: no window could be opened (no display?); hideseek --headless plays without one\n");
        return 1;
    }
    // Hidden windows (screenshots, tests) stay silent.
    if (!options.hidden) engine::SoundPlayer::Install(SdlSoundPlayer::Open());
    Renderer renderer;
    UiDrawer drawer;
    PlayerInput input;

    engine::Time::Reset();
    const bool fixedSeed = options.autoplay || options.seedGiven;
    const uint64_t seed = fixedSeed ? options.run.seed
                                    : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    if (options.run.level) keys::CurrentLevel.Set(*options.run.level);
    engine::PlayerPrefs::Save();

    ServicesOptions services;
    services.seed = seed;
    services.headless = options.autoplay;  // autoplay plays the very matches headless play prints
    runner::GameSession session(content, services);
    std::optional<runner::RoutePlayer> pilot;
    if (options.autoplay)
        pilot.emplace(session, options.run,
                      [](const runner::MatchReport& r) { std::cout << r.ToJson() << '\n' << std::flush; });
    // Fixed steps replay a seed exactly (autoplay, screenshots); a player gets the real frame time.
    const bool fixedStep = options.autoplay || options.frames > 0;
    int status = 0;
    std::vector<UiDrawer::DrawnButton> mapped;
    auto last = std::chrono::steady_clock::now();
    for (int frame = 1;; ++frame) {
        if (!window->PollEvents()) break;
        const auto now = std::chrono::steady_clock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        const float dt = fixedStep ? options.run.step : std::clamp(real, 0.0f, engine::Time::maximumDeltaTime);

        window->BeginFrame();
        bool finished = false;
        if (pilot) {
            const runner::RoutePlayer::State state = pilot->Frame(dt);
            if (state == runner::RoutePlayer::State::Failed) {
                std::fprintf(stderr, "hideseek: %s\n", pilot->error().c_str());
                status = pilot->status();
            }
            finished = state != runner::RoutePlayer::State::Playing;
        } else {
            input.Update(session.made);
            session.ReloadIfAsked();
            session.Step(dt);
        }
        for (bool paused : window->TakePauseChanges())
            if (session.services().ads) session.services().ads->OnApplicationPause(paused);
        renderer.Render(session.scene(), window->width(), window->height());
        drawer.Draw(session.scene());
        AdvertScreen::Draw(session.services().adNetwork());
        if (!options.uiMap.empty() && drawer.buttons() != mapped) {
            mapped = drawer.buttons();
            int left = 0, top = 0;
            window->ScreenPosition(left, top);
            WriteUiMap(options.uiMap, mapped, left, top);
        }
        input.DrawStick();
        DrawHelp(options.autoplay);

        const bool lastFrame = finished || (options.frames > 0 && frame >= options.frames);
        window->EndFrame(lastFrame ? options.screenshot : std::string());
        if (lastFrame) break;
    }
    engine::SoundPlayer::Install(nullptr);  // the audio device closes before the window does
    return status;
}

}  // namespace hideseek::app
