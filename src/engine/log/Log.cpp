/*
 * Builds the program's default spdlog logger from a stderr sink and an optional rotating file, and
 * turns level names into spdlog levels. Init replaces the default logger, so later plain spdlog
 * calls go to these sinks.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace engine::log {

namespace {
constexpr size_t kFileBytes = 1024 * 1024;
// Besides the live file, so the log takes up to about 3 MiB on disk.
constexpr size_t kRotatedFiles = 2;
}  // namespace

bool Init(const LogOptions& options) {
    const std::string pattern(kPattern);
    auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    // Quiet raises the console to at least warn: info becomes warn, error stays error. The file
    // sink keeps the requested level.
    console->set_level(options.quiet ? std::max(options.level, spdlog::level::warn) : options.level);
    console->set_pattern(pattern);
    std::vector<spdlog::sink_ptr> sinks{console};

    bool ok = true;
    std::string fileProblem;
    if (options.file) {
        try {
            auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(options.file->string(), kFileBytes,
                                                                               kRotatedFiles);
            file->set_level(options.level);
            file->set_pattern(pattern);
            sinks.push_back(std::move(file));
        } catch (const spdlog::spdlog_ex& e) {
            // The failure is only noted here and reported once the new logger is installed, so the
            // message goes through it.
            ok = false;
            fileProblem = e.what();
        }
    }

    auto logger = std::make_shared<spdlog::logger>("", sinks.begin(), sinks.end());
    logger->set_level(options.level);
    // A crash or a kill must not eat the last lines before it.
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(std::move(logger));
    if (!ok) spdlog::error("log file {} cannot be opened ({}); logging to stderr only", options.file->string(), fileProblem);
    return ok;
}

// Matches exact lower-case names; "Info" or an empty name gives nullopt.
std::optional<spdlog::level::level_enum> ParseLevel(std::string_view name) {
    using L = spdlog::level::level_enum;
    static constexpr std::pair<std::string_view, L> kNames[] = {
        {"trace", L::trace}, {"debug", L::debug}, {"info", L::info},         {"warn", L::warn},
        {"warning", L::warn}, {"error", L::err},  {"critical", L::critical}, {"off", L::off},
    };
    for (const auto& [n, level] : kNames)
        if (n == name) return level;
    return std::nullopt;
}

}  // namespace engine::log
