#include "app/GameWindow.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include <epoxy/gl.h>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "app/AdvertScreen.h"
#include "app/FrameStats.h"
#include "app/LabelDrawer.h"
#include "app/PlayerInput.h"
#include "app/Renderer.h"
#include "app/SdlSoundPlayer.h"
#include "app/ShotProbe.h"
#include "app/UiDrawer.h"
#include "app/UiStyle.h"
#include "app/Window.h"
#include "content/ContentLibrary.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "runner/GameSession.h"
#include "runner/ReportStream.h"
#include "runner/RoutePlayer.h"
#include "runner/SaveNotice.h"
#include "runner/UiScript.h"
#include "shared/PrefKeys.h"

namespace hideseek::app {

namespace {

// Along the bottom edge, or over the strip that stands there (`bottom`: its top edge).
void DrawHelp(bool autoplay, float bottom) {
    const char* line = autoplay ? "Autopilot playing (close the window to stop)" : PlayerInput::Help();
    ImFont* font = UiStyle::Font(UiStyle::FontSize::Small);
    ImGui::GetForegroundDrawList()->AddText(font, font->FontSize, {12.0f, bottom - font->FontSize * 1.4f},
                                            IM_COL32(255, 255, 255, 200), line);
}

// Replaces the file in one step, so a reader never sees half of it.
void WriteUiMap(const std::string& path, const std::vector<UiDrawer::DrawnButton>& buttons, const std::string& notice,
                const std::string& panel, int left, int top) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& b : buttons)
        list.push_back({{"caption", b.caption},
                        {"name", b.name},
                        {"x", left + b.x},
                        {"y", top + b.y},
                        {"width", b.width},
                        {"height", b.height},
                        {"interactable", b.interactable}});
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        nlohmann::json map{{"panel", panel}, {"buttons", list}};
        if (!notice.empty()) map["notice"] = notice;  // the saved-progress message on screen
        out << map.dump() << '\n';
        if (!out) {
            spdlog::warn("Cannot write the UI map {}", temporary);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) spdlog::warn("Cannot write the UI map {}: {}", path, error.message());
}

// A message about the saved progress, at the top of the window over the game, with one button;
// true on the frame the button is pressed.
bool DrawSaveNotice(const std::string& text, const char* button) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({display.x * 0.5f, 16.0f}, ImGuiCond_Always, {0.5f, 0.0f});
    ImGui::SetNextWindowSizeConstraints({std::min(360.0f, display.x - 32.0f), 0.0f}, {display.x - 32.0f, display.y});
    ImGui::Begin("Saved progress", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::PushTextWrapPos(std::min(560.0f, display.x - 48.0f));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    const bool pressed = ImGui::Button(button);
    ImGui::End();
    return pressed;
}

// Another running game holds the save folder: the window says so and plays nothing.
int RefuseBusySaveFolder(Window& window, const GameWindow::Options& options, const std::string& line) {
    spdlog::error("Told the player: {}", line);
    const std::string text = "This game cannot start: " + line + ".";
    for (int frame = 1;; ++frame) {
        if (!window.PollEvents()) break;
        window.BeginFrame();
        ImGui::GetBackgroundDrawList()->AddRectFilled({0.0f, 0.0f}, ImGui::GetIO().DisplaySize,
                                                      IM_COL32(28, 34, 48, 255));
        const bool quit = DrawSaveNotice(text, "Quit");
        const bool lastFrame = quit || (options.frames > 0 && frame >= options.frames);
        window.EndFrame(lastFrame ? options.screenshot : std::string());
        if (lastFrame) break;
    }
    return runner::kRunSaveBusy;
}

}  // namespace

