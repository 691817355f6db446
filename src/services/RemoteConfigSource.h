#pragma once
// The primary analytics service's remote configuration: text values under the configured keys.
#include <optional>
#include <string>
#include <string_view>

namespace hideseek {

class RemoteConfigSource {
public:
    virtual ~RemoteConfigSource() = default;
    // True once the values have arrived (or are known to be absent); before that Value answers nothing.
    virtual bool Ready() const = 0;
    // The value under `key` as text; nothing when the service holds no value for it.
    virtual std::optional<std::string> Value(std::string_view key) const = 0;
};

}  // namespace hideseek
