// Whole games on the real scene through the headless runner, as `hideseek --headless` plays them:
// in process for the saved-progress cases, as separate processes where the save file or the
// printed bytes are what is checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "runner/HeadlessRunner.h"
#include "shared/PrefKeys.h"

#include "GameProcess.h"

namespace {

using namespace hideseek;
using runner::HeadlessRunner;
using runner::MatchReport;
using runner::PlayRole;
using runner::RunnerOptions;
using runner::RunResult;

const content::ContentLibrary& Content() {
    static const content::ContentLibrary library =
        content::ContentLibrary::Load(content::ContentLibrary::DefaultRoot(), content::ContentLibrary::Spawns::unchecked);
    return library;
}

bool Has(const MatchReport& report, const std::string& event) {
    return std::find(report.events.begin(), report.events.end(), event) != report.events.end();
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        ASSERT_TRUE(Content().ok());
    }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    RunResult Play(int matches, PlayRole role, std::optional<int> level = std::nullopt) {
        RunnerOptions options;
        options.matches = matches;
        options.role = role;
        options.level = level;
        options.seed = 11;
        return HeadlessRunner::Run(options, Content());
    }
};

// Every finished match reads as a whole: a start, a result and the level's own events.
void ExpectWholeMatch(const MatchReport& report) {
    EXPECT_TRUE(report.outcome == "complete" || report.outcome == "fail") << report.ToJson();
    EXPECT_GT(report.seconds, 0.0) << report.ToJson();
    EXPECT_FALSE(report.events.empty());
    // The level's result event matches the outcome (rewards of a win may be reported after it).
    const std::string result = report.outcome == "complete" ? ":Completed" : ":Failed";
    EXPECT_TRUE(std::any_of(report.events.begin(), report.events.end(),
                            [&](const std::string& e) { return e.starts_with("Gameplay:") && e.ends_with(result); }))
        << report.ToJson();
}

TEST_F(HeadlessRun, FreshSavePlaysEachRoleAndAdvancesOnlyOnAWin) {
    struct Case {
        PlayRole role;
        const char* mode;
    };
    for (const Case c : {Case{PlayRole::hider, "hider"}, Case{PlayRole::seeker, "seeker"}}) {
        SCOPED_TRACE(c.mode);
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        const RunResult run = Play(3, c.role);
        ASSERT_EQ(run.status, runner::kRunOk) << run.error;
        ASSERT_EQ(run.matches.size(), 3u);
        EXPECT_EQ(run.matches[0].level, 0);
        EXPECT_EQ(run.matches[0].mode, c.mode);
        EXPECT_TRUE(Has(run.matches[0], std::string("Gameplay:Level0:ModeSelected") + c.mode));
        EXPECT_TRUE(Has(run.matches[0], "Gameplay:Level0:Started"));
        for (size_t i = 0; i < run.matches.size(); ++i) {
            ExpectWholeMatch(run.matches[i]);
            EXPECT_EQ(run.matches[i].match, static_cast<int>(i) + 1);
            // A match's events are its own: the next one does not repeat them.
            if (i > 0) {
                EXPECT_FALSE(Has(run.matches[i], "Tutorial:Step1:Completed"));
            }
        }
        for (size_t i = 1; i < run.matches.size(); ++i) {
            const MatchReport& before = run.matches[i - 1];
            EXPECT_EQ(run.matches[i].level, before.level + (before.outcome == "complete" ? 1 : 0));
        }
    }
}

TEST_F(HeadlessRun, BonusOnIndexSevenIsFollowedByTheNormalLevelSeven) {
    const RunResult run = Play(2, PlayRole::hider, 7);
    ASSERT_EQ(run.status, runner::kRunOk) << run.error;
    ASSERT_EQ(run.matches.size(), 2u);
    EXPECT_EQ(run.matches[0].mode, "bonus");
    EXPECT_EQ(run.matches[0].level, 7);
    EXPECT_TRUE(Has(run.matches[0], "Gameplay:BonusLevel7:Started"));
    EXPECT_EQ(run.matches[1].level, 7);
    EXPECT_EQ(run.matches[1].mode, "hider");
    EXPECT_TRUE(Has(run.matches[1], "Gameplay:Level7:Started"));
    for (const auto& m : run.matches) ExpectWholeMatch(m);
    // No seeker plays the bonus level: the computer hiders stopped at its end are not catches.
    EXPECT_EQ(run.matches[0].caught, 0) << run.matches[0].ToJson();
}

