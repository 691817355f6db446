#pragma once
// An analytics backend that keeps events in memory: for a run with no save folder (tests, an
// in-memory store) and for tests that read what was reported. It keeps the newest `kept` events
// (a long run on an in-memory store would otherwise grow by every event it ever sent) and counts
// them all.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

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
        ++recorded;
        while (events.size() > kept) events.pop_front();
    }
    void Flush() override {}

    size_t kept = 1000;
    std::deque<Event> events;  // the newest, oldest first
    uint64_t recorded = 0;     // every event recorded
};

}  // namespace hideseek
