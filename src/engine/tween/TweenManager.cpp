/*
 * Carries tween slots through their life. Create marks a slot Alive and lists it in active_; each
 * frame Advance spends the delay, runs Startup once and passes the new time to Goto, which turns
 * it into a cycle and a 0..1 position for Apply. Killing only marks a slot Dead and queues it, and
 * a later Flush clears its callbacks and frees it. That gap lets callbacks kill or create tweens
 * while loops and slot references are in use, but the state must be checked again after calls that
 * can run user code.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {
// Frame deltas are floats summed in doubles: 60 frames of 1/60 s may land a hair short of 1 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

TweenManager::TweenManager(Scene&) {}

TweenManager::~TweenManager() {
    // Handles read inactive from here on, also from the destructors of captured callbacks.
    life_.reset();
    chunks_.clear();
}

// KillSlot raises the generation, so a handle made at generation 3 stops matching once the slot is
// at 4, even after another tween has reused it.
TweenManager::Slot* TweenManager::Resolve(uint32_t index, uint32_t generation) {
    if (index >= used_) return nullptr;
    Slot& s = At(index);
    return (s.state == State::Alive && s.generation == generation) ? &s : nullptr;
}

uint32_t TweenManager::Create(Kind kind, double duration) {
    uint32_t i;
    if (!free_.empty()) {
        i = free_.back();
        free_.pop_back();
    } else {
        // With one chunk and used_ at 256 the chunk is full, so a second is added. Only the vector
        // of pointers may move, never the slots.
        if (used_ == chunks_.size() * kChunkSize) chunks_.push_back(std::make_unique<Chunk>());
        i = used_++;
    }
    Slot& s = At(i);
    // The generation must survive the reset: starting again from 0 could make an old handle match
    // the new tween.
    const uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.kind = kind;
    s.state = State::Alive;
    s.duration = duration;
    if (kind == Kind::Sequence) s.ease = Ease::Linear;
    active_.push_back(i);
    ++aliveCount_;
    return i;
}

uint32_t TweenManager::CreateShape(Transform& transform, Kind kind, double duration) {
    const uint32_t i = Create(kind, duration);
    Slot& s = At(i);
    s.transform = &transform;
    s.hasTarget = true;
    s.targetObject = &transform.gameObject();
    // The token tells TargetGone that the object was destroyed; targetObject is only compared by
    // address in Kill and IsTweening.
    s.target = transform.gameObject().Token();
    return i;
}

Tween TweenManager::HandleOf(uint32_t index) { return Tween(this, life_, index, At(index).generation); }

TweenManager* TweenManager::ForCurrentScene(const char* caller) {
    Scene* scene = Scene::Current();
    if (!scene) {
        spdlog::error("{}: no current scene to run the tween in; skipped", caller);
        return nullptr;
    }
    return &scene->System<TweenManager>();
}

TweenManager& TweenManager::For(const Transform& transform) {
    return transform.gameObject().scene().System<TweenManager>();
}

void TweenManager::AfterCoroutines(float deltaTime, float unscaledDeltaTime) {
    Flush();
    // Tweens made by the callbacks below land past n and wait for the next frame.
    const size_t n = active_.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = active_[k];
        Slot& s = At(i);
        // A callback earlier in this loop may have killed the slot or put it into a sequence after
        // the Flush above.
        if (s.state != State::Alive || s.nested) continue;
        if (TargetGone(s)) {
            KillSlot(i);
            continue;
        }
        if (s.paused) continue;
        Advance(i, s.unscaled ? unscaledDeltaTime : deltaTime);
    }
    Flush();
}

// With a delay of 0.5 s and 0.48 s already waited, a dt of 0.05 ends the delay and passes 0.03 s
// on to the tween.
void TweenManager::Advance(uint32_t i, double dt) {
    Slot& s = At(i);
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay - kTimeEpsilon) return;
        dt = std::max(0.0, s.delayElapsed - s.delay);
        s.delayElapsed = s.delay;
    }
    // Startup fires onStart, which may kill this very tween.
    if (!s.started) {
        Startup(i, true);
        if (s.state != State::Alive) return;
    }
    if (Goto(i, s.elapsed + dt, true) && s.state == State::Alive) Finish(i);
}

bool TweenManager::Goto(uint32_t i, double time, bool callbacks) {
    Slot& s = At(i);
    if (s.kind == Kind::Sequence) return GotoSequence(i, time, callbacks);

    const bool infinite = s.loops < 0;
    const double total = infinite ? std::numeric_limits<double>::infinity() : s.duration * s.loops;
    time = std::clamp(time, 0.0, total);
    const bool finished = !infinite && time >= total - kTimeEpsilon;
    int32_t cycle;
    float t;
    // Three loops of 1 s at time 3 give cycle 2 and t 1, the end of the last cycle rather than the
    // start of a fourth.
    if (finished) {
        // Zero-length tweens land here at once, whatever their loops.
        cycle = s.loops - 1;
        t = 1.0f;
        time = total;
    } else if (s.loops == 1) {
        cycle = 0;
        t = static_cast<float>(time / s.duration);
    } else {
        // Not finished means total > 0, so duration > 0 (infinite zero-length loops are refused).
        // Frames move a few cycles at most: step from the last cycle instead of dividing.
        cycle = s.cycle;
        double pos = time - cycle * s.duration;
        // Going backwards or more than four cycles ahead is divided out; smaller steps subtract.
        // With duration 1, cycle 1 and time 2.3, pos 1.3 becomes cycle 2 and pos 0.3.
        if (pos < 0.0 || pos > 4.0 * s.duration) {
            cycle = static_cast<int32_t>(std::floor((time + kTimeEpsilon) / s.duration));
            pos = time - cycle * s.duration;
        } else {
            while (pos + kTimeEpsilon >= s.duration) {
                ++cycle;
                pos -= s.duration;
            }
        }
        // The epsilon above can step into a cycle slightly early and leave pos just below zero,
        // hence the clamp.
        t = static_cast<float>(std::clamp(pos / s.duration, 0.0, 1.0));
    }
    const int32_t before = s.cycle;
    // Holds loops at the end, not the last index, so the loop below also fires onStepComplete for
    // the final cycle. A long frame from cycle 1 to 3 fires it twice.
    s.cycle = finished ? s.loops : cycle;
    s.elapsed = time;
    Apply(i, cycle, t);
    if (!callbacks) return finished;

    if (s.hasOnUpdate) {
        Fire(CallbacksAt(i).onUpdate);
        if (s.state != State::Alive) return false;
    }
    if (s.hasOnStepComplete) {
        for (int32_t k = before; k < s.cycle && s.state == State::Alive; ++k) Fire(CallbacksAt(i).onStepComplete);
        if (s.state != State::Alive) return false;
    }
    return finished;
}

void TweenManager::CompleteNow(uint32_t i) {
    Slot& s = At(i);
    if (s.state != State::Alive) return;
    if (TargetGone(s)) {
        KillSlot(i);
        return;
    }
    if (!s.started) {
        s.delayElapsed = s.delay;
        Startup(i, true);
        if (s.state != State::Alive) return;
    }
    // Makes the cycle in progress the last: with two cycles done, loops becomes 3.
    if (s.loops < 0) s.loops = s.cycle + 1;
    if (Goto(i, s.duration * s.loops, true) && s.state == State::Alive) Finish(i);
}

void TweenManager::Finish(uint32_t i) {
    // The dead slot keeps its callbacks until Flush, so onComplete can still be fired from it.
    KillSlot(i);
    Fire(CallbacksAt(i).onComplete);
}

void TweenManager::KillSlot(uint32_t i) {
    Slot& s = At(i);
    // A second kill would lower aliveCount_ twice and queue the slot twice for release.
    if (s.state != State::Alive) return;
    s.state = State::Dead;
    ++s.generation;
    --aliveCount_;
    dead_.push_back(i);
    activeDirty_ = true;
    if (s.kind == Kind::Sequence)
        for (const SequenceItem& item : CallbacksAt(i).items)
            if (item.slot != kNone) KillSlot(item.slot);
}

void TweenManager::Fire(std::function<void()>& callback) {
    if (!callback) return;
    // Run a moved-out copy: the callback may replace itself (OnUpdate from inside OnUpdate) and
    // must not be destroyed while it runs. Slots are not released while firing_ > 0.
    std::function<void()> running = std::move(callback);
    callback = nullptr;
    ++firing_;
    running();
    --firing_;
    // Put back for the next frame or cycle, unless the callback installed another in the meantime.
    if (!callback) callback = std::move(running);
}

void TweenManager::Flush() {
    if (firing_ > 0) return;
    // Releasing a slot runs the destructors of its callbacks, which may kill more: index, not iterate.
    for (size_t k = 0; k < dead_.size(); ++k) {
        const uint32_t i = dead_[k];
        // The slot is still Dead and not yet in free_ while these destructors run, so a tween they
        // create cannot land in it.
        CallbacksAt(i) = Callbacks{};
        Slot& s = At(i);
        s.state = State::Free;
        s.target.reset();
        free_.push_back(i);
    }
    dead_.clear();
    if (!activeDirty_) return;
    activeDirty_ = false;
    // Freed indices must leave active_ before reuse, or a reused slot would be listed twice and
    // advance twice a frame. remove_if keeps the creation order.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [this](uint32_t i) {
                                     const Slot& s = At(i);
                                     return s.state != State::Alive || s.nested;
                                 }),
                  active_.end());
}

int TweenManager::Kill(const Object& target, bool complete) {
    int killed = 0;
    const size_t n = active_.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = active_[k];
        const Slot& s = At(i);
        // A new object may sit at the address of a destroyed one, so a matching address counts
        // only while the token is alive.
        if (s.state != State::Alive || s.nested || !s.hasTarget || s.targetObject != &target || TargetGone(s))
            continue;
        ++killed;
        if (complete) CompleteNow(i);
        else KillSlot(i);
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    // Fixing n leaves out tweens that onComplete callbacks start, so a tween that restarts itself
    // cannot keep this loop going.
    const size_t n = active_.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = active_[k];
        const Slot& s = At(i);
        if (s.state != State::Alive || s.nested) continue;
        ++killed;
        if (complete) CompleteNow(i);
        else KillSlot(i);
    }
    return killed;
}

bool TweenManager::IsTweening(const Object& target) const {
    for (const uint32_t i : active_) {
        const Slot& s = At(i);
        // Killed slots stay in active_ until Flush, hence the state check. Paused and delayed
        // tweens count as tweening.
        if (s.state == State::Alive && !s.nested && s.hasTarget && s.targetObject == &target && !TargetGone(s))
            return true;
    }
    return false;
}

}  // namespace engine
