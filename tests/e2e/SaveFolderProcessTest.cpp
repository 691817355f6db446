// The saved progress as separate game processes live it: two games on one save folder, a disk too
// full to write, a read-only save, and kill -9 at random moments of a long run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameChild.h"
#include "GameProcess.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsTestUtil.h"

namespace {

using hideseek::e2e::GameChild;
using hideseek::e2e::kGame;
using hideseek::e2e::ProcessRun;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SaveFolderProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGame)) << kGame << " is not built";
        root = fs::temp_directory_path() /
               ("hideseek_save_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(save());
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path save() const { return root / "save"; }
    GameChild::Options Headless(const std::string& matches, const std::string& seed, const std::string& role) const {
        return {{"--headless", "--quiet", "--save-dir", save().string(), "--matches", matches, "--seed", seed, "--role",
                 role},
                root / "stderr.txt",
                std::nullopt};
    }
    // Standard output and standard error together, in order.
    ProcessRun RunBoth(const std::string& arguments) const {
        return hideseek::e2e::RunProcess("'" + kGame + "' --headless --quiet --save-dir '" + save().string() + "' " +
                                         arguments + " 2>&1");
    }

    fs::path root;
};

// The saved level index after a match line: a won normal level moves it on.
int LevelAfter(const std::string& line) {
    const auto j = nlohmann::json::parse(line);
    const bool moves = j["outcome"] == "complete" && j["mode"] != "bonus" && !j["boss"].get<bool>();
    return j["level"].get<int>() + (moves ? 1 : 0);
}

TEST_F(SaveFolderProcess, ASecondGameOnAFolderInUseRefusesWithOneLineAndTheFirstPlaysOn) {
    GameChild first(Headless("100000", "5", "seeker"));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.ReadFor(60s, 1));
    ASSERT_EQ(first.lines().size(), 1u) << "the first game printed no match";

    const ProcessRun second = RunBoth("--matches 2 --seed 5");
    EXPECT_EQ(second.status, 7);
    ASSERT_EQ(second.lines.size(), 1u) << "one line and no match";
    EXPECT_NE(second.lines[0].find(save().string()), std::string::npos) << second.lines[0];
    EXPECT_NE(second.lines[0].find("in use"), std::string::npos) << second.lines[0];

    ASSERT_TRUE(first.ReadFor(30s, 2));
    EXPECT_TRUE(first.Running()) << "the first game stopped";
    first.Kill();
    const int saved = engine::Prefs::Open(save())->GetInt("CurrentLevel");
    EXPECT_GE(saved, LevelAfter(first.lines()[1])) << "the refused game overwrote the first one's progress";

    GameChild third(Headless("1", "5", "seeker"));  // a killed game leaves no lock behind
    third.Drain();
    EXPECT_EQ(third.Wait(), 0) << third.Stderr();
    ASSERT_EQ(third.lines().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(third.lines()[0])["level"], saved);
}

TEST_F(SaveFolderProcess, ADiskTooFullToWriteIsToldOnStandardErrorAndTheExitStatus) {
    GameChild::Options options = Headless("2", "3", "hider");
    options.fileSizeLimit = 32 * 1024;  // the WAL index fits, the WAL soon does not
    GameChild game(options);
    ASSERT_TRUE(game.started());
    game.Drain();
    EXPECT_EQ(game.Wait(), 8);
    EXPECT_EQ(game.lines().size(), 2u) << "the matches are played and printed all the same";
    const std::string err = game.Stderr();
    EXPECT_NE(err.find("could not be written"), std::string::npos) << err;
    EXPECT_NE(err.find((save() / "prefs.sqlite").string()), std::string::npos) << err;

    // What did reach the file is intact, and with room again the game saves as usual.
    EXPECT_TRUE(engine::prefs_test::FilesStartingWith(save(), "prefs.sqlite.corrupt-").empty());
    EXPECT_EQ(engine::Prefs::Open(save())->State(), engine::SaveState::Saving);
    GameChild again(Headless("1", "3", "hider"));
    again.Drain();
    EXPECT_EQ(again.Wait(), 0) << again.Stderr();
    EXPECT_EQ(again.lines().size(), 1u);
}

