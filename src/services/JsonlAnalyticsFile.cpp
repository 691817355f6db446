/*
 * Gathers events as JSON lines in memory and appends them to a size-limited file in batches.
 * Record grows pending_ and touches no file; Flush opens the file when it is first needed, moves
 * it aside if the batch would pass the limit, then writes and empties pending_. size_ follows the
 * file's length between flushes, so the limit is checked without asking the system again. Record
 * and Flush share pending_ without a lock, so they must not run at the same time.
 */
#include "services/JsonlAnalyticsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <spdlog/spdlog.h>

#include "engine/core/Time.h"

namespace hideseek {

namespace fs = std::filesystem;

JsonlAnalyticsFile::JsonlAnalyticsFile(fs::path file, int64_t maxBytes, int keep)
    : file_(std::move(file)), maxBytes_(maxBytes), keep_(keep) {}

JsonlAnalyticsFile::~JsonlAnalyticsFile() {
    Flush();
    if (fd_ >= 0) ::close(fd_);
}

void JsonlAnalyticsFile::Record(std::string_view kind, std::string_view name, const nlohmann::json& fields) {
    nlohmann::json line = nlohmann::json::object();
    line["kind"] = kind;
    line["name"] = name;
    line["gameTime"] = engine::Time::timeAsDouble();
    line["wallTime"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The four keys set above win over a field of the same name, and fields that are not an object
    // add nothing.
    if (fields.is_object())
        for (const auto& [key, value] : fields.items())
            if (!line.contains(key)) line[key] = value;
    // Names and fields may carry any bytes (a store's receipt): invalid UTF-8 is replaced, never thrown.
    pending_ += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    pending_ += '\n';
}

bool JsonlAnalyticsFile::Open() {
    if (fd_ >= 0) return true;
    if (failed_) return false;
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    // DropCutTail reads the file back, hence O_RDWR. O_APPEND puts each write at the current end,
    // also after the tail was cut off.
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        failed_ = true;
        spdlog::warn("GT >> analytics events cannot be written to {}: {}; they are dropped", file_.string(),
                     std::strerror(errno));
        return false;
    }
    struct stat st {};
    size_ = ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    DropCutTail();
    return true;
}

void JsonlAnalyticsFile::DropCutTail() {
    // A run killed inside its write (the kernel stops a write between pages) leaves its last line
    // without its end; cut the file back to the last whole line so the next line starts fresh.
    char buf[4096];
    // Searches backwards in blocks for the last newline. With size_ 10000 and that newline at
    // offset 5000, the first block (5904 to 9999) has none; the second starts at 1808 and finds it
    // at 3192, so keep is 5001. A file with no newline is cut to 0.
    int64_t end = size_;
    int64_t keep = 0;
    while (end > 0) {
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(sizeof buf), end);
        if (::pread(fd_, buf, static_cast<size_t>(n), end - n) != n) return;  // unreadable: leave it be
        const char* nl = static_cast<const char*>(::memrchr(buf, '\n', static_cast<size_t>(n)));
        if (nl) {
            keep = end - n + (nl - buf) + 1;
            break;
        }
        end -= n;
    }
    if (keep == size_) return;
    if (::ftruncate(fd_, keep) != 0) {
        spdlog::warn("GT >> analytics file {} ends in a cut line that could not be dropped: {}", file_.string(),
                     std::strerror(errno));
        return;
    }
    spdlog::info("GT >> analytics file {}: dropped a cut last line ({} bytes) left by a run stopped while writing",
                 file_.string(), size_ - keep);
    size_ = keep;
}

void JsonlAnalyticsFile::Rotate() {
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    auto numbered = [&](int n) { return fs::path(file_.string() + "." + std::to_string(n)); };
    if (keep_ <= 0) {
        fs::remove(file_, ec);
    } else {
        fs::remove(numbered(keep_), ec);
        // Goes from the highest number down so that no rename lands on a file still to be moved:
        // with keep_ 3, ".2" becomes ".3", then ".1" becomes ".2".
        for (int n = keep_ - 1; n >= 1; --n)
            if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
        fs::rename(file_, numbered(1), ec);
    }
    size_ = 0;
}

void JsonlAnalyticsFile::Flush() {
    if (pending_.empty()) return;
    if (!Open()) {
        pending_.clear();
        return;
    }
    // A batch is never split over two files by the limit. An empty file takes even a batch larger
    // than maxBytes_, as rotating would not make more room.
    if (size_ > 0 && size_ + static_cast<int64_t>(pending_.size()) > maxBytes_) {
        Rotate();
        if (!Open()) {
            pending_.clear();
            return;
        }
    }
    const char* data = pending_.data();
    size_t left = pending_.size();
    // write may take part of the data, so the loop goes on from where it stopped; an error other
    // than EINTR drops the rest of the batch.
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            spdlog::warn("GT >> analytics events lost: writing {} failed: {}", file_.string(), std::strerror(errno));
            break;
        }
        data += n;
        left -= static_cast<size_t>(n);
        size_ += n;
    }
    pending_.clear();
}

}  // namespace hideseek