namespace {
constexpr int kFrameRate = 60;
constexpr std::chrono::nanoseconds kFramePeriod{1'000'000'000 / kFrameRate};
}  // namespace

int GameWindow::Run(const Options& options, const content::ContentLibrary& content) {
    Window::Options wo;
    wo.hidden = options.hidden;
    wo.width = options.width;
    wo.height = options.height;
    wo.vsync = !options.hidden;
    wo.msaa = options.msaa;  // hidden windows (screenshots, tests) run as fast as they can
    auto window = Window::Open(wo);
    if (!window) {
        std::fprintf(stderr, "hideseek: no window could be opened (no display?); hideseek --headless plays without one\n");
        return 1;
    }
    if (const std::string busy = runner::SaveNotice::Refusal(engine::PlayerPrefs::Store()); !busy.empty()) {
        std::fprintf(stderr, "hideseek: %s\n", busy.c_str());
        return RefuseBusySaveFolder(*window, options, busy);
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
    runner::ReportStream reports(std::cout, options.stdoutOpen);
    // A menu script presses its buttons before the first drawn frame, as headless runs it, so a
    // screenshot can show any screen it reaches.
    if (!options.run.uiScript.empty()) {
        session.Step(options.run.step);
        std::string error;
        if (const int status = runner::UiScript::RunFile(session, options.run.uiScript, options.run.step, error);
            status != runner::kRunOk) {
            std::fprintf(stderr, "hideseek: %s\n", error.c_str());
            return status;
        }
    }
    if (options.autoplay)
        pilot.emplace(session, options.run, [&reports](const runner::MatchReport& r) { reports.Write(r); });
    // Fixed steps replay a seed exactly (autoplay, screenshots); a player gets the real frame time.
    const bool fixedStep = options.autoplay || options.frames > 0;
    int status = 0;
    runner::SaveNotice saveNotice;  // tells the player once when progress is not being saved
    std::string notice;             // shown until dismissed
    std::vector<UiDrawer::DrawnButton> mapped;
    std::string mappedNotice;
    std::string mappedPanel;
    FrameStats stats;
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    auto last = Clock::now();
    for (int frame = 1;; ++frame) {
        if (!window->PollEvents()) break;
        const auto now = Clock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        const float dt = fixedStep ? options.run.step : std::clamp(real, 0.0f, engine::Time::maximumDeltaTime);

        UiStyle::Update(window->width(), window->height());
        window->BeginFrame();
        const auto logicStart = Clock::now();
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
        const auto sceneStart = Clock::now();
        renderer.Render(session.scene(), window->width(), window->height());
        // With --stats the GPU's share is counted where it is spent, not at the swap.
        if (options.stats) glFinish();
        const auto uiStart = Clock::now();
        LabelDrawer::Draw(session.scene(), renderer);
        drawer.Draw(session.scene());
        if (std::string line = saveNotice.Poll(engine::PlayerPrefs::Store()); !line.empty()) {
            spdlog::warn("Told the player: {}", line);
            line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
            notice = line + ".";
        }
        if (!notice.empty() && DrawSaveNotice(notice, "OK")) notice.clear();
        const bool advert = AdvertScreen::Draw(session.services().adNetwork());
        const std::string panel = options.uiMap.empty() ? std::string() : runner::UiScript::OpenPanel(session.made);
        if (!options.uiMap.empty() && (drawer.buttons() != mapped || notice != mappedNotice || panel != mappedPanel)) {
            mapped = drawer.buttons();
            mappedNotice = notice;
            mappedPanel = panel;
            int left = 0, top = 0;
            window->ScreenPosition(left, top);
            WriteUiMap(options.uiMap, mapped, mappedNotice, mappedPanel, left, top);
        }
        input.DrawStick();
        if (!drawer.curtainShown() && !advert) DrawHelp(options.autoplay, drawer.stripTop());

        const bool lastFrame = finished || (options.frames > 0 && frame >= options.frames);
        if (lastFrame && !options.shotInfo.empty())
            ShotProbe::Write(options.shotInfo, session.scene(), renderer, drawer, window->width(), window->height());
        window->DrawUi();
        if (options.stats) glFinish();
        const auto end = Clock::now();
        window->Present(lastFrame ? options.screenshot : std::string());
        if (options.stats) {
            stats.Add({ms(logicStart, sceneStart), ms(sceneStart, uiStart), ms(uiStart, end), ms(now, end),
                       renderer.counts().drawCalls});
        }
        if (lastFrame) break;
        // A shown window draws at most kFrameRate frames a second, also where the swap does not wait
        // for the display (a virtual display, a driver without vsync): no frames nobody sees, and a
        // fixed-step run keeps the game's clock with the wall clock. Hidden windows run flat out.
        if (!options.hidden) std::this_thread::sleep_until(now + kFramePeriod);
    }
    if (options.stats) std::cout << stats.Report() << std::flush;
    engine::SoundPlayer::Install(nullptr);  // the audio device closes before the window does
    if (const std::string unsaved = runner::SaveNotice::FinalCommit(engine::PlayerPrefs::Store()); !unsaved.empty()) {
        spdlog::error("Window: {}", unsaved);
        std::fprintf(stderr, "hideseek: %s\n", unsaved.c_str());
        if (status == 0) status = runner::kRunNotSaved;
    }
    if (status == 0 && reports.failed()) {
        std::fprintf(stderr, "hideseek: the match lines could not be written to standard output\n");
        status = runner::kRunNoOutput;
    }
    return status;
}

}  // namespace hideseek::app
