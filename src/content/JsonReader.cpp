#include "content/JsonReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hideseek::content {

std::string FieldError(std::string_view file, std::string_view where, std::string_view expectation) {
    std::string text;
    text.reserve(file.size() + where.size() + expectation.size() + 16);
    text.append(file).append(": ").append(where.empty() ? std::string_view{"(document)"} : where);
    text.append(": expected ").append(expectation);
    return text;
}

namespace {

// Digits at text[pos...]; npos when there are none.
std::size_t DigitsEnd(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end > pos ? end : std::string_view::npos;
}

// nlohmann words a parse error as "[json.exception.parse_error.101] parse error at line 3,
// column 7: syntax error while parsing ..."; keep its position and its reason.
std::string DescribeParseError(const nlohmann::json::parse_error& e, std::string& where) {
    const std::string_view text = e.what();
    const std::size_t line = text.find("line ");
    if (line != std::string_view::npos) {
        const std::size_t lineEnd = DigitsEnd(text, line + 5);
        constexpr std::string_view kColumn = ", column ";
        if (lineEnd != std::string_view::npos && text.substr(lineEnd, kColumn.size()) == kColumn) {
            const std::size_t columnEnd = DigitsEnd(text, lineEnd + kColumn.size());
            if (columnEnd != std::string_view::npos && text.substr(columnEnd, 2) == ": ") {
                where = std::string(text.substr(line, columnEnd - line));
                return std::string(text.substr(columnEnd + 2));
            }
        }
    }
    where = "byte " + std::to_string(e.byte);
    return std::string(text);
}

// What a path that is not a regular file is, for the refusal.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The byte offset where the nesting of arrays and objects first goes deeper than `limit`, or npos.
// Brackets inside strings do not count.
std::size_t TooDeepAt(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

JsonReader::JsonReader(const std::filesystem::path& file) : file_(file.generic_string()) {
    const std::optional<std::string> text = ReadRegularFile(file);
    if (!text) return;
    if (const std::size_t at = TooDeepAt(*text, kMaxDepth); at != std::string_view::npos) {
        errors_.push_back(FieldError(file_, "byte " + std::to_string(at),
                                     "arrays and objects nested at most " + std::to_string(kMaxDepth) + " deep"));
        documentFailed_ = true;
        return;
    }
    try {
        document_ = std::make_unique<nlohmann::json>(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::parse_error& e) {
        std::string where;
        const std::string reason = DescribeParseError(e, where);
        errors_.push_back(FieldError(file_, where, "valid JSON (" + reason + ")"));
        documentFailed_ = true;
    } catch (const std::exception& e) {
        Fail("", std::string("valid JSON (") + e.what() + ")");
    }
}

std::optional<std::string> JsonReader::ReadRegularFile(const std::filesystem::path& file) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer; the
    // kind is then checked on the open descriptor, never on a path that could change in between.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail("", "a readable file (cannot open it)");
        return std::nullopt;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Fail("", std::string("a readable file (") + std::strerror(errno) + ")");
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        Fail("", std::string("a regular file (found ") + KindOf(info.st_mode) + ")");
        return std::nullopt;
    }
    const std::string tooLarge = "a file of at most " + std::to_string(kMaxBytes) + " bytes";
    if (info.st_size > static_cast<off_t>(kMaxBytes)) {
        Fail("", tooLarge + " (found " + std::to_string(info.st_size) + ")");
        return std::nullopt;
    }
    // Reads up to one byte past the limit, so a file that grows after the check is still refused.
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == text.size()) {
            if (text.size() > kMaxBytes) break;
            text.resize(std::min(text.size() * 2 + 4096, kMaxBytes + 1));
        }
        const ssize_t got = ::read(fd, text.data() + have, text.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            Fail("", std::string("a readable file (") + std::strerror(errno) + ")");
            return std::nullopt;
        }
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    if (have > kMaxBytes) {
        Fail("", tooLarge);
        return std::nullopt;
    }
    text.resize(have);
    return text;
}

JsonNode JsonReader::document() { return JsonNode(*this, document_.get(), ""); }

JsonNode JsonReader::root() {
    JsonNode node = document();
    if (document_) node.Object("an object at the top of the file");
    return node;
}

void JsonReader::Fail(std::string_view path, std::string_view expectation) {
    if (Suppressed(path)) return;
    errors_.push_back(FieldError(file_, path, expectation));
    if (path.empty()) documentFailed_ = true;
    else failedPaths_.emplace(path);
}

bool JsonReader::Suppressed(std::string_view path) const {
    if (documentFailed_) return true;
    // A failed path hides itself and everything below it ("floor" hides "floor.size").
    for (auto it = failedPaths_.begin(); it != failedPaths_.end(); ++it) {
        const std::string& failed = *it;
        if (path.size() < failed.size() || path.compare(0, failed.size(), failed) != 0) continue;
        if (path.size() == failed.size()) return true;
        const char next = path[failed.size()];
        if (next == '.' || next == '[') return true;
    }
    return false;
}

void JsonReader::MarkRead(const nlohmann::json* object, std::string_view key) {
    auto& keys = readKeys_[object];
    if (keys.find(key) == keys.end()) keys.emplace(key);
}

std::vector<std::string> JsonReader::UnknownFieldWarnings() const {
    std::vector<std::string> out;
    std::string path;
    if (document_) CollectUnknown(*document_, path, out);
    return out;
}

// `path` is one buffer, grown by each key or index on the way down and cut back on the way up.
void JsonReader::CollectUnknown(const nlohmann::json& value, std::string& path, std::vector<std::string>& out) const {
    if (value.is_object()) {
        const auto read = readKeys_.find(&value);
        if (read == readKeys_.end()) return;  // never looked at: its parent was refused or ignored
        for (auto it = value.begin(); it != value.end(); ++it) {
            const size_t mark = path.size();
            if (!path.empty()) path += '.';
            path += it.key();
            if (read->second.find(it.key()) == read->second.end()) {
                if (it.key().empty() || it.key()[0] != '_') out.push_back(file_ + ": " + path + ": unknown field, ignored");
            } else {
                CollectUnknown(it.value(), path, out);
            }
            path.resize(mark);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            const nlohmann::json& item = value[i];
            if (!item.is_object() && !item.is_array()) continue;  // nothing below it to report
            const size_t mark = path.size();
            path += '[';
            path += std::to_string(i);
            path += ']';
            CollectUnknown(item, path, out);
            path.resize(mark);
        }
    }
}

}  // namespace hideseek::content
