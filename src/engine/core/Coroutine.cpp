/*
 * Links nested sequences to their parents and turns waits into records for the scheduler. Awaiting
 * a Coroutine switches straight into the child, whose end switches back to the parent; both report
 * the new leaf, so the next resume reaches the innermost sequence.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    if (auto parent = h.promise().continuation) {
        CoroutineScheduler::SetLeaf(parent);
        return parent;
    }
    // A root has no parent, so control returns to whoever resumed it, with the frame suspended at
    // its end.
    return std::noop_coroutine();
}

std::coroutine_handle<> Coroutine::await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    CoroutineScheduler::SetLeaf(h_);
    return h_;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
    // The deadline is absolute: 0.5 seconds awaited at time 10.0 gives 10.5.
    CoroutineScheduler::SetWait(h, {CoroutineWait::Kind::Scaled, Time::timeAsDouble() + seconds, {}});
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
    CoroutineScheduler::SetWait(h, {CoroutineWait::Kind::Realtime, Time::realtimeAsDouble() + seconds, {}});
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    CoroutineScheduler::SetWait(h, {CoroutineWait::Kind::NextFrame, 0.0, {}});
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
    CoroutineScheduler::SetWait(h, {CoroutineWait::Kind::Until, 0.0, predicate});
}

}  // namespace engine
