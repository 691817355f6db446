// A game killed with -9 in the middle of a match leaves an events file whose lines are whole JSON
// events, but for the last when the kill fell inside a write; the next run drops that cut line and
// appends whole ones.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "e2e/GameProcess.h"

namespace hideseek::e2e {
namespace {

namespace fs = std::filesystem;

// The whole lines of the file; with cutTailAllowed, an unterminated last line is left out unchecked.
int CheckedLines(const fs::path& file, bool cutTailAllowed) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty());
    if (cutTailAllowed && !text.empty() && text.back() != '\n') text.erase(text.rfind('\n') + 1);
    if (!text.empty()) {
        EXPECT_EQ(text.back(), '\n') << "the last line is cut";
    }
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "line " << n << ": " << line;
        if (!j.is_discarded()) {
            EXPECT_TRUE(j.contains("kind") && j.contains("name") && j.contains("gameTime"));
        }
        ++n;
    }
    return n;
}

TEST(AnalyticsKill, AKilledGameLeavesAReadableEventsFile) {
    ASSERT_TRUE(fs::exists(kGame)) << kGame << " is not built";
    const fs::path root = fs::temp_directory_path() / ("hideseek_e2e_kill_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path events = root / "analytics" / "events.jsonl";

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string dir = root.string();
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(kGame.c_str(), kGame.c_str(), "--headless", "--quiet", "--matches", "1000", "--seed", "4",
                "--save-dir", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Into the matches: the file has grown past the start-up events.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code ec;
    while (std::chrono::steady_clock::now() < until && (!fs::exists(events, ec) || fs::file_size(events, ec) < 20000))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
    const int first = CheckedLines(events, true);
    EXPECT_GT(first, 50);

    const ProcessRun again = RunProcess("'" + kGame + "' --headless --quiet --matches 1 --seed 4 --save-dir '" +
                                        root.string() + "' 2>/dev/null");
    EXPECT_EQ(again.status, 0);
    EXPECT_GT(CheckedLines(events, false), first);
    fs::remove_all(root);
}

}  // namespace
}  // namespace hideseek::e2e
