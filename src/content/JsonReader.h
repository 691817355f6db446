#pragma once
// Reads one content file and collects what is wrong with it. This is the one place that words a
// refusal: "<file>: <field path>: expected <what>", the file named as the caller gave it, e.g.
//   content/levels/level03.json: HiderPositions[2].position: expected [x, y, z]
// A file that is not JSON is refused with nlohmann's line and column instead of a field path.
//
// Fields nobody read are reported as warnings, never as errors, so a newer file still loads in an
// older build; a field whose name starts with "_" is a comment and is never warned about.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/JsonNode.h"
#include "content/Result.h"

namespace hideseek::content {

// "<file>: <where>: expected <expectation>"; an empty `where` names the whole document.
std::string FieldError(std::string_view file, std::string_view where, std::string_view expectation);

class JsonReader {
public:
    // Content files are small: larger files, deeper nesting and anything but a regular file (a
    // folder, a FIFO, a device) are refused before parsing.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 64;

    // Reads and parses the file at once; a file that cannot be read or parsed is recorded and the
    // root is then a missing node (its readers record nothing more).
    explicit JsonReader(const std::filesystem::path& file);
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    const std::string& file() const { return file_; }
    bool parsed() const { return document_ != nullptr; }
    // The document, required to be an object (the shape of every content file but the name lists).
    JsonNode root();
    // The document whatever its type.
    JsonNode document();

    void Fail(std::string_view path, std::string_view expectation);
    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }

    // The value on success, or the errors; warnings about unread fields either way.
    template <class T>
    Result<T> Finish(T value) {
        std::vector<std::string> warnings = UnknownFieldWarnings();
        if (!ok()) return Result<T>::Fail(errors_, std::move(warnings));
        return Result<T>::Ok(std::move(value), std::move(warnings));
    }

private:
    friend class JsonNode;
    // The whole file, or nothing (and the refusal recorded).
    std::optional<std::string> ReadRegularFile(const std::filesystem::path& file);
    void MarkRead(const nlohmann::json* object, std::string_view key);
    bool Suppressed(std::string_view path) const;
    std::vector<std::string> UnknownFieldWarnings() const;
    void CollectUnknown(const nlohmann::json& value, std::string& path, std::vector<std::string>& out) const;

    std::string file_;
    std::unique_ptr<nlohmann::json> document_;
    std::vector<std::string> errors_;
    std::set<std::string> failedPaths_;
    bool documentFailed_ = false;
    // For every object something was read from: the keys that were read.
    std::unordered_map<const nlohmann::json*, std::set<std::string, std::less<>>> readKeys_;
};

}  // namespace hideseek::content
