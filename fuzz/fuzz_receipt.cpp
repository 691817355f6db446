// libFuzzer target: the receipt-validation server's answer as the store reads it, on any bytes.
// The reader never throws or crashes; an answer is read exactly when it is a JSON object whose
// "statusCode" is an integer that fits an int, and then carries that number and no error; a
// refused one carries a reason and status 0, so nothing is granted on it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/ValidationAnswer.h"

namespace {

// What the answer must be, read the slow way: the whole document, then the one field.
bool Readable(std::string_view body, int& status) {
    const nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("statusCode")) return false;
    const nlohmann::json& code = root["statusCode"];
    if (code.is_number_unsigned()) {
        if (code.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    } else if (code.is_number_integer()) {
        const int64_t v = code.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    } else {
        return false;
    }
    status = static_cast<int>(code.get<int64_t>());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const hideseek::ValidationAnswer answer = hideseek::ParseValidationAnswer(data, size);
    if (answer.parsed != answer.error.empty()) __builtin_trap();
    if (!answer.parsed && answer.statusCode != 0) __builtin_trap();
    int status = 0;
    const bool readable = Readable(std::string_view(reinterpret_cast<const char*>(data), size), status);
    if (readable != answer.parsed) __builtin_trap();
    if (readable && status != answer.statusCode) __builtin_trap();
    return 0;
}