TEST_F(HeadlessRun, TheResultPressIsInItsMatchsLineAndCatchesAreTheSeekersOwn) {
    const RunResult run = Play(6, PlayRole::seeker);
    ASSERT_EQ(run.status, runner::kRunOk) << run.error;
    int won = 0, caught = 0;
    for (const MatchReport& m : run.matches) {
        SCOPED_TRACE(m.ToJson());
        EXPECT_EQ(m.caught, m.caughtByCone + m.caughtByRadar);
        caught += m.caught;
        const std::string next = "Gameplay:Level" + std::to_string(m.level) + ":NextBtnClick";
        const auto count = std::count(m.events.begin(), m.events.end(), next);
        if (m.outcome == "complete") {
            ++won;
            EXPECT_EQ(count, 1) << "the next-level press belongs to the match it ends";
            const auto completed =
                std::find(m.events.begin(), m.events.end(),
                          std::string(m.boss ? "Gameplay:BossLevel" : "Gameplay:Level") + std::to_string(m.level) +
                              ":Completed");
            EXPECT_LT(completed - m.events.begin(), std::find(m.events.begin(), m.events.end(), next) - m.events.begin());
        } else {
            EXPECT_EQ(count, 0);
        }
        // A line holds its own match's menu before its match (an advert the last press started may
        // end before it).
        const auto menu = std::find(m.events.begin(), m.events.end(), "MainMenu:Started");
        const auto mode = std::find_if(m.events.begin(), m.events.end(),
                                       [](const std::string& e) { return e.find(":ModeSelected") != std::string::npos; });
        EXPECT_LT(menu - m.events.begin(), mode - m.events.begin()) << "a line holds its own match's menu";
        EXPECT_EQ(std::count(m.events.begin(), m.events.end(), "MainMenu:Started"), 1) << "and no other";
    }
    EXPECT_GT(won, 0);
    EXPECT_GT(caught, 0) << "the seeker catches in these matches";
}

TEST_F(HeadlessRun, BossOfferOnIndexFiveIsTakenAndPlayedAsHider) {
    const RunResult run = Play(1, PlayRole::seeker, 5);
    ASSERT_EQ(run.status, runner::kRunOk) << run.error;
    ASSERT_EQ(run.matches.size(), 1u);
    const MatchReport& m = run.matches[0];
    EXPECT_TRUE(m.boss);
    EXPECT_EQ(m.mode, "hider");
    EXPECT_EQ(m.level, 5);
    EXPECT_TRUE(Has(m, "Gameplay:BossLevel5:Started"));
    EXPECT_TRUE(Has(m, "Gameplay:Level5:ModeSelectedboss"));
    ExpectWholeMatch(m);
}

TEST_F(HeadlessRun, SavedIndicesOutOfRangePlayOn) {
    struct Case {
        const char* key;
        int value;
    };
    const Case cases[] = {{"CurrentLevel", -5},   {"CurrentLevel", 1000000000}, {"CurrentCharacter", 999},
                          {"CurrentThrowable", 42}, {"CurrentPet", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.value));
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        engine::PlayerPrefs::SetInt(c.key, c.value);
        const RunResult run = Play(2, PlayRole::hider);
        ASSERT_EQ(run.status, runner::kRunOk) << run.error;
        ASSERT_EQ(run.matches.size(), 2u);
        for (const auto& m : run.matches) ExpectWholeMatch(m);
    }
}

TEST_F(HeadlessRun, AMatchPastItsGameTimeBoundStopsTheRunWithItsReason) {
    struct Case {
        float limit;  // game seconds
        int status;
        const char* reason;
    };
    // The seeker's start takes the menu and a 3 s countdown; a match then lasts well over 8 s.
    for (const Case c : {Case{1.0f, runner::kRunNoStart, "did not start"}, Case{8.0f, runner::kRunNoEnd, "did not end"}}) {
        SCOPED_TRACE(c.limit);
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        RunnerOptions options;
        options.role = PlayRole::seeker;
        options.matchLimit = c.limit;
        const RunResult run = HeadlessRunner::Run(options, Content());
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.error.find(c.reason), std::string::npos) << run.error;
        EXPECT_TRUE(run.matches.empty());
    }
}

// ---- separate processes on a save folder

using e2e::kGame;
using e2e::ProcessRun;

