// hideseek: the game in a window, or headless on fixed steps with the autopilot (--headless).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "app/ArenaViewer.h"
#include "app/GameWindow.h"
#include "app/ProgramCache.h"
#include "app/StandardStreams.h"
#include "content/ContentLibrary.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/prefs/Prefs.h"
#include "runner/HeadlessRunner.h"
#include "runner/ReportStream.h"
#include "runner/SaveNotice.h"

namespace {

// A whole decimal number in [0, 2^64), nothing else ("-1" and "1e3" included).
std::optional<uint64_t> ParseSeed(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // For an unsigned type from_chars takes no sign and no leading space, stops at the first
    // character that is not a digit, and reports overflow. "12x" leaves ptr at the x, and
    // 18446744073709551616 sets ec to result_out_of_range; both fail the test below.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// Goes through fixed stages: options, log, saved progress, content, then one of three ways to run:
// the arena viewer, the game window or headless matches. The log and the preference store are in
// place before the content is loaded. The first two ways exist when HIDESEEK_WINDOW is defined.
int main(int argc, char** argv) {
    // Standard output carries only the match lines: a closed one is not reused by a file opened
    // later, and anything logged before the log is set up goes to standard error.
    const bool stdoutOpen = hideseek::app::GuardStandardStreams();
    {
        // A stopgap: the second Init below replaces it once the command line has given the level
        // and the folder.
        engine::log::LogOptions early;
        early.quiet = true;
        engine::log::Init(early);
    }
    CLI::App cli{"Hide and Seek: a 3D hide-and-seek arena game"};
    std::string saveDir;
    std::string contentDir;
    std::string logLevel = "info";
    // Also holds --level, --screenshot, --frames and --hidden for the other ways to run, which
    // take over what they need after parsing.
    hideseek::app::ArenaViewer::Options viewer;
    cli.add_option("--save-dir", saveDir,
                   "Folder of the saved progress (default: $HIDESEEK_SAVE_DIR, else $XDG_DATA_HOME/hideseek, "
                   "else ~/.local/share/hideseek)");
    cli.add_option("--content", contentDir,
                   "Folder of the content files to play (levels, characters, ...; default: the content/ folder "
                   "of this build's source)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--level", viewer.level, "Arena to open first (0-based level index); with --headless, the "
                                            "saved level index written before the first match")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    cli.add_option("--screenshot", viewer.screenshot, "Write the window to this PNG file after --frames frames and quit");
    cli.add_option("--frames", viewer.frames, "Quit after this many frames (0: run until the window is closed)");
    cli.add_flag("--hidden", viewer.hiddenWindow, "Do not show the window (for screenshots and tests)");
    bool arenaViewer = false, autoplay = false;
    hideseek::app::GameWindow::Options game;
    cli.add_flag("--arena-viewer", arenaViewer, "Browse the arenas in 3D instead of playing");
    cli.add_flag("--autoplay", autoplay,
                 "Window: the autopilot plays through the menus exactly as --headless does (same seed, same "
                 "matches, one JSON object per match on standard output); it stops after --matches matches "
                 "when given, else when the window is closed");
    cli.add_option("--ui-map", game.uiMap,
                   "Window: write the buttons on screen (caption, object name and rectangle in screen pixels) and "
                   "the open panel to this JSON file whenever they change, for scripts that drive the window");
    cli.add_option("--shot-info", game.shotInfo,
                   "Window, with --screenshot: write where the arena floor and the player's ring show in it (JSON)");
    cli.add_flag("--stats", game.stats,
                 "Window: print frame-time percentiles (game logic, scene drawing, UI drawing) when it closes");
    cli.add_option("--msaa", game.msaa,
                   "Window: antialiasing samples per pixel, 0 turns it off (default: 4, or 0 where OpenGL is a "
                   "software rasteriser, which runs about twice as fast without)")
        ->check(CLI::IsMember({0, 1, 2, 4, 8}));
    cli.add_option("--width", game.width, "Window width")->capture_default_str();
    cli.add_option("--height", game.height, "Window height")->capture_default_str();
    cli.add_option("--log-level", logLevel, "trace, debug, info, warn, error, critical or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "warning", "error", "critical", "off"}));

    bool headless = false, quiet = false;
    hideseek::runner::RunnerOptions run;
    // The same three names stand in the check of --role; a name allowed there but absent here
    // would make roles.at throw.
    const std::map<std::string, hideseek::runner::PlayRole> roles{
        {"hider", hideseek::runner::PlayRole::hider},
        {"seeker", hideseek::runner::PlayRole::seeker},
        {"arrow", hideseek::runner::PlayRole::arrow}};
    cli.add_flag("--headless", headless,
                 std::string("Play matches with no window on fixed steps, the autopilot on the joystick; one "
                             "JSON object per match on standard output. ") +
                     hideseek::runner::HeadlessRunner::MenuRoute());
    cli.add_option("--matches", run.matches, "Headless and --autoplay: matches to play")->capture_default_str()->check(CLI::NonNegativeNumber);
    // Read as text so that ParseSeed can judge it strictly; the default shown by --help comes from
    // the runner's options.
    std::string seed = std::to_string(run.seed);
    cli.add_option("--seed", seed,
                   "Random seed, 0 to 18446744073709551615; the same seed and options print the same lines (the "
                   "window picks one at random unless given)")
        ->capture_default_str()
        ->check(CLI::Validator(
            [](std::string& text) { return ParseSeed(text) ? std::string() : "a whole number 0 to 2^64-1: " + text; },
            "UINT64"));
    std::string role = "hider";
    cli.add_option("--role", role, "Headless and --autoplay: hider, seeker or arrow (the arrow picks the role)")
        ->capture_default_str()
        ->check(CLI::IsMember({"hider", "seeker", "arrow"}));
    cli.add_option("--step", run.step, "Headless and --autoplay: game seconds per frame, 0.0001 to 1/3")
        ->capture_default_str();
    cli.add_flag("--quiet", quiet, "Headless: no progress line per match on standard error");
    cli.add_option("--ui-script", run.uiScript,
                   "Headless: run this file on the main menu before the first match (with --matches 0 only the "
                   "script runs, then the progress is saved and the program exits 0); in the window it runs before "
                   "the first frame is drawn (with --screenshot, the screen it ends on). One command a line: "
                   "'press NAME [TIMES]' presses the active, interactable button whose object name or caption is "
                   "NAME; 'wait SECONDS' advances game time; 'expect-panel NAME' checks the open panel by its "
                   "Panel name (MainMenu, CharacterSelection, KeyRewardPanel..., DailyMission for the missions "
                   "panel); 'touch' gives the first touch that starts a hider's countdown; '#' starts a comment. A line that cannot be carried out exits 6 naming the line");
    cli.footer("Headless exit status: 0 when every match ended; 2 bad options; 3 a match could not start; "
               "4 a match did not end within 900 s of game time; 5 the content did not load; 6 a --ui-script line "
               "failed; 7 another running game holds the save folder; 8 changes to the saved progress could not be "
               "written; 9 the match lines could not be written to standard output.");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help exits 0; any option CLI11 rejects exits with the runner's bad-options status.
        const int code = cli.exit(e);
        return code == 0 ? 0 : hideseek::runner::kRunBadOptions;
    }
    // The lookup cannot miss, because a given role has passed IsMember and the default "hider" is
    // in the map.
    run.role = roles.at(role);
    // Dereferenced without a test: the validator has refused text that ParseSeed rejects, and the
    // default is a number printed by std::to_string.
    run.seed = *ParseSeed(seed);
    // An empty string means the options are acceptable; without --headless or --autoplay the check
    // is skipped. It comes before the saved progress is opened, so a rejected run does not get
    // that far.
    if ((headless || autoplay) && !hideseek::runner::HeadlessRunner::CheckOptions(run).empty()) {
        std::cerr << "hideseek: " << hideseek::runner::HeadlessRunner::CheckOptions(run) << '\n';
        return hideseek::runner::kRunBadOptions;
    }

    engine::log::LogOptions logOptions;
    // A name that ParseLevel does not know leaves the default level.
    if (auto level = engine::log::ParseLevel(logLevel)) logOptions.level = *level;
    // Resolved once and shared by the log, the preferences, the navmeshes and the shaders, so
    // --save-dir moves them together.
    const std::filesystem::path folder = engine::ResolveSaveFolder(saveDir);
    logOptions.file = folder / "hideseek.log";
    // Standard error carries the progress lines; the game's log goes to its file only.
    if (headless) logOptions.quiet = true;
    engine::log::Init(logOptions);

    // Installed first, because the notice below asks for PlayerPrefs::Store() and needs a store in
    // place.
    engine::PlayerPrefs::Install(engine::Prefs::Open(folder));
    spdlog::info("Saved progress in {}", folder.string());
    hideseek::runner::SaveNotice saveNotice;  // told on standard error at the start
    if (const std::string line = saveNotice.Poll(engine::PlayerPrefs::Store()); !line.empty())
        std::cerr << "hideseek: " << line << '\n';
    // What matters is whether the option was given, not its value: --level 0 is a real request,
    // while leaving it out keeps run.level as the runner's options set it.
    if (cli.count("--level") > 0) run.level = viewer.level;
    // The arenas' navmeshes, which the content check builds, are kept for the next start.
    engine::NavMeshCache::KeepOnDisk(folder / "navmesh");
#ifdef HIDESEEK_WINDOW
    hideseek::app::ProgramCache::KeepOnDisk(folder / "shaders");  // the window's compiled shaders
#endif
    const hideseek::content::ContentLibrary content = hideseek::content::ContentLibrary::Load(
        contentDir.empty() ? hideseek::content::ContentLibrary::DefaultRoot() : std::filesystem::path(contentDir));
    if (!content.ok()) {
        // Every error is already in the log, which shows errors on standard error as well.
        std::cerr << "hideseek: the content files in " << content.root().string() << " are not valid\n";
        return hideseek::runner::kRunNoContent;
    }
#ifndef HIDESEEK_WINDOW
    // Status 1 is not in the help text's list of headless statuses, so a script can tell a build
    // without a window from a failed run.
    if (!headless) {
        std::cerr << "hideseek: this build has no window (built with -DHIDESEEK_WINDOW=OFF); hideseek --headless "
                     "plays without one\n";
        return 1;
    }
#else
    // --headless wins over --arena-viewer, which in turn wins over the game window.
    if (!headless && arenaViewer) return hideseek::app::ArenaViewer::Run(viewer, content);
    if (!headless) {
        // These options were parsed into the viewer's struct; --level is not among them because it
        // travels in run.level.
        game.screenshot = viewer.screenshot;
        game.frames = viewer.frames;
        game.hidden = viewer.hiddenWindow;
        game.autoplay = autoplay;
        game.run = run;
        // Without --matches the headless default would end the autopilot's play after that many
        // matches; 0 lets it go on until the window is closed. This has to follow the copy of run,
        // which would overwrite it.
        if (cli.count("--matches") == 0) game.run.matches = 0;
        // The seed itself cannot show this, as its default is a valid seed too; the window picks a
        // random one when none was given.
        game.seedGiven = cli.count("--seed") > 0;
        game.stdoutOpen = stdoutOpen;
        return hideseek::app::GameWindow::Run(game, content);
    }
#endif

    hideseek::runner::ReportStream reports(std::cout, stdoutOpen);
    // Receives a match's report: the match line goes to standard output and the progress line to
    // standard error, so a pipe gets the JSON alone. --quiet silences just the progress. A report
    // numbered 2 with --matches 5 begins "match 2/5:".
    const auto result = hideseek::runner::HeadlessRunner::Run(run, content, [&](const hideseek::runner::MatchReport& r) {
        reports.Write(r);
        if (!quiet)
            std::cerr << "match " << r.match << '/' << run.matches << ": level " << r.level << ' ' << r.mode
                      << (r.boss ? " boss" : "") << ' ' << r.outcome << " in " << r.seconds << " s, caught "
                      << r.caught << ", freed " << r.freed << '\n';
    });
    // Unsaved progress is told even when the matches went well. If it is also the error that ended
    // the run, the text is left to the next block, so it appears once.
    if (!result.notSaved.empty() && result.notSaved != result.error) std::cerr << "hideseek: " << result.notSaved << '\n';
    // A failed run decides the exit status before the output is looked at, so lost match lines set
    // the status just for a run that otherwise succeeded.
    if (result.status != hideseek::runner::kRunOk) {
        std::cerr << "hideseek: " << result.error << '\n';
        return result.status;
    }
    if (reports.failed()) {
        std::cerr << "hideseek: the match lines could not be written to standard output\n";
        return hideseek::runner::kRunNoOutput;
    }
    // The status can be nothing but kRunOk here.
    return result.status;
}
