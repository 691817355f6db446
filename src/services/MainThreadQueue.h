#pragma once
// Hands work from other threads (the receipt-validation request) to the main thread: Post is safe
// from any thread, Drain runs what was posted, in order, on the thread that calls it.
#include <functional>
#include <mutex>
#include <vector>

namespace hideseek {

class MainThreadQueue {
public:
    void Post(std::function<void()> fn);
    // Runs every call posted before this one started; calls posted meanwhile wait for the next Drain.
    void Drain();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace hideseek
