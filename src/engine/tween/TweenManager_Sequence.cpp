// Sequences: building the timeline and playing it.
#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

double TweenManager::TimelinePosition(const Slot& s, int32_t cycle, double t) const {
    const bool backwards = s.loopType == LoopType::Yoyo && (cycle & 1);
    const double forward = backwards ? 1.0 - t : t;
    // Linear (the default) stays in doubles so a child placed at 1.5 s starts at 1.5 s, not 1.5000001.
    if (s.ease == Ease::Linear) return s.duration * forward;
    return s.duration * static_cast<double>(EvaluateEase(s.ease, static_cast<float>(forward)));
}

bool TweenManager::GotoSequence(uint32_t i, double time, bool callbacks) {
    Slot& s = At(i);
    if (time < s.elapsed - kTimeEpsilon) {
        // Only a parent sequence plays a child backwards: rewind, then replay silently.
        RenderTimeline(i, 0.0, false);
        s.playhead = -1.0;
        s.cycle = 0;
        s.elapsed = 0.0;
        callbacks = false;
    }
    const bool infinite = s.loops < 0;
    const double total = infinite ? std::numeric_limits<double>::infinity() : s.duration * s.loops;
    time = std::clamp(time, 0.0, total);
    const bool finished = !infinite && time >= total - kTimeEpsilon;
    int32_t cycle;
    double t;
    if (finished) {
        cycle = s.loops - 1;
        t = 1.0;
        time = total;
    } else {
        cycle = static_cast<int32_t>(std::floor((time + kTimeEpsilon) / s.duration));
        t = std::clamp((time - cycle * s.duration) / s.duration, 0.0, 1.0);
    }

    Callbacks& cb = CallbacksAt(i);
    // Cycles passed over in this frame are played to their end, so their callbacks fire in order.
    while (s.cycle < cycle) {
        RenderTimeline(i, TimelinePosition(s, s.cycle, 1.0), callbacks);
        if (s.state != State::Alive) return false;
        ++s.cycle;
        if (callbacks) {
            Fire(cb.onStepComplete);
            if (s.state != State::Alive) return false;
        }
        BeginCycle(i);
    }
    RenderTimeline(i, TimelinePosition(s, cycle, t), callbacks);
    if (s.state != State::Alive) return false;
    s.elapsed = time;
    if (finished) s.cycle = s.loops;
    if (!callbacks) return finished;
    if (s.hasOnUpdate) {
        Fire(cb.onUpdate);
        if (s.state != State::Alive) return false;
    }
    if (finished) {
        Fire(cb.onStepComplete);
        if (s.state != State::Alive) return false;
    }
    return finished;
}

void TweenManager::BeginCycle(uint32_t i) {
    Slot& s = At(i);
    const bool backwards = s.loopType == LoopType::Yoyo && (s.cycle & 1);
    if (backwards) return;  // the playhead sits at the end and walks back from there
    if (s.loopType != LoopType::Yoyo) RenderTimeline(i, 0.0, false);
    s.playhead = -1.0;  // so callbacks at 0 fire again
}

void TweenManager::RenderTimeline(uint32_t i, double position, bool callbacks) {
    Slot& s = At(i);
    std::vector<SequenceItem>& items = CallbacksAt(i).items;  // fixed once the sequence plays
    const double from = s.playhead;
    if (position >= from) {
        for (size_t k = 0; k < items.size(); ++k) {
            SequenceItem& item = items[k];
            if (item.slot == kNone) {
                // Half-open (from, position] shifted by epsilon: never twice, never skipped.
                const double at = item.start - kTimeEpsilon;
                if (callbacks && from < at && at <= position) Fire(item.callback);
            } else if (position + kTimeEpsilon >= item.start) {
                DriveChild(item.slot, std::clamp(position - item.start, 0.0, item.span), callbacks);
            }
            if (s.state != State::Alive) return;
        }
    } else {
        // Backwards, last added first, so earlier tweens of the same property win.
        for (size_t k = items.size(); k-- > 0;) {
            const SequenceItem& item = items[k];
            if (item.slot == kNone || !At(item.slot).started) continue;
            DriveChild(item.slot, std::clamp(position - item.start, 0.0, item.span), false);
            if (s.state != State::Alive) return;
        }
    }
    s.playhead = position;
}

