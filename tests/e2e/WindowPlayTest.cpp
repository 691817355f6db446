// The game in a real window on a virtual display: the autopilot plays through the window's menus and
// its scene exactly the game the headless runner prints, and the drawn frame can be saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsTestUtil.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace {

using hideseek::e2e::kGame;
using hideseek::e2e::ProcessRun;
using hideseek::e2e::RunProcess;

bool HaveVirtualDisplay() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Width and height from a PNG's header, 0 × 0 when the file is not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    auto big = [&](int at) {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
               uint32_t{header[at + 3]};
    };
    return {big(16), big(20)};
}

class WindowPlay : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef HIDESEEK_WINDOW
        GTEST_SKIP() << "built without the window (-DHIDESEEK_WINDOW=OFF)";
#endif
        if (!HaveVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame << " is not built";
        root = std::filesystem::temp_directory_path() /
               ("hideseek_window_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override {
        if (!root.empty()) std::filesystem::remove_all(root);
    }

    // The GL and X libraries keep allocations to the end of the process, which the leak checker of a
    // sanitizer build would report as the game's.
    ProcessRun Window(const std::string& saveFolder, const std::string& arguments, int width = 320,
                      int height = 240) const {
        const std::string screen = std::to_string(std::max(640, width)) + "x" + std::to_string(std::max(480, height));
        return RunProcess("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" xvfb-run -a -s '-screen 0 " +
                          screen + "x24' '" + kGame + "' --hidden --width " + std::to_string(width) + " --height " +
                          std::to_string(height) + " --save-dir '" + (root / saveFolder).string() + "' " + arguments +
                          " 2>/dev/null");
    }
    // Runs the window on a fresh save folder `name` with `script` as its UI script and returns the UI
    // map of the screen it ends on (not an object when the run failed or wrote none).
    nlohmann::json ScriptedScreen(const std::string& name, const std::string& script, const std::string& arguments,
                                  int width = 320, int height = 240) const {
        const std::filesystem::path file = root / (name + ".txt");
        std::ofstream(file) << script;
        const std::filesystem::path map = root / (name + ".json");
        const ProcessRun run = Window(name, arguments + " --ui-script '" + file.string() + "' --ui-map '" + map.string() +
                                                "'",
                                      width, height);
        EXPECT_EQ(run.status, 0) << script;
        std::ifstream in(map);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static std::vector<std::string> DrawnButtons(const nlohmann::json& ui) {
        std::vector<std::string> drawn;
        for (const auto& b : ui["buttons"]) drawn.push_back(b["name"].get<std::string>());
        return drawn;
    }
    ProcessRun Headless(const std::string& saveFolder, const std::string& arguments) const {
        return RunProcess("'" + kGame + "' --headless --quiet --save-dir '" + (root / saveFolder).string() + "' " +
                          arguments + " 2>/dev/null");
    }

    std::filesystem::path root;
};

TEST_F(WindowPlay, TheAutopilotInTheWindowPlaysTheMatchesTheHeadlessRunnerPrints) {
    for (const char* role : {"hider", "seeker"}) {
        SCOPED_TRACE(role);
        const std::string arguments = std::string("--matches 2 --seed 4 --step 0.05 --role ") + role;
        const ProcessRun headless = Headless(std::string("headless-") + role, arguments);
        ASSERT_EQ(headless.status, 0);
        ASSERT_EQ(headless.lines.size(), 2u);
        const ProcessRun window = Window(std::string("window-") + role, "--autoplay " + arguments);
        ASSERT_EQ(window.status, 0);
        EXPECT_EQ(window.lines, headless.lines);
    }
}

TEST_F(WindowPlay, AScreenshotOfTheMainMenuIsWrittenAtTheWindowSize) {
    const std::filesystem::path shot = root / "menu.png";
    const ProcessRun run = Window("save", "--frames 3 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(PngSize(shot), (std::pair<uint32_t, uint32_t>{320, 240}));
}

// A person at the window: the privacy notice agreed to and the Hide button clicked with the mouse, then the character moved by the
// keyboard or by dragging on the arena, which is the first touch the hider's countdown waits for.
TEST_F(WindowPlay, TheHideButtonAndTheFirstMoveByKeyboardOrDragStartAHiderMatch) {
    const std::string input = std::string(HIDESEEK_TEST_HELPER_DIR) + "/x11_input";
    if (!std::filesystem::exists(input)) GTEST_SKIP() << "x11_input is not built (no X test library)";
    struct Case {
        const char* name;
        const char* move;
    };
    for (const Case c : {Case{"keyboard", "key:w:1.0"}, Case{"drag", "drag:320:330:0:-80:1.0"}}) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = root / c.name;
        const std::string map = (folder / "ui.json").string();
        std::filesystem::create_directories(folder);
        const std::string script = "'" + kGame + "' --width 640 --height 480 --frames 600 --save-dir '" +
                                   folder.string() + "' --ui-map '" + map + "' & '" + input + "' button:Agree:" +
                                   map + ":60 sleep:0.5 button:Hide:" + map + ":60 sleep:0.5 " + c.move +
                                   "; moved=$?; wait; exit $moved";
        const ProcessRun run = RunProcess("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" xvfb-run -a "
                                          "-s '-screen 0 640x480x24' sh -c \"" + script + "\" >/dev/null 2>&1");
        ASSERT_EQ(run.status, 0);
        std::ifstream logFile(folder / "hideseek.log");
        const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find("StartPreGameplay"), std::string::npos) << "the first move did not start the countdown";
        const auto saved = engine::Prefs::Open(folder);
        EXPECT_EQ(saved->GetInt("Tutorial"), 1) << "the Hide button did not choose the role";
    }
}

