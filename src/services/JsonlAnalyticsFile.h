#pragma once
// The analytics backend that runs here: one JSON object per line in a file of the save folder,
// {"kind", "name", "gameTime", "wallTime", ...the event's fields}. Lines are kept in memory during a
// frame and appended with one write at Flush, so a kill loses at most the frame being played. A kill
// inside that write can cut its last line; the next run drops such an unterminated tail before it
// appends, so every line it leaves behind is whole. Past `maxBytes` the file moves aside to
// "<file>.1" (older ones to ".2" ... up to `keep`) and a new one starts.
#include <cstdint>
#include <filesystem>
#include <string>

#include "services/AnalyticsService.h"

namespace hideseek {

class JsonlAnalyticsFile : public AnalyticsService {
public:
    JsonlAnalyticsFile(std::filesystem::path file, int64_t maxBytes, int keep);
    ~JsonlAnalyticsFile() override;
    JsonlAnalyticsFile(const JsonlAnalyticsFile&) = delete;
    JsonlAnalyticsFile& operator=(const JsonlAnalyticsFile&) = delete;

    void Record(std::string_view kind, std::string_view name, const nlohmann::json& fields) override;
    void Flush() override;

    const std::filesystem::path& path() const { return file_; }

private:
    bool Open();
    void Rotate();
    void DropCutTail();

    std::filesystem::path file_;
    int64_t maxBytes_;
    int keep_;
    int fd_ = -1;
    int64_t size_ = 0;
    std::string pending_;
    bool failed_ = false;  // the folder or file could not be opened; logged once
};

}  // namespace hideseek
