#pragma once
// Delayed calls of the program-wide services. They run on the unscaled clock (an advert that pauses
// the game does not hold back a retry) and fire from Tick, which the services call at the start of
// every frame on the main thread. Timers survive scene rebuilds; Clear drops every pending call.
#include <cstdint>
#include <functional>
#include <vector>

namespace hideseek {

class ServiceTimers {
public:
    using Id = uint64_t;

    // Calls fn once `seconds` after `now` (a Tick at or past that time); returns an id for Cancel.
    Id After(double now, double seconds, std::function<void()> fn);
    void Cancel(Id id);
    // Runs every call that is due at `now`, oldest due time first; calls added meanwhile wait for
    // the next Tick.
    void Tick(double now);
    void Clear();
    size_t Pending() const { return timers_.size(); }

private:
    struct Timer {
        Id id;
        double due;
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    Id nextId_ = 1;
};

}  // namespace hideseek