// The saved progress as the window tells it: a folder another game holds is refused with a
// message (and nothing is played), a read-only save is played on with a notice on screen.
TEST_F(WindowPlay, TheWindowSaysWhenTheSaveFolderIsInUseOrProgressWillNotBeSaved) {
    const std::filesystem::path folder = root / "save";
    {
        const auto held = engine::Prefs::Open(folder);  // this test process holds the folder
        const std::filesystem::path shot = root / "busy.png";
        const ProcessRun busy = Window("save", "--frames 3 --screenshot '" + shot.string() + "'");
        EXPECT_EQ(busy.status, 7);
        EXPECT_EQ(PngSize(shot), (std::pair<uint32_t, uint32_t>{320, 240})) << "the message was not drawn";
    }
    ASSERT_EQ(Headless("save", "--matches 1 --seed 4").status, 0);
    engine::prefs_test::ReadOnlyGuard guard({folder / "prefs.sqlite", folder});
    if (!guard.ok()) GTEST_SKIP() << "cannot make the save read-only here";
    const std::filesystem::path map = root / "ui.json";
    const ProcessRun readOnly = Window("save", "--frames 3 --ui-map '" + map.string() + "'");
    EXPECT_EQ(readOnly.status, 0);
    std::ifstream in(map);
    const auto ui = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(ui.is_object()) << "no UI map";
    ASSERT_TRUE(ui.contains("notice")) << ui.dump();
    EXPECT_NE(ui["notice"].get<std::string>().find("will not be saved"), std::string::npos) << ui.dump();
}

// Whether the last start that logged its shader programs loaded every one of them from a kept binary.
bool AllShadersLoaded(const std::filesystem::path& folder, std::string& line) {
    std::ifstream in(folder / "hideseek.log");
    std::string each;
    line.clear();
    while (std::getline(in, each))
        if (each.find("Shader programs: ") != std::string::npos) line = each;
    int loaded = -1, all = -2;
    const size_t at = line.find("Shader programs: ");
    return at != std::string::npos && std::sscanf(line.c_str() + at, "Shader programs: %d of %d", &loaded, &all) == 2 &&
           loaded == all;
}

// The window keeps its compiled shaders in the save folder: a later start loads them, and a kept
// file that is damaged, cut short, empty or refused by the driver is compiled again and written over.
TEST_F(WindowPlay, DamagedKeptShadersAreCompiledAgainAndKeptAfresh) {
    const std::filesystem::path folder = root / "save";
    const std::string shot = (root / "shot.png").string();
    ASSERT_EQ(Window("save", "--frames 2").status, 0);
    std::vector<std::filesystem::path> kept;
    if (std::filesystem::exists(folder / "shaders"))
        for (const auto& entry : std::filesystem::directory_iterator(folder / "shaders")) kept.push_back(entry.path());
    if (kept.empty()) GTEST_SKIP() << "this OpenGL driver gives no program binaries";
    std::string line;
    ASSERT_EQ(Window("save", "--frames 2").status, 0);
    EXPECT_TRUE(AllShadersLoaded(folder, line)) << line;

    // One damage per file, in turn: a byte flipped, cut in half, emptied, the driver's bytes altered
    // under a checksum that matches (only the driver can tell).
    const auto damage = [](const std::filesystem::path& file, size_t kind) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        ASSERT_GT(bytes.size(), 64u);
        if (kind == 0) bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
        if (kind == 1) bytes.resize(bytes.size() / 2);
        if (kind == 2) bytes.clear();
        if (kind == 3) {
            for (size_t i = bytes.size() - 40; i < bytes.size() - 8; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0xff);
            uint64_t h = 14695981039346656037ull;
            for (size_t i = 0; i + 8 < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
            std::memcpy(bytes.data() + bytes.size() - 8, &h, sizeof h);
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    };
    for (size_t i = 0; i < kept.size(); ++i) damage(kept[i], i % 4);
    const ProcessRun damaged = Window("save", "--frames 2 --screenshot '" + shot + "'");
    ASSERT_EQ(damaged.status, 0);
    EXPECT_EQ(PngSize(shot), (std::pair<uint32_t, uint32_t>{320, 240}));
    EXPECT_FALSE(AllShadersLoaded(folder, line)) << "a damaged file was loaded: " << line;
    ASSERT_EQ(Window("save", "--frames 2").status, 0);
    EXPECT_TRUE(AllShadersLoaded(folder, line)) << "the damaged files were not written over: " << line;
}

// An RGB image read from a PNG; empty when it cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Picture ReadPng(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return {};
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    stbi_image_free(data);
    return p;
}

