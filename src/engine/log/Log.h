#pragma once
// Logging set-up for the whole process, on spdlog's default logger (so every spdlog::info /
// warn / error in the game goes through it).
//
// Lines look like "[12:34:56.789] [warning] text" on stderr. Quiet keeps stderr to warnings and
// errors (headless runs print their own results on stdout); the optional file gets every line at
// the chosen level either way.
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include <spdlog/spdlog.h>

namespace engine::log {

struct LogOptions {
    spdlog::level::level_enum level = spdlog::level::info;
    bool quiet = false;
    // A log file in the save folder; kept to a few rotated files of 1 MiB.
    std::optional<std::filesystem::path> file;
};

inline constexpr std::string_view kPattern = "[%H:%M:%S.%e] [%l] %v";
inline constexpr std::string_view kServicePrefix = "GT >> ";

// Replaces the default logger. Never throws: a file that cannot be opened is reported on stderr
// and logging goes on without it (the result is then false).
bool Init(const LogOptions& options);

// "trace", "debug", "info", "warn" / "warning", "error", "critical", "off"; nothing for anything else.
std::optional<spdlog::level::level_enum> ParseLevel(std::string_view name);

// A service diagnostic (ads, analytics, store), written as "GT >> " and the formatted text, at info.
template <class... Args>
void ServiceLine(spdlog::format_string_t<Args...> format, Args&&... args) {
    spdlog::info("{}{}", kServicePrefix, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine::log