ProcessRun RunGame(const std::filesystem::path& saveDir, const std::string& arguments) {
    return e2e::RunProcess("'" + kGame + "' --headless --quiet --save-dir '" + saveDir.string() + "' " + arguments +
                           " 2>/dev/null");
}

class HeadlessProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kGame)) << kGame << " is not built";
        root = std::filesystem::temp_directory_path() /
               ("hideseek_e2e_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
};

TEST_F(HeadlessProcess, ProgressIsKeptAcrossTwoProcessesOnOneSaveFolder) {
    const ProcessRun first = RunGame(root, "--matches 2 --seed 5 --role seeker");
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(first.lines.size(), 2u);
    const auto last = nlohmann::json::parse(first.lines.back());
    const int expected = last["level"].get<int>() + (last["outcome"] == "complete" ? 1 : 0);

    const ProcessRun second = RunGame(root, "--matches 1 --seed 5 --role seeker");
    ASSERT_EQ(second.status, 0);
    ASSERT_EQ(second.lines.size(), 1u);
    const auto resumed = nlohmann::json::parse(second.lines[0]);
    EXPECT_EQ(resumed["level"].get<int>(), expected);
    // Seed 5 wins at least once, so a lost save would read as level 0 again.
    EXPECT_GT(expected, 0);
    // The tutorial step belongs to a fresh save only.
    const auto events = resumed["events"].get<std::vector<std::string>>();
    EXPECT_EQ(std::find(events.begin(), events.end(), "Tutorial:Step1:Completed"), events.end());
}

TEST_F(HeadlessProcess, ASaveFileThatIsNotADatabaseStillPlays) {
    {
        std::ofstream junk(root / "prefs.sqlite", std::ios::binary);
        junk << "this is not a database, only text where the saved progress should be\n";
    }
    const ProcessRun run = RunGame(root, "--matches 1 --seed 2");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const auto line = nlohmann::json::parse(run.lines[0]);
    EXPECT_EQ(line["match"], 1);
    EXPECT_EQ(line["level"], 0);
}

TEST_F(HeadlessProcess, TheSameSeedPrintsTheSameLinesAndAnotherOptionDoesNot) {
    const ProcessRun a = RunGame(root / "a", "--matches 3 --seed 9 --role arrow");
    const ProcessRun b = RunGame(root / "b", "--matches 3 --seed 9 --role arrow");
    const ProcessRun c = RunGame(root / "c", "--matches 3 --seed 9 --role seeker");
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(a.lines.size(), 3u);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_NE(a.lines, c.lines);
}

// After these seeds' first win the interstitial was not ready, so the next-level press brought the
// menu up in its own frame; that menu is still the second match's.
TEST_F(HeadlessProcess, EachLineHoldsItsOwnMenuWhenTheNextMenuComesUpInThePressFrame) {
    for (const char* seed : {"10", "17", "27"}) {
        SCOPED_TRACE(seed);
        const ProcessRun run = RunGame(root / seed, std::string("--matches 2 --role seeker --seed ") + seed);
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.lines.size(), 2u);
        for (const std::string& line : run.lines) {
            const auto events = nlohmann::json::parse(line)["events"].get<std::vector<std::string>>();
            const auto mode = std::find_if(events.begin(), events.end(),
                                           [](const std::string& e) { return e.find(":ModeSelected") != std::string::npos; });
            EXPECT_EQ(std::count(events.begin(), events.end(), "MainMenu:Started"), 1) << line;
            EXPECT_LT(std::find(events.begin(), events.end(), "MainMenu:Started"), mode) << line;
        }
    }
}

TEST_F(HeadlessProcess, BadOptionsExitNonZeroWithoutMatchLines) {
    // Steps below 0.0001 s once hung the run (its watchdog stopped counting); out-of-range seeds, a
    // negative level and an unknown log level were taken silently.
    for (const char* arguments : {"--step 0", "--step 1", "--step 0.00005", "--step nan", "--role runner",
                                  "--matches -1", "--seed -1", "--seed 18446744073709551616", "--seed 12abc",
                                  "--level -1", "--log-level loud", "--content /nonexistent/folder"}) {
        SCOPED_TRACE(arguments);
        const ProcessRun run = RunGame(root, arguments);
        EXPECT_EQ(run.status, runner::kRunBadOptions);
        EXPECT_TRUE(run.lines.empty());
    }
    for (const char* arguments : {"--matches 0", "--matches 0 --step 0.0001", "--matches 0 --seed 18446744073709551615",
                                  "--matches 0 --log-level off", "--matches 0 --level 0"}) {
        SCOPED_TRACE(arguments);
        const ProcessRun none = RunGame(root, arguments);
        EXPECT_EQ(none.status, 0);
        EXPECT_TRUE(none.lines.empty());
    }
}

