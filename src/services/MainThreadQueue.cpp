/*
 * Passes calls between threads through a vector guarded by a mutex.
 */
#include "services/MainThreadQueue.h"

namespace hideseek {

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard lock(mutex_);
        // The calls run after the lock is released, so one may itself Post without deadlock.
        run.swap(pending_);
    }
    for (auto& fn : run)
        if (fn) fn();
}

}  // namespace hideseek