double Luminance(const std::array<int, 3>& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

// A hiding moment as the player sees it: the arena floor is drawn lit (not dark, not blank) and the
// player's ring shows on screen; --stats prints the frame-time split when the window closes.
TEST_F(WindowPlay, AHidingFrameShowsALitFloorAndThePlayersRing) {
    const std::filesystem::path shot = root / "hiding.png";
    const std::filesystem::path info = root / "hiding.json";
    {
        // A player who has answered the privacy notice, so no dialog stands over the arena.
        const auto saved = engine::Prefs::Open(root / "save");
        saved->SetInt("consentValue", 1);
        saved->Commit();
    }
    const ProcessRun run = RunProcess(
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" xvfb-run -a -s '-screen 0 640x480x24' '" +
        kGame + "' --hidden --width 640 --height 360 --msaa 0 --save-dir '" + (root / "save").string() +
        "' --autoplay --role hider --seed 3 --step 0.05 --frames 240 --stats --screenshot '" + shot.string() +
        "' --shot-info '" + info.string() + "' 2>/dev/null");
    ASSERT_EQ(run.status, 0);
    bool stats = false;
    for (const std::string& line : run.lines) stats = stats || line.find("scene drawing") != std::string::npos;
    EXPECT_TRUE(stats) << "no frame-time split printed";

    const Picture picture = ReadPng(shot);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 360);
    std::ifstream in(info);
    const nlohmann::json probe = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(probe.is_discarded());

    const auto& floor = probe["floor"];
    const std::array<int, 3> theme{floor["color"][0].get<int>(), floor["color"][1].get<int>(), floor["color"][2].get<int>()};
    ASSERT_GE(floor["points"].size(), 20u) << "too little of the floor on screen";
    double sum = 0.0;
    for (const auto& p : floor["points"]) sum += Luminance(picture.At(p[0].get<int>(), p[1].get<int>()));
    const double mean = sum / static_cast<double>(floor["points"].size());
    EXPECT_GE(mean, 0.6 * Luminance(theme)) << "the floor is drawn too dark: mean " << mean << " for a theme of "
                                            << Luminance(theme);

    const auto& marker = probe["playerMarker"];
    ASSERT_TRUE(marker["onScreen"].get<bool>()) << "the player's ring is off screen";
    int yellow = 0;
    for (const auto& p : marker["points"]) {
        const std::array<int, 3> c = picture.At(p[0].get<int>(), p[1].get<int>());
        if (c[0] > 170 && c[1] > 130 && c[2] < c[0] * 3 / 4) ++yellow;
    }
    // Solid: most of its near half shows in its own colour, not a trace of it through a wall.
    ASSERT_GE(marker["points"].size(), 8u) << "the player's ring is mostly off screen";
    EXPECT_GE(yellow * 4, static_cast<int>(marker["points"].size()) * 3)
        << "the player's ring shows at only " << yellow << " of " << marker["points"].size() << " points";
}

