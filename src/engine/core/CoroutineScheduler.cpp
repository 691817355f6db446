/*
 * Owns started sequences and resumes the ones whose wait is over. Start runs a sequence at once up
 * to its first wait; during any run current_ names the entry, so the awaitables can record their
 * leaf and wait in it. Stopping only marks an entry, and Collect later destroys its frame, which
 * lets a sequence stop itself or others in the middle of a pass.
 */
#include "engine/core/CoroutineScheduler.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

CoroutineScheduler::Entry* CoroutineScheduler::current_ = nullptr;


CoroutineScheduler::~CoroutineScheduler() {
    for (auto& e : entries_)
        if (e->root) e->root.destroy();
}

CoroutineHandle CoroutineScheduler::Start(Component& owner, Coroutine routine) {
    if (!routine.valid()) return {};
    // A refused routine has not run any of its body, since it starts suspended; its frame goes
    // with the Coroutine object.
    if (!owner.gameObject().activeInHierarchy()) {
        spdlog::warn("Coroutine couldn't be started because the game object '{}' is inactive",
                     owner.gameObject().name);
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->root = routine.release();
    entry->leaf = entry->root;
    entry->owner = &owner;
    entry->ownerToken = owner.Token();
    // The entry lives on the heap, so this reference holds even if the first run starts more
    // sequences and entries_ reallocates.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    Run(e);
    return {e.id};
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    // Ids start at 1, so an empty handle (0) matches nothing.
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopped = true;
}

void CoroutineScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner) e->stopped = true;
}

void CoroutineScheduler::StopAllEverything() {
    for (auto& e : entries_) e->stopped = true;
}

size_t CoroutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void CoroutineScheduler::SetWait(std::coroutine_handle<> leaf, CoroutineWait wait) {
    if (!current_) {
        spdlog::error("A timed sequence waited outside StartCoroutine; it will never resume");
        return;
    }
    current_->leaf = leaf;
    current_->wait = std::move(wait);
    current_->waitFrame = Time::frameCount();
}

void CoroutineScheduler::SetLeaf(std::coroutine_handle<> leaf) {
    if (current_) current_->leaf = leaf;
}

bool CoroutineScheduler::IsDue(const Entry& e) const {
    // A wait set on frame 100 is due on 101 at the earliest, even one of zero seconds.
    if (Time::frameCount() <= e.waitFrame) return false;
    constexpr double kSlack = 1e-9;  // sums of frame times are not exact
    switch (e.wait.kind) {
        case CoroutineWait::Kind::None:
        case CoroutineWait::Kind::NextFrame: return true;
        case CoroutineWait::Kind::Scaled: return Time::timeAsDouble() + kSlack >= e.wait.until;
        case CoroutineWait::Kind::Realtime: return Time::realtimeAsDouble() + kSlack >= e.wait.until;
        // An empty predicate counts as met, so the sequence does not hang.
        case CoroutineWait::Kind::Until: return !e.wait.predicate || e.wait.predicate();
    }
    return true;
}

void CoroutineScheduler::Run(Entry& e) {
    // Runs nest when a sequence starts another; restoring the outer entry makes its later waits
    // land on itself.
    Entry* saved = current_;
    current_ = &e;
    e.running = true;
    // Cleared so that a sequence which suspends without setting a wait resumes next frame and not
    // by its old deadline.
    e.wait = {};
    e.waitFrame = Time::frameCount();
    e.leaf.resume();
    e.running = false;
    current_ = saved;
    // The root is tested because a finished leaf may be just a nested sequence.
    if (e.root.done()) e.stopped = true;
}

void CoroutineScheduler::ResumeDue() {
    // Entries started while this pass runs are appended and wait for the next frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        // The token decides whether to go on; the stored owner pointer is only compared, never
        // dereferenced.
        if (e.ownerToken.expired()) {
            e.stopped = true;
            continue;
        }
        if (IsDue(e)) Run(e);
    }
    Collect();
}

void CoroutineScheduler::Collect() {
    // A stopped sequence that is still on the call stack (it stopped itself) is freed later.
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; };
    // Entry does not free its frame itself, so this must precede the erase. Destroying the root
    // also destroys the Coroutine objects in its frame, and with them the nested frames they own.
    for (auto& e : entries_)
        if (dead(e) && e->root) {
            e->root.destroy();
            e->root = {};
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

}  // namespace engine
