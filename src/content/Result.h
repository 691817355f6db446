#pragma once
// What a content loader hands back: the data, or the reasons the file was refused. Warnings
// (unknown fields) never refuse a file. Every message already names the file and the field.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hideseek::content {

template <class T>
class Result {
public:
    static Result Ok(T value, std::vector<std::string> warnings = {}) {
        Result r;
        r.value_ = std::move(value);
        r.warnings_ = std::move(warnings);
        return r;
    }
    // An empty error list still refuses: a failure always carries at least one message.
    static Result Fail(std::vector<std::string> errors, std::vector<std::string> warnings = {}) {
        Result r;
        if (errors.empty()) errors.push_back("refused without a reason");
        r.errors_ = std::move(errors);
        r.warnings_ = std::move(warnings);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    const T& operator*() const { return *value_; }

    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    Result() = default;
    std::optional<T> value_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

}  // namespace hideseek::content