// A menu script runs in the window before the first frame: each screen it reaches once the splash
// has lifted is drawn with its buttons, which the UI map lists by object name.
TEST_F(WindowPlay, EveryScreenAScriptReachesIsDrawnWithItsButtons) {
    struct Case {
        const char* script;
        const char* panel;
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases{
        {"press Back\n", "Home", {"Start", "HomeShop", "Privacy"}},
        {"expect-panel MainMenu\n", "MainMenu", {"Hide", "Seek", "Shop", "KeyChest", "Leaderboard", "Settings", "Back"}},
        {"press Shop\n", "InApp", {"CoinsTab", "TicketsTab", "SpecialTab", "Cash100", "Cash600", "CloseShop"}},
        {"press Shop\npress Special offers\n", "InApp", {"NoAdsBuy", "UnlockAllCharacters", "AllInOne"}},
        {"press Key chest\n", "KeyRewardPanel", {"Chest0", "RewardedKeys", "Close"}},
        {"press Leaderboard\nwait 2\n", "LeaderBoard", {"CloseLeaderboard"}},
        {"press Hide\ntouch\nwait 2\npress Pause\n", "Gameplay", {"Resume", "PauseRestart", "PauseHome", "Sound"}},
        {"press Hide\ntouch\nwait 100\nexpect-panel Complete\n", "Complete", {"Next", "PlayAgain"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto ui = ScriptedScreen("screen" + std::to_string(n++), std::string("press Agree\nwait 1.5\n") + c.script,
                                       "--level 1 --seed 4 --frames 3");
        ASSERT_TRUE(ui.is_object()) << "no UI map";
        EXPECT_EQ(ui["panel"], c.panel) << ui.dump();
        const std::vector<std::string> drawn = DrawnButtons(ui);
        for (const std::string& name : c.buttons)
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << name << " not drawn: " << ui.dump();
    }
}

// The main menu at a wide and a tall window size: every button lies whole in the window and none
// covers another; on the tall one the side buttons stand in the lower half, on the role row, not
// in a block at the top that leaves the lower third empty.
TEST_F(WindowPlay, TheMainMenuFitsWideAndTallWindowsWithTheSideButtonsLowOnATallOne) {
    struct Case {
        int width, height;
        bool sideButtonsLow;
    };
    for (const Case& c : {Case{1280, 720, false}, Case{720, 1280, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto ui = ScriptedScreen("menu" + std::to_string(c.width), "press Agree\nwait 1.5\nexpect-panel MainMenu\n",
                                       "--msaa 0 --frames 20", c.width, c.height);
        ASSERT_TRUE(ui.is_object()) << "no UI map";
        struct Box {
            std::string name;
            double x, y, w, h;
        };
        std::vector<Box> boxes;
        // The map gives screen positions; the window may stand anywhere on the virtual screen.
        double left = 1e9, top = 1e9;
        for (const auto& b : ui["buttons"]) {
            boxes.push_back({b["name"], b["x"], b["y"], b["width"], b["height"]});
            left = std::min(left, boxes.back().x);
            top = std::min(top, boxes.back().y);
        }
        const auto find = [&](const std::string& name) -> const Box* {
            for (const Box& b : boxes)
                if (b.name == name) return &b;
            return nullptr;
        };
        const Box* hide = find("Hide");
        const Box* back = find("Back");
        const Box* settings = find("Settings");
        ASSERT_TRUE(hide && back && settings) << ui.dump();
        // The map holds screen positions: the buttons span no more than the window, whatever its place.
        for (const Box& b : boxes) {
            EXPECT_LE(b.x + b.w - left, c.width) << b.name << " leaves the window";
            EXPECT_LE(b.y + b.h - top, c.height) << b.name << " leaves the window";
            for (const Box& o : boxes) {
                if (&o == &b) continue;
                EXPECT_FALSE(b.x < o.x + o.w - 1 && o.x < b.x + b.w - 1 && b.y < o.y + o.h - 1 && o.y < b.y + b.h - 1)
                    << b.name << " covers " << o.name;
            }
        }
        // The last button of each side column against the role row's top edge.
        for (const Box* side : {back, settings}) {
            const double gap = hide->y - (side->y + side->h);
            EXPECT_GE(gap, 0.0) << side->name << " is not above the role row";
            EXPECT_EQ(gap < 0.14 * c.height, c.sideButtonsLow) << side->name << " stands " << gap << " px above it";
        }
    }
}

// A new player's first seconds come one at a time: the splash alone (no button under it can be
// tapped), then the privacy question alone over the arena, then the main menu.
TEST_F(WindowPlay, TheSplashThePrivacyQuestionAndTheMenuComeInTurn) {
    struct Case {
        const char* script;
        std::vector<std::string> shown, hidden;
    };
    const std::vector<Case> cases{
        {"", {}, {"Agree", "Hide"}},
        {"wait 1.5\n", {"Agree"}, {"Hide", "Shop"}},
        {"wait 1.5\npress Agree\n", {"Hide", "Shop"}, {"Agree"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto ui = ScriptedScreen("start" + std::to_string(n++), std::string("# the first frames\n") + c.script,
                                       "--frames 3");
        ASSERT_TRUE(ui.is_object()) << "no UI map";
        const std::vector<std::string> drawn = DrawnButtons(ui);
        for (const std::string& name : c.shown)
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << name << " not drawn: " << ui.dump();
        for (const std::string& name : c.hidden)
            EXPECT_EQ(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << name << " drawn: " << ui.dump();
    }
}

TEST_F(WindowPlay, AnAutoplayStepOutsideAFrameIsRefused) {
    const ProcessRun run = Window("save", "--autoplay --step 0.5");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.lines.empty());
}

}  // namespace
