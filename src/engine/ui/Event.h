#pragma once
// A list of callbacks that widgets (and the animator) fire: a click, a new slider value, an edit.
//
// Listeners run in the order they were added. A listener may add or remove listeners, itself
// included, while the event is being invoked:
//   - a listener removed during an invocation is not called from then on, even later in that
//     same invocation (a panel that closes itself stops its siblings from acting on it);
//   - a listener added during an invocation first runs on the next invocation.
// Copying an event (Instantiate copies widgets) gives an empty one: listeners capture the
// objects they were added for, and the copy's owners add their own when they wake.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// 0 never names a listener, so a default-constructed id is safe to remove.
using ListenerId = uint32_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    // Moving keeps the listeners (an event inside a growing container); never while it is invoking.
    Event(Event&& other) noexcept : slots_(std::move(other.slots_)), lastId_(other.lastId_) { other.slots_.clear(); }
    Event& operator=(const Event&) = delete;
    Event& operator=(Event&&) = delete;

    // An empty callback is refused and gets id 0.
    ListenerId AddListener(Callback callback) {
        if (!callback) return 0;
        const ListenerId id = ++lastId_;
        slots_.push_back(Slot{id, std::make_shared<Callback>(std::move(callback))});
        return id;
    }

    // False when no live listener has that id (already removed, or never added here).
    bool RemoveListener(ListenerId id) {
        if (id == 0) return false;
        for (Slot& s : slots_) {
            if (s.id == id && s.callback) {
                s.callback.reset();
                Compact();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (Slot& s : slots_) s.callback.reset();
        Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const Slot& s : slots_) n += s.callback ? 1 : 0;
        return n;
    }

    // Arguments are passed to every listener as lvalues, so one listener cannot move a value
    // out from under the next.
    void Invoke(Args... args) {
        ++depth_;
        // Only the listeners present now; the vector may grow (and move) while they run.
        const size_t count = slots_.size();
        for (size_t i = 0; i < count; ++i) {
            // Shared so the callable outlives its own removal while it is still running.
            std::shared_ptr<Callback> callback = slots_[i].callback;
            if (callback) (*callback)(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Slot {
        ListenerId id;
        std::shared_ptr<Callback> callback;  // null once removed
    };

    // Removed slots stay in place while an invocation walks the list by index.
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(slots_, [](const Slot& s) { return !s.callback; });
    }

    std::vector<Slot> slots_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
