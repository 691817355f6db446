/*
 * Checks the log setup made by log::Init: the level filter, the quiet mode on stderr, the file
 * output, the service line prefix and the parsing of level names. Each LogTest installs a logger
 * through Init, writes through spdlog or ServiceLine, and reads the result back from a string
 * sink, captured stderr or a file. The default logger is global to the process, so the fixture
 * saves it first and restores it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include <spdlog/sinks/ostream_sink.h>

#include "engine/log/Log.h"

using namespace engine;

namespace {

// Puts back whatever logger the rest of the test program uses.
struct LogTest : ::testing::Test {
    void SetUp() override { previous = spdlog::default_logger(); }
    void TearDown() override {
        spdlog::set_default_logger(previous);
        // A test that made no folder is fine too: remove_all on a missing path does nothing.
        std::filesystem::remove_all(dir);
    }
    std::shared_ptr<spdlog::logger> previous;
    // The process id and test name keep tests running in parallel out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("hideseek_log_" + std::to_string(::getpid()) +
                                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// "[HH:MM:SS.mmm] " followed by exactly rest.
bool HasGamePattern(std::string_view line, std::string_view rest) {
    // A 0 in this shape stands for any digit, other characters must match literally, so
    // "[12:34:56.789] " fits.
    constexpr std::string_view shape = "[00:00:00.000] ";
    // Equal length is checked first, which keeps the indexing below in range and rules out
    // trailing text.
    if (line.size() != shape.size() + rest.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (shape[i] == '0' ? !digit : line[i] != shape[i]) return false;
    }
    return line.substr(shape.size()) == rest;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(LogTest, ServiceLineCarriesThePrefixAndTheFormattedText) {
    ASSERT_TRUE(log::Init({.level = spdlog::level::info}));
    std::ostringstream out;
    // Added next to the sinks from Init with a bare message pattern, so the comparison needs no
    // timestamp.
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
    sink->set_pattern("%v");
    spdlog::default_logger()->sinks().push_back(sink);
    log::ServiceLine("Interstitial {} loaded in {} ms", "main", 42);
    EXPECT_EQ(out.str(), "GT >> Interstitial main loaded in 42 ms\n");
}

TEST_F(LogTest, QuietStderrShowsWarningsOnlyWithTheGamePattern) {
    ASSERT_TRUE(log::Init({.level = spdlog::level::debug, .quiet = true}));
    ::testing::internal::CaptureStderr();
    spdlog::info("routine detail");
    spdlog::warn("save folder full");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("routine detail"), std::string::npos) << err;
    EXPECT_TRUE(HasGamePattern(err, "[warning] save folder full\n")) << err;
}

TEST_F(LogTest, FileGetsEveryLineEvenWhenQuiet) {
    std::filesystem::create_directories(dir);
    const auto file = dir / "game.log";
    ::testing::internal::CaptureStderr();
    // Quiet limits stderr to warnings, yet the info line must reach the file. The debug line is
    // stopped by the level.
    ASSERT_TRUE(log::Init({.level = spdlog::level::info, .quiet = true, .file = file}));
    log::ServiceLine("Purchase {} restored", "no_ads");
    spdlog::debug("below the level");
    ::testing::internal::GetCapturedStderr();
    const std::string text = ReadAll(file);
    EXPECT_NE(text.find("[info] GT >> Purchase no_ads restored"), std::string::npos) << text;
    EXPECT_EQ(text.find("below the level"), std::string::npos) << text;
}

TEST_F(LogTest, UnopenableFileKeepsLoggingToStderr) {
    std::filesystem::create_directories(dir);
    const auto blocker = dir / "not_a_folder";
    std::ofstream(blocker) << "x";
    ::testing::internal::CaptureStderr();
    // The parent in this path is a regular file, so opening must fail. Init reports false but
    // still leaves a working stderr logger.
    EXPECT_FALSE(log::Init({.file = blocker / "game.log"}));
    spdlog::warn("still here");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be opened"), std::string::npos) << err;
    EXPECT_NE(err.find("still here"), std::string::npos) << err;
}

struct LevelCase {
    const char* text;
    // GoogleTest finds this by argument lookup and prints the text instead of the raw bytes of the
    // struct.
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
    std::optional<spdlog::level::level_enum> level;
};

class LogParseLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LogParseLevel, AcceptsOnlyKnownNames) { EXPECT_EQ(log::ParseLevel(GetParam().text), GetParam().level); }

// Two spellings share the warn level, and matching is case sensitive: "Debug" yields no level.
INSTANTIATE_TEST_SUITE_P(Log, LogParseLevel,
                         ::testing::Values(LevelCase{"debug", spdlog::level::debug}, LevelCase{"warn", spdlog::level::warn},
                                           LevelCase{"warning", spdlog::level::warn}, LevelCase{"error", spdlog::level::err},
                                           LevelCase{"off", spdlog::level::off}, LevelCase{"Debug", std::nullopt},
                                           LevelCase{"", std::nullopt}, LevelCase{"verbose", std::nullopt}));

}  // namespace
