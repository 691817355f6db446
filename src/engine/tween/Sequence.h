#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Scene;

// A timeline of tweens and callbacks played as one tween (loops, delay, ease, callbacks, Kill).
//
//   Sequence s = Sequence::Create();
//   s.Append(Tween::Scale(t, 1.3f, 0.2f)).Append(Tween::Scale(t, 1.0f, 0.2f))
//    .Join(Tween::Rotate(t, {0, 90, 0}, 0.2f)).AppendCallback([this] { Done(); });
//
// Build it in the frame it is made, before it plays; tweens go in fresh (not yet advanced) and
// then belong to the sequence: their own delay shifts them on the timeline, their loops repeat in
// their slot (infinite ones play once), their update mode is the sequence's, and Kill or Pause on
// them is refused. A tween starts (reads its start values) when the playhead first reaches it.
// Restart loops rewind the children to their start values; Yoyo plays the timeline backwards.
// Callbacks and the children's OnComplete fire only while the playhead moves forward.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();  // in Scene::Current()
    static Sequence Create(Scene& scene);

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the same time as the tween, interval or callback added last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // The Tween settings, returning the sequence so building can go on.
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    // Incremental plays as Restart.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetUpdate(bool unscaled = true) { Tween::SetUpdate(unscaled); return *this; }
    Sequence& SetTarget(const Object* target) { Tween::SetTarget(target); return *this; }
    Sequence& OnStart(std::function<void()> callback) { Tween::OnStart(std::move(callback)); return *this; }
    Sequence& OnUpdate(std::function<void()> callback) { Tween::OnUpdate(std::move(callback)); return *this; }
    Sequence& OnStepComplete(std::function<void()> callback) { Tween::OnStepComplete(std::move(callback)); return *this; }
    Sequence& OnComplete(std::function<void()> callback) { Tween::OnComplete(std::move(callback)); return *this; }

private:
    friend class TweenManager;
    explicit Sequence(const Tween& handle) : Tween(handle) {}
};

}  // namespace engine