void TweenManager::DriveChild(uint32_t child, double local, bool callbacks) {
    Slot& s = At(child);
    if (s.state != State::Alive || TargetGone(s)) return;
    bool fresh = false;
    if (!s.started) {
        Startup(child, callbacks);
        if (s.state != State::Alive) return;
        fresh = true;
    }
    if (!fresh && local == s.elapsed) return;  // parked at its start or end: nothing to write
    const bool finished = Goto(child, local, callbacks);
    if (s.state != State::Alive) return;
    if (!finished) {
        s.completeFired = false;
        return;
    }
    if (!s.completeFired) {
        s.completeFired = true;
        if (callbacks) Fire(CallbacksAt(child).onComplete);
    }
}

TweenManager::Slot* TweenManager::EditableSequence(uint32_t sequence, uint32_t generation, const char* caller) {
    Slot* seq = Resolve(sequence, generation);
    if (!seq) return nullptr;  // an ended sequence: the call is a quiet no-op, like every handle call
    if (seq->kind != Kind::Sequence) {
        spdlog::error("{}: the handle is not a sequence; skipped", caller);
        return nullptr;
    }
    if (seq->started || seq->delayElapsed > 0.0) {
        spdlog::error("{}: the sequence is already playing; build it before its first frame", caller);
        return nullptr;
    }
    if (seq->nested) {
        spdlog::error("{}: the sequence is already inside another sequence; skipped", caller);
        return nullptr;
    }
    return seq;
}

bool TweenManager::AddToSequence(uint32_t sequence, uint32_t generation, const Tween& child, double at,
                                 const char* caller) {
    Slot* seq = EditableSequence(sequence, generation, caller);
    if (!seq) return false;
    if (!(at >= 0.0) || !std::isfinite(at)) {
        spdlog::error("{}: time {} is not a time on the timeline; skipped", caller, at);
        return false;
    }
    Slot* c = (child.manager_ == this && !child.life_.expired()) ? Resolve(child.index_, child.generation_) : nullptr;
    if (!c) {
        spdlog::error("{}: the tween is not alive in this scene; skipped", caller);
        return false;
    }
    if (child.index_ == sequence) {
        spdlog::error("{}: a sequence cannot contain itself; skipped", caller);
        return false;
    }
    if (c->nested) {
        spdlog::error("{}: the tween is already inside a sequence; skipped", caller);
        return false;
    }
    if (c->started || c->delayElapsed > 0.0) {
        spdlog::error("{}: the tween has already started playing; add tweens in the frame they are made", caller);
        return false;
    }
    if (c->loops < 0) {
        spdlog::warn("{}: a tween looping forever inside a sequence plays once", caller);
        c->loops = 1;
    }
    c->nested = true;
    c->parent = sequence;
    activeDirty_ = true;
    c->delayElapsed = c->delay;
    SequenceItem item;
    item.start = at + c->delay;
    item.span = c->duration * c->loops;
    item.slot = child.index_;
    seq->duration = std::max(seq->duration, item.start + item.span);
    seq->lastInsert = at;
    CallbacksAt(sequence).items.push_back(std::move(item));
    return true;
}

bool TweenManager::AddCallback(uint32_t sequence, uint32_t generation, double at, std::function<void()> callback,
                               const char* caller) {
    Slot* seq = EditableSequence(sequence, generation, caller);
    if (!seq) return false;
    if (!(at >= 0.0) || !std::isfinite(at)) {
        spdlog::error("{}: time {} is not a time on the timeline; skipped", caller, at);
        return false;
    }
    if (!callback) {
        spdlog::error("{}: empty callback; skipped", caller);
        return false;
    }
    SequenceItem item;
    item.start = at;
    item.callback = std::move(callback);
    seq->duration = std::max(seq->duration, at);
    seq->lastInsert = at;
    CallbacksAt(sequence).items.push_back(std::move(item));
    return true;
}

}  // namespace engine
