#pragma once
// An analytics backend that keeps every event in memory: for a run with no save folder (tests, an
// in-memory store) and for tests that read what was reported.
#include <string>
#include <vector>

#include "services/AnalyticsService.h"

namespace hideseek {

class MemoryAnalytics : public AnalyticsService {
public:
    struct Event {
        std::string kind, name;
        nlohmann::json fields;
    };

    void Record(std::string_view kind, std::string_view name, const nlohmann::json& fields) override {
        events.push_back({std::string(kind), std::string(name), fields});
    }
    void Flush() override {}

    std::vector<Event> events;
};

}  // namespace hideseek
