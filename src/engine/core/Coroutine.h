#pragma once
// Timed sequences as C++20 coroutines:
//
//   Coroutine Blink() {
//       co_await WaitForSeconds{0.5f};        // scaled time; does not advance while timeScale is 0
//       co_await WaitForSecondsRealtime{1};   // unscaled time
//       co_await NextFrame{};
//       co_await OtherSequence();             // runs a nested sequence to its end
//   }
//
// The frame of a started sequence is owned by the scene's CoroutineScheduler, which destroys it
// when the sequence ends, is stopped, or its component's object is deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class CoroutineScheduler;

struct CoroutineWait {
    enum class Kind { None, NextFrame, Scaled, Realtime, Until } kind = Kind::None;
    double until = 0.0;              // Time::time or Time::realtimeSinceStartup to reach
    std::function<bool()> predicate; // Kind::Until
};

class Coroutine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the awaiting parent sequence, if nested
        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a Coroutine runs it as a nested sequence; the parent resumes when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Coroutine(Handle h) : h_(h) {}
    Handle h_;
};

// Identifies a started sequence for StopCoroutine; 0 is "none".
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

// The awaitables only work inside a sequence started through StartCoroutine.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame (checked after Update) on which the predicate is true.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
