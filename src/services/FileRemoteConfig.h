#pragma once
// Remote configuration read from a JSON file of the save folder (remote_config.json): one object
// of key -> value, each value a string or an integer, e.g. {"canShowAutoIAd": "45", "hideBanner": 0}.
// A missing file means no remote values. A file that cannot be read as such an object is one
// warning and no values, so every setting keeps its default.
#include <filesystem>
#include <map>
#include <string>

#include "services/RemoteConfigSource.h"

namespace hideseek {

class FileRemoteConfig : public RemoteConfigSource {
public:
    // Reads the file now; an empty path reads nothing.
    explicit FileRemoteConfig(const std::filesystem::path& file);
    // Values given directly (tests, tools).
    explicit FileRemoteConfig(std::map<std::string, std::string, std::less<>> values);

    bool Ready() const override { return true; }
    std::optional<std::string> Value(std::string_view key) const override;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace hideseek
