// hideseek: the game in a window.
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "app/ArenaViewer.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

int main(int argc, char** argv) {
    CLI::App cli{"Hide and Seek: a 3D hide-and-seek arena game"};
    std::string saveDir;
    std::string logLevel = "info";
    hideseek::app::ArenaViewer::Options viewer;
    cli.add_option("--save-dir", saveDir,
                   "Folder of the saved progress (default: $HIDESEEK_SAVE_DIR, else $XDG_DATA_HOME/hideseek, "
                   "else ~/.local/share/hideseek)");
    cli.add_option("--level", viewer.level, "Arena to open first (0-based level index)");
    cli.add_option("--screenshot", viewer.screenshot, "Write the window to this PNG file after --frames frames and quit");
    cli.add_option("--frames", viewer.frames, "Quit after this many frames (0: run until the window is closed)");
    cli.add_flag("--hidden", viewer.hiddenWindow, "Do not show the window (for screenshots)");
    cli.add_option("--log-level", logLevel, "trace, debug, info, warn, error");
    CLI11_PARSE(cli, argc, argv);

    engine::log::LogOptions logOptions;
    if (auto level = engine::log::ParseLevel(logLevel)) logOptions.level = *level;
    const std::filesystem::path folder = engine::ResolveSaveFolder(saveDir);
    logOptions.file = folder / "hideseek.log";
    engine::log::Init(logOptions);

    engine::PlayerPrefs::Install(engine::Prefs::Open(folder));
    spdlog::info("Saved progress in {}", folder.string());
    return hideseek::app::ArenaViewer::Run(viewer);
}
