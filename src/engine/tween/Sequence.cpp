/*
 * Builds a timeline whose state lives in a TweenManager slot, so the Sequence itself is only a
 * handle. Two values of that slot steer building: duration, the current end, where Append adds,
 * and lastInsert, where Join adds. Each builder first asks LiveManager, so calls on a dead handle
 * do nothing and still return the sequence for chaining.
 */
#include "engine/tween/Sequence.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Sequence Sequence::Create() {
    TweenManager* m = TweenManager::ForCurrentScene("Sequence::Create");
    if (!m) return {};
    return Sequence(m->HandleOf(m->Create(TweenManager::Kind::Sequence, 0.0)));
}

Sequence Sequence::Create(Scene& scene) {
    TweenManager& m = scene.System<TweenManager>();
    return Sequence(m.HandleOf(m.Create(TweenManager::Kind::Sequence, 0.0)));
}

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenManager* m = LiveManager())
        m->AddToSequence(index_, generation_, tween, m->At(index_).duration, "Sequence::Append");
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenManager* m = LiveManager())
        m->AddToSequence(index_, generation_, tween, m->At(index_).lastInsert, "Sequence::Join");
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (TweenManager* m = LiveManager()) m->AddToSequence(index_, generation_, tween, atSeconds, "Sequence::Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenManager* m = LiveManager();
    if (!m) return *this;
    auto* s = m->EditableSequence(index_, generation_, "Sequence::AppendInterval");
    if (!s) return *this;
    // The negated comparison also rejects NaN, which fails every ordered test; isfinite rejects
    // infinity.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        spdlog::error("Sequence::AppendInterval: {} is not a number of seconds >= 0; skipped", seconds);
        return *this;
    }
    // Set before duration grows, so that a following Join starts with the interval: at duration
    // 0.5, adding 1 gives lastInsert 0.5 and duration 1.5.
    s->lastInsert = s->duration;
    s->duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenManager* m = LiveManager())
        m->AddCallback(index_, generation_, m->At(index_).duration, std::move(callback), "Sequence::AppendCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (TweenManager* m = LiveManager())
        m->AddCallback(index_, generation_, atSeconds, std::move(callback), "Sequence::InsertCallback");
    return *this;
}

}  // namespace engine
