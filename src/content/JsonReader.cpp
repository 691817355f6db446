#include "content/JsonReader.h"

#include <fstream>
#include <sstream>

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

}  // namespace

JsonReader::JsonReader(const std::filesystem::path& file) : file_(file.generic_string()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail("", "a readable file (cannot open it)");
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        document_ = std::make_unique<nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        std::string where;
        const std::string reason = DescribeParseError(e, where);
        errors_.push_back(FieldError(file_, where, "valid JSON (" + reason + ")"));
        documentFailed_ = true;
    } catch (const std::exception& e) {
        Fail("", std::string("valid JSON (") + e.what() + ")");
    }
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
    if (document_) CollectUnknown(*document_, "", out);
    return out;
}

void JsonReader::CollectUnknown(const nlohmann::json& value, const std::string& path,
                                std::vector<std::string>& out) const {
    if (value.is_object()) {
        const auto read = readKeys_.find(&value);
        if (read == readKeys_.end()) return;  // never looked at: its parent was refused or ignored
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string childPath = path.empty() ? it.key() : path + "." + it.key();
            if (read->second.find(it.key()) == read->second.end()) {
                if (!it.key().empty() && it.key()[0] == '_') continue;
                out.push_back(file_ + ": " + childPath + ": unknown field, ignored");
                continue;
            }
            CollectUnknown(it.value(), childPath, out);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            CollectUnknown(value[i], path + "[" + std::to_string(i) + "]", out);
    }
}

}  // namespace hideseek::content
