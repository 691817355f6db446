/*
 * Implements Tween as a small handle: the tween's values live in a TweenManager slot named by
 * index and generation. The factories check their arguments first, then create a slot in the
 * current scene's manager, fill in its end value, pointer or callbacks and return a handle to it.
 * Setters and controls go through LiveManager, so on an empty or stale handle they do nothing. A
 * tween nested in a sequence refuses changes to its delay and loops, as well as Kill and Pause.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

template <class F>
bool Present(const F& f, const char* caller, const char* what) {
    if (f) return true;
    spdlog::error("{}: empty {}; tween skipped", caller, what);
    return false;
}

int CodePoints(const std::string& text) {
    int n = 0;
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0u) != 0x80u) ++n;
    return n;
}

}  // namespace

bool Tween::ValidDuration(float duration, const char* caller) {
    // NaN fails the >= test and infinity fails isfinite; zero passes and makes a zero-length
    // tween.
    if (duration >= 0.0f && std::isfinite(duration)) return true;
    spdlog::error("{}: duration {} is not a number of seconds >= 0; tween skipped", caller, duration);
    return false;
}

TweenManager* Tween::LiveManager() const {
    // life_ is checked before manager_ is used, since a plain pointer cannot tell that its manager
    // is gone. Resolve then needs index and generation together, so a handle from an earlier use
    // of the slot does not reach a later tween.
    if (!manager_ || life_.expired()) return nullptr;
    return manager_->Resolve(index_, generation_) ? manager_ : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* m = LiveManager()) m->At(index_).ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenManager* m = LiveManager();
    if (!m) return *this;
    auto& s = m->At(index_);
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        spdlog::error("Tween::SetDelay: {} is not a number of seconds >= 0; ignored", seconds);
    } else if (s.nested || s.started || s.delayElapsed > 0.0) {
        // Once part of the delay has elapsed or the tween has started, a new delay would come too
        // late. A nested tween was already placed on the timeline with its old one.
        spdlog::warn("Tween::SetDelay: the tween is already playing or inside a sequence; ignored");
    } else {
        s.delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenManager* m = LiveManager();
    if (!m) return *this;
    auto& s = m->At(index_);
    if (s.nested) {
        spdlog::warn("Tween::SetLoops: the tween is inside a sequence, whose timeline is fixed; ignored");
        return *this;
    }
    // 0 becomes a single play, and every negative count becomes -1, the one stored value for
    // endless.
    if (loops == 0) loops = 1;
    if (loops < 0) loops = -1;
    // A zero-length tween would loop forever without using up time, so SetLoops(-5) on one ends up
    // storing 1. Sequences are exempt because they are created with duration 0 and grow later, so
    // SetLoops(-1) may come before the first Append.
    if (loops < 0 && s.kind != TweenManager::Kind::Sequence && s.duration <= 0.0) {
        spdlog::warn("Tween::SetLoops: a zero-length tween cannot loop forever; it plays once");
        loops = 1;
    }
    if (type == LoopType::Incremental && s.kind == TweenManager::Kind::Sequence) type = LoopType::Restart;
    s.loops = loops;
    s.loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (TweenManager* m = LiveManager()) m->At(index_).unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (TweenManager* m = LiveManager()) {
        auto& s = m->At(index_);
        // Kept apart from the weak token because an empty weak_ptr reports expired just like one
        // whose object died; the flag tells "no target" from "target lost". Passing null clears
        // the target.
        s.hasTarget = target != nullptr;
        s.targetObject = target;
        s.target = target ? target->Token() : std::weak_ptr<LifeToken>();
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenManager* m = LiveManager()) m->CallbacksAt(index_).onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenManager* m = LiveManager()) {
        // Read before the move, which leaves callback in an unspecified state. Passing an empty
        // function removes the callback and clears the flag; OnStepComplete keeps the same order.
        m->At(index_).hasOnUpdate = static_cast<bool>(callback);
        m->CallbacksAt(index_).onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenManager* m = LiveManager()) {
        m->At(index_).hasOnStepComplete = static_cast<bool>(callback);
        m->CallbacksAt(index_).onStepComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenManager* m = LiveManager()) m->CallbacksAt(index_).onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenManager* m = LiveManager();
    if (!m) return;
    if (m->At(index_).nested) {
        spdlog::warn("Tween::Kill: the tween belongs to a sequence; kill the sequence instead");
        return;
    }
    if (complete) m->CompleteNow(index_);
    else m->KillSlot(index_);
}

void Tween::Pause() {
    TweenManager* m = LiveManager();
    if (!m) return;
    if (m->At(index_).nested) {
        spdlog::warn("Tween::Pause: the tween belongs to a sequence; pause the sequence instead");
        return;
    }
    m->At(index_).paused = true;
}

// Only clears the pause flag; it neither restarts the tween nor skips its delay.
void Tween::Play() {
    if (TweenManager* m = LiveManager()) m->At(index_).paused = false;
}

bool Tween::IsActive() const { return LiveManager() != nullptr; }

bool Tween::IsPlaying() const {
    TweenManager* m = LiveManager();
    return m && !m->At(index_).paused;
}

// Length of one cycle in seconds, since SetDelay and SetLoops leave this value alone. A dead
// handle gives 0, just as a zero-length tween does; IsActive tells them apart.
float Tween::Duration() const {
    TweenManager* m = LiveManager();
    return m ? static_cast<float>(m->At(index_).duration) : 0.0f;
}

// Stores only the end value; the start is left to the getter. Both functions are called after this
// returns, so whatever they capture must live as long as the tween.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    constexpr const char* kCaller = "Tween::To(float)";
    if (!ValidDuration(duration, kCaller) || !Present(getter, kCaller, "getter") || !Present(setter, kCaller, "setter"))
        return {};
    TweenManager* m = TweenManager::ForCurrentScene(kCaller);
    if (!m) return {};
    const uint32_t i = m->Create(TweenManager::Kind::FloatFn, duration);
    m->At(i).b.x = endValue;
    auto& cb = m->CallbacksAt(i);
    cb.getFloat = std::move(getter);
    cb.setFloat = std::move(setter);
    return m->HandleOf(i);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& endValue,
                float duration) {
    constexpr const char* kCaller = "Tween::To(Vector3)";
    if (!ValidDuration(duration, kCaller) || !Present(getter, kCaller, "getter") || !Present(setter, kCaller, "setter"))
        return {};
    TweenManager* m = TweenManager::ForCurrentScene(kCaller);
    if (!m) return {};
    const uint32_t i = m->Create(TweenManager::Kind::Vector3Fn, duration);
    m->At(i).b = Vector4(endValue, 0.0f);
    auto& cb = m->CallbacksAt(i);
    cb.getVector3 = std::move(getter);
    cb.setVector3 = std::move(setter);
    return m->HandleOf(i);
}

Tween Tween::To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter, const Vector4& endValue,
                float duration) {
    constexpr const char* kCaller = "Tween::To(Vector4)";
    if (!ValidDuration(duration, kCaller) || !Present(getter, kCaller, "getter") || !Present(setter, kCaller, "setter"))
        return {};
    TweenManager* m = TweenManager::ForCurrentScene(kCaller);
    if (!m) return {};
    const uint32_t i = m->Create(TweenManager::Kind::Vector4Fn, duration);
    m->At(i).b = endValue;
    auto& cb = m->CallbacksAt(i);
    cb.getVector4 = std::move(getter);
    cb.setVector4 = std::move(setter);
    return m->HandleOf(i);
}

Tween Tween::To(float& value, float endValue, float duration) {
    if (!ValidDuration(duration, "Tween::To(float&)")) return {};
    TweenManager* m = TweenManager::ForCurrentScene("Tween::To(float&)");
    if (!m) return {};
    const uint32_t i = m->Create(TweenManager::Kind::FloatPtr, duration);
    // Only the address is kept, so the variable must stay in place while the tween lives; an
    // element of a vector that reallocates would not.
    m->At(i).ptr = &value;
    m->At(i).b.x = endValue;
    return m->HandleOf(i);
}

Tween Tween::To(Vector3& value, const Vector3& endValue, float duration) {
    if (!ValidDuration(duration, "Tween::To(Vector3&)")) return {};
    TweenManager* m = TweenManager::ForCurrentScene("Tween::To(Vector3&)");
    if (!m) return {};
    const uint32_t i = m->Create(TweenManager::Kind::Vector3Ptr, duration);
    m->At(i).ptr = &value;
    m->At(i).b = Vector4(endValue, 0.0f);
    return m->HandleOf(i);
}

Tween Tween::To(Vector4& value, const Vector4& endValue, float duration) {
    if (!ValidDuration(duration, "Tween::To(Vector4&)")) return {};
    TweenManager* m = TweenManager::ForCurrentScene("Tween::To(Vector4&)");
    if (!m) return {};
    const uint32_t i = m->Create(TweenManager::Kind::Vector4Ptr, duration);
    m->At(i).ptr = &value;
    m->At(i).b = endValue;
    return m->HandleOf(i);
}

Tween Tween::Fade(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter, float endAlpha,
                  float duration) {
    Tween t = To(std::move(getter), std::move(setter), Vector4(0.0f, 0.0f, 0.0f, endAlpha), duration);
    // The mask 0x8 has only bit 3 set, for the fourth component, so the three zeros in the end
    // value are mere fillers. If To refused its arguments, t is empty and LiveManager returns
    // null.
    if (TweenManager* m = t.LiveManager()) m->At(t.index_).mask = 0x8;
    return t;
}

Tween Tween::Fade(Vector4& colour, float endAlpha, float duration) {
    Tween t = To(colour, Vector4(0.0f, 0.0f, 0.0f, endAlpha), duration);
    if (TweenManager* m = t.LiveManager()) m->At(t.index_).mask = 0x8;
    return t;
}

Tween Tween::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
    constexpr const char* kCaller = "Tween::Virtual";
    if (!ValidDuration(duration, kCaller) || !Present(onValue, kCaller, "value callback")) return {};
    TweenManager* m = TweenManager::ForCurrentScene(kCaller);
    if (!m) return {};
    const uint32_t i = m->Create(TweenManager::Kind::Virtual, duration);
    // The caller gives the start value, so no getter is needed. The callback shares setFloat with
    // To(float).
    m->At(i).a.x = from;
    m->At(i).b.x = to;
    m->CallbacksAt(i).setFloat = std::move(onValue);
    return m->HandleOf(i);
}

// The wait is the tween's duration and the callback its onComplete. Calling OnComplete on the
// returned handle therefore replaces the callback, and SetDelay sets a separate delay besides the
// wait.
Tween Tween::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    constexpr const char* kCaller = "Tween::DelayedCall";
    if (!ValidDuration(delay, kCaller) || !Present(callback, kCaller, "callback")) return {};
    TweenManager* m = TweenManager::ForCurrentScene(kCaller);
    if (!m) return {};
    const uint32_t i = m->Create(TweenManager::Kind::Delay, delay);
    m->At(i).unscaled = ignoreTimeScale;
    m->CallbacksAt(i).onComplete = std::move(callback);
    return m->HandleOf(i);
}

Tween Tween::Text(std::function<void(std::string_view)> setter, std::string text, float duration) {
    constexpr const char* kCaller = "Tween::Text";
    if (!ValidDuration(duration, kCaller) || !Present(setter, kCaller, "setter")) return {};
    TweenManager* m = TweenManager::ForCurrentScene(kCaller);
    if (!m) return {};
    const uint32_t i = m->Create(TweenManager::Kind::Text, duration);
    // Counted before text is moved away below. The length is in code points, not bytes: "né" takes
    // 3 bytes but gives 2.
    m->At(i).d.x = static_cast<float>(CodePoints(text));
    auto& cb = m->CallbacksAt(i);
    cb.setText = std::move(setter);
    cb.text = std::move(text);
    return m->HandleOf(i);
}

// Reaches only the current scene's manager, so tweens made in another scene are not touched; with
// no current scene the result is 0.
int Tween::KillAllOf(const Object& target, bool complete) {
    Scene* scene = Scene::Current();
    return scene ? scene->System<TweenManager>().Kill(target, complete) : 0;
}

bool Tween::IsTweening(const Object& target) {
    Scene* scene = Scene::Current();
    return scene && scene->System<TweenManager>().IsTweening(target);
}

}  // namespace engine
