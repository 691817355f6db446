/*
 * Reads the JSON file once, in the constructor, and answers Value from the map built there, so
 * later edits to the file have no effect on a running program.
 */
#include "services/FileRemoteConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace hideseek {

FileRemoteConfig::FileRemoteConfig(std::map<std::string, std::string, std::less<>> values)
    : values_(std::move(values)) {}

FileRemoteConfig::FileRemoteConfig(const std::filesystem::path& file) {
    if (file.empty()) return;
    // With an error code, exists reports a failure instead of throwing, and a path that cannot be
    // checked counts as missing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off; bad JSON comes back as a discarded value.
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        spdlog::warn("GT >> remote configuration {} is not a JSON object of key -> value; the defaults are used",
                     file.string());
        return;
    }
    // Filled on the side and moved into values_ only at the end, so one bad entry leaves no values
    // at all.
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [key, value] : root.items()) {
        // Both forms end up as text: "45" and 45 are stored alike, while true or 1.5 rejects the
        // file.
        if (value.is_string()) values[key] = value.get<std::string>();
        else if (value.is_number_integer()) values[key] = std::to_string(value.get<long long>());
        else {
            spdlog::warn("GT >> remote configuration {}: \"{}\" is neither text nor an integer; the defaults are used",
                         file.string(), key);
            return;
        }
    }
    values_ = std::move(values);
}

std::optional<std::string> FileRemoteConfig::Value(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

}  // namespace hideseek
