/*
 * Parses the body and returns at the first check that fails, leaving `parsed` false and the reason
 * in `error`.
 */
#include "services/ValidationAnswer.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace hideseek {

ValidationAnswer ParseValidationAnswer(std::string_view body) {
    ValidationAnswer a;
    // The last argument turns parse exceptions off, so malformed text yields a discarded value
    // instead.
    const nlohmann::json root = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (root.is_discarded()) {
        a.error = "the answer is not JSON";
        return a;
    }
    if (!root.is_object()) {
        a.error = "the answer is not a JSON object";
        return a;
    }
    const auto it = root.find("statusCode");
    if (it == root.end()) {
        a.error = "the answer has no statusCode";
        return a;
    }
    // The library stores non-negative integers as unsigned and also reports them as integers, so
    // this test comes first; 3000000000 is refused here rather than wrapped by the cast.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            a.error = "statusCode is out of range";
            return a;
        }
        a.statusCode = static_cast<int>(v);
    } else if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            a.error = "statusCode is out of range";
            return a;
        }
        a.statusCode = static_cast<int>(v);
    } else {
        // Strings and fractions land here, even 200.0.
        a.error = "statusCode is not an integer";
        return a;
    }
    a.parsed = true;
    return a;
}

}  // namespace hideseek
