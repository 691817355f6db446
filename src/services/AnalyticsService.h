#pragma once
// Where analytics events go: the primary analytics service's design, resource, business, ad and
// error events, and the attribution service's ad-revenue reports. Called on the main thread only.
#include <string_view>

#include <nlohmann/json.hpp>

namespace hideseek {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Records one event of `kind` ("design", "resource", "business", "ad" or "error") with its own
    // fields. Never fails loudly: a write error is logged once and the event is lost.
    virtual void Record(std::string_view kind, std::string_view name, const nlohmann::json& fields) = 0;
    // Called once per frame: every event recorded so far reaches its file.
    virtual void Flush() = 0;
};

}  // namespace hideseek