// A level change once placed the new level's characters on the previous level's navmesh, which
// they stood off (and dropped their destinations) until the delayed rebuild.
TEST_F(HeadlessRun, NoCharacterWaitsOffTheMeshAcrossLevelChanges) {
    auto warnings = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
    warnings->set_level(spdlog::level::warn);
    spdlog::default_logger()->sinks().push_back(warnings);
    for (const PlayRole role : {PlayRole::seeker, PlayRole::hider}) {
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        RunnerOptions options;
        options.matches = 4;
        options.role = role;
        options.seed = 4;
        const RunResult run = HeadlessRunner::Run(options, Content());
        EXPECT_EQ(run.status, runner::kRunOk) << run.error;
        ASSERT_EQ(run.matches.size(), 4u);
        // The seeker wins its way through more than one level, so the level changed at least once;
        // the hider may lose every match to a seeker that hunts well, and then replays its level.
        if (role == PlayRole::seeker) {
            EXPECT_NE(run.matches.front().level, run.matches.back().level);
        }
    }
    std::erase(spdlog::default_logger()->sinks(), warnings);
    for (const std::string& line : warnings->last_formatted())
        EXPECT_EQ(line.find("off the mesh"), std::string::npos) << line;
}

TEST_F(HeadlessRun, AStepTooSmallForTheWatchdogIsRefused) {
    RunnerOptions options;
    options.step = 5e-5f;
    const RunResult run = HeadlessRunner::Run(options, Content());
    EXPECT_EQ(run.status, runner::kRunBadOptions);
    EXPECT_TRUE(run.matches.empty());
}

// Standard output holds the match lines and nothing else: diagnostics written before the log was
// set up once landed there. A report that cannot be written fails the run.
TEST_F(HeadlessProcess, StandardOutputCarriesOnlyMatchLinesAndAFailedWriteFails) {
    const std::string game = "'" + kGame + "' --headless --quiet --matches 1 --seed 2 ";
    const std::filesystem::path err = root / "stderr.txt";
    auto readErr = [&] {
        std::ifstream in(err);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    // A save folder that cannot be made: its diagnostics go to standard error.
    const ProcessRun unsaved = e2e::RunProcess(game + "--save-dir /dev/null/save 2>'" + err.string() + "'");
    for (const std::string& line : unsaved.lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    EXPECT_NE(readErr().find("cannot create the save folder /dev/null/save"), std::string::npos) << readErr();

    // A full or a closed standard output.
    for (const char* output : {">/dev/full", ">&-"}) {
        SCOPED_TRACE(output);
        const ProcessRun run = e2e::RunProcess(game + "--save-dir '" + root.string() + "' " + output + " 2>'" +
                                               err.string() + "'; echo $?");
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_EQ(run.lines[0], std::to_string(runner::kRunNoOutput));
        EXPECT_NE(readErr().find("could not be written"), std::string::npos) << readErr();
    }
}

// --content plays another folder; a broken one is refused with each fault printed once.
TEST_F(HeadlessProcess, AnotherContentFolderIsPlayedOrRefusedWithEachFaultOnce) {
    const std::filesystem::path content = root / "content";
    std::filesystem::copy(content::ContentLibrary::DefaultRoot(), content, std::filesystem::copy_options::recursive);
    const ProcessRun good = RunGame(root / "save", "--matches 1 --content '" + content.string() + "'");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.lines.size(), 1u);

    std::ofstream(content / "pets.json", std::ios::trunc) << "{\"pets\": " << std::string(100, '[');
    const std::filesystem::path err = root / "stderr.txt";
    const ProcessRun bad = e2e::RunProcess("'" + kGame + "' --headless --quiet --save-dir '" + (root / "save").string() +
                                           "' --content '" + content.string() + "' 2>'" + err.string() + "'");
    EXPECT_EQ(bad.status, runner::kRunNoContent);
    EXPECT_TRUE(bad.lines.empty());
    std::ifstream in(err);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string fault = (content / "pets.json").generic_string() + ": byte 72: expected arrays and objects nested at most 64 deep";
    const std::size_t first = text.find(fault);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find(fault, first + 1), std::string::npos) << text;
}

}  // namespace
