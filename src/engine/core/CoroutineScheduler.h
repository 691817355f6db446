#pragma once
#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;

// Owns every running sequence of a scene. Resumes them once per frame, after Update, in the
// order they were started; sequences started during that pass first resume on the next frame.
class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;
    ~CoroutineScheduler();

    CoroutineHandle Start(Component& owner, Coroutine routine);
    void Stop(CoroutineHandle handle);
    void StopAll(const Component& owner);
    void StopAllEverything();
    // Called by the frame loop: resumes every sequence whose wait is over.
    void ResumeDue();
    // Frees the frames of stopped sequences that are not on the call stack.
    void Collect();
    size_t RunningCount() const;

    // Used by the awaitables: the sequence being resumed right now.
    static void SetWait(std::coroutine_handle<> leaf, CoroutineWait wait);
    static void SetLeaf(std::coroutine_handle<> leaf);

private:
    struct Entry {
        uint64_t id = 0;
        Coroutine::Handle root;
        std::coroutine_handle<> leaf;  // innermost sequence: the one to resume
        const Component* owner = nullptr;
        std::weak_ptr<LifeToken> ownerToken;
        CoroutineWait wait;
        int waitFrame = 0;  // frame the wait was set on
        bool stopped = false;
        bool running = false;
    };
    bool IsDue(const Entry& e) const;
    void Run(Entry& e);

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    static Entry* current_;
};

}  // namespace engine
