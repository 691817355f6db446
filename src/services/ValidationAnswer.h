#pragma once
// Reading the receipt-validation server's answer. The body is outside input: anything that is not a
// JSON object with an integer "statusCode" is refused, never thrown or crashed on. Pure: bytes in,
// result out (the fuzz target's entry point).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hideseek {

struct ValidationAnswer {
    bool parsed = false;  // a JSON object with an integer "statusCode"
    int statusCode = 0;
    std::string error;    // why it was refused
};

ValidationAnswer ParseValidationAnswer(std::string_view body);
inline ValidationAnswer ParseValidationAnswer(const uint8_t* data, size_t size) {
    return ParseValidationAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
}

}  // namespace hideseek
