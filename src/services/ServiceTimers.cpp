/*
 * Holds delayed calls in an unsorted vector and runs the due ones from Tick. It reads no clock
 * itself, so After and Tick must be given times of the same clock.
 */
#include "services/ServiceTimers.h"

#include <algorithm>

namespace hideseek {

ServiceTimers::Id ServiceTimers::After(double now, double seconds, std::function<void()> fn) {
    const Id id = nextId_++;
    timers_.push_back({id, now + std::max(0.0, seconds), std::move(fn)});
    return id;
}

void ServiceTimers::Cancel(Id id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

void ServiceTimers::Tick(double now) {
    // Due timers leave timers_ before any of them runs, so a call may add or cancel timers freely.
    // Cancel no longer reaches one already taken out.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    // A stable sort keeps timers with equal due times in the order they were added.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (Timer& t : due)
        if (t.fn) t.fn();
}

void ServiceTimers::Clear() { timers_.clear(); }

}  // namespace hideseek