TEST_F(SaveFolderProcess, AReadOnlySaveIsPlayedOnFromItsLevelWithAWarningAndLeftAsItWas) {
    GameChild first(Headless("2", "5", "seeker"));
    first.Drain();
    ASSERT_EQ(first.Wait(), 0);
    ASSERT_EQ(first.lines().size(), 2u);
    const int level = LevelAfter(first.lines().back());
    ASSERT_GT(level, 0) << "seed 5 wins at least once, so a save that is not read shows as level 0";
    const fs::path file = save() / "prefs.sqlite";
    const std::string before = engine::prefs_test::ReadBytes(file);

    engine::prefs_test::ReadOnlyGuard guard({file, save()});
    if (!guard.ok()) GTEST_SKIP() << "cannot make the save read-only here";
    GameChild game(Headless("1", "5", "seeker"));
    game.Drain();
    EXPECT_EQ(game.Wait(), 0);
    ASSERT_EQ(game.lines().size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(game.lines()[0])["level"], level);
    const std::string err = game.Stderr();
    EXPECT_NE(err.find("read-only"), std::string::npos) << err;
    EXPECT_NE(err.find("will not be saved"), std::string::npos) << err;
    EXPECT_EQ(engine::prefs_test::ReadBytes(file), before);
}

// A long run killed at random moments, again and again on one save folder: each time the save
// opens as it is (no repair, nothing moved aside), passes SQLite's integrity check, holds every
// level the killed game had reported, and the next game resumes exactly there. A kill lands at any
// moment: during the start, or after a random number of matches plus a random part of the next
// one, so the eight games together play a long run through level changes and bonus levels.
TEST_F(SaveFolderProcess, KilledAtRandomMomentsTheSaveOpensIntactWithEveryLevelReached) {
    const char* fixed = std::getenv("HIDESEEK_KILL_SEED");
    const unsigned seed = fixed != nullptr ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10)) : std::random_device{}();
    RecordProperty("kill_seed", std::to_string(seed));
    SCOPED_TRACE("HIDESEEK_KILL_SEED=" + std::to_string(seed) + " replays these kills");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> matchesBefore(0, 5);
    std::uniform_int_distribution<int> delayMs(0, 600);

    int saved = 0, reports = 0;
    for (int round = 0; round < 8; ++round) {
        const int before = matchesBefore(random), delay = delayMs(random);
        SCOPED_TRACE("round " + std::to_string(round) + ": killed " + std::to_string(delay) + " ms after match " +
                     std::to_string(before));
        const std::string roles[] = {"hider", "seeker", "arrow"};
        GameChild game(Headless("100000", std::to_string(round + 1), roles[round % 3]));
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.ReadFor(120s, static_cast<size_t>(before))) << "the game ended early: " << game.Stderr();
        ASSERT_GE(game.lines().size(), static_cast<size_t>(before)) << "the game is stuck: " << game.Stderr();
        game.ReadFor(std::chrono::milliseconds(delay));
        game.Kill();
        game.Drain();  // lines printed before the kill: their matches were saved before they were printed
        ASSERT_TRUE(game.killed()) << "the game ended before the kill: " << game.Stderr();
        reports += static_cast<int>(game.lines().size());
        if (!game.lines().empty()) {
            EXPECT_EQ(nlohmann::json::parse(game.lines().front())["level"], saved) << "did not resume the save";
        }

        if (!std::filesystem::exists(save() / "prefs.sqlite")) {
            // Killed before the game had opened its save: nothing was played, nothing is lost.
            EXPECT_EQ(saved, 0);
            EXPECT_TRUE(game.lines().empty());
            continue;
        }
        {
            engine::prefs_test::SqliteReader reader(save() / "prefs.sqlite");
            const auto check = reader.Query("PRAGMA integrity_check");
            ASSERT_TRUE(check) << reader.error();
            EXPECT_EQ((*check)[0][0], "ok");
        }
        engine::prefs_test::LogCapture log;
        auto prefs = engine::Prefs::Open(save());
        EXPECT_EQ(prefs->State(), engine::SaveState::Saving) << prefs->StateReason();
        EXPECT_TRUE(log.LinesAt("warning").empty() && log.LinesAt("error").empty());
        EXPECT_TRUE(engine::prefs_test::FilesStartingWith(save(), "prefs.sqlite.corrupt-").empty());
        const int now = prefs->GetInt("CurrentLevel");
        for (const std::string& line : game.lines()) EXPECT_GE(now, LevelAfter(line)) << line;
        EXPECT_GE(now, saved) << "progress went back";
        saved = now;
    }
    RecordProperty("match_reports", std::to_string(reports));
    RecordProperty("level_reached", std::to_string(saved));
}

}  // namespace
