#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Scene;
class Transform;
class Tween;
class Sequence;

// Runs the tweens and sequences of one scene (scene.System<TweenManager>()); gameplay code makes
// them through the Tween and Sequence handles.
//
// Timing, frame by frame:
// - Tweens advance once per frame in AfterCoroutines, after Update and the coroutines, before
//   LateUpdate. A tween made earlier in the frame (Start, Update, a coroutine) already advances by
//   that frame's delta; one made in LateUpdate or inside a tween callback first advances in the next
//   frame.
// - Scaled tweens count Time::deltaTime (frozen while the time scale is 0); SetUpdate(true) ones
//   count the unscaled delta.
// - During its delay a tween does not touch its target. Start values are read when the delay is
//   over (at the first advance without one), and OnStart fires then; time left over from the frame
//   that ended the delay goes into the tween.
// - The frame that reaches the end writes the end value itself (no overshoot of time), fires
//   OnUpdate, OnStepComplete and then OnComplete exactly once, and the tween is gone: its handles
//   read inactive from inside OnComplete on.
// - Kill(false) stops it where it is and fires nothing; Kill(true) jumps to the end and completes
//   as above. With infinite loops, Kill(true) finishes the cycle in progress.
// - A tween whose target (SetTarget, or the object of a transform shape) has been destroyed is
//   killed on its next advance without completing.
// - Callbacks may create, kill or complete any tween, their own included.
//
// Storage: slots live in fixed chunks that never move, so a callback that makes new tweens
// invalidates nothing; released slots are reused, so a steady state allocates nothing. Transform
// shapes are advanced without any std::function call.
class TweenManager : public SceneSystem {
public:
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void AfterCoroutines(float deltaTime, float unscaledDeltaTime) override;

    // Tweens and sequences whose target is `target`; tweens inside a sequence belong to it and are
    // left alone. Returns how many were killed.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    // Live tweens and sequences, those inside sequences included.
    size_t AliveCount() const { return aliveCount_; }

private:
    friend class Tween;
    friend class Sequence;

    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;

    enum class Kind : uint8_t {
        Delay, FloatFn, Vector3Fn, Vector4Fn, FloatPtr, Vector3Ptr, Vector4Ptr, Virtual, Text,
        Position, Scale, RotateFast, LookAt, RotateEuler, RotateBy,
        ShakePosition, ShakeScale, ShakeRotation, PunchPosition, PunchScale, Jump, Sequence,
    };
    enum class State : uint8_t { Free, Alive, Dead };

    // What the per-frame loop reads. The meaning of a..d depends on the kind (see Startup/Apply).
    struct Slot {
        Kind kind = Kind::Delay;
        State state = State::Free;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        uint8_t mask = 0xF;  // written components: x 1, y 2, z 4, w 8
        bool unscaled = false;
        bool paused = false;
        bool started = false;
        bool nested = false;  // driven by the sequence `parent`, not by the frame loop
        bool local = false;
        bool fadeOut = true;
        bool hasTarget = false;
        bool hasOnUpdate = false;
        bool hasOnStepComplete = false;
        bool completeFired = false;  // nested: OnComplete already fired in this cycle of the parent
        int32_t loops = 1;           // -1: infinite
        int32_t cycle = 0;           // cycles completed
        int32_t shown = -1;          // text: code points last handed to the setter
        uint32_t generation = 0;
        uint32_t parent = kNone;
        double duration = 0.0;  // one cycle; a sequence's timeline length
        double delay = 0.0;
        double elapsed = 0.0;  // time into the cycles, delay excluded
        double delayElapsed = 0.0;
        double playhead = -1.0;    // sequence: timeline position last rendered (-1 before a cycle)
        double lastInsert = 0.0;   // sequence: where Join puts the next tween
        Vector4 a{0.0f}, b{0.0f}, c{0.0f}, d{0.0f};
        Quaternion qa{1.0f, 0.0f, 0.0f, 0.0f}, qb{1.0f, 0.0f, 0.0f, 0.0f};
        Vector4 from{0.0f}, to{0.0f};  // shake: the swing in progress (its index in from.w; -1 none)
        void* ptr = nullptr;
        Transform* transform = nullptr;
        const Object* targetObject = nullptr;
        std::weak_ptr<LifeToken> target;
        uint64_t seed = 0;
    };

    struct SequenceItem {
        double start = 0.0;
        double span = 0.0;
        uint32_t slot = kNone;  // kNone: a callback item
        std::function<void()> callback;
    };

    // What only callbacks and setup touch.
    struct Callbacks {
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Vector3()> getVector3;
        std::function<void(const Vector3&)> setVector3;
        std::function<Vector4()> getVector4;
        std::function<void(const Vector4&)> setVector4;
        std::function<void(std::string_view)> setText;
        std::string text;
        std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
        std::vector<SequenceItem> items;
    };

    struct Chunk {
        std::array<Slot, kChunkSize> slots;
        std::array<Callbacks, kChunkSize> callbacks;
    };

    Slot& At(uint32_t i) { return chunks_[i >> kChunkBits]->slots[i & (kChunkSize - 1)]; }
    const Slot& At(uint32_t i) const { return chunks_[i >> kChunkBits]->slots[i & (kChunkSize - 1)]; }
    Callbacks& CallbacksAt(uint32_t i) { return chunks_[i >> kChunkBits]->callbacks[i & (kChunkSize - 1)]; }
    Slot* Resolve(uint32_t index, uint32_t generation);
    static bool TargetGone(const Slot& s) { return s.hasTarget && s.target.expired(); }

    uint32_t Create(Kind kind, double duration);
    // A transform shape: targets the transform's GameObject.
    uint32_t CreateShape(Transform& transform, Kind kind, double duration);
    Tween HandleOf(uint32_t index);
    static TweenManager* ForCurrentScene(const char* caller);
    static TweenManager& For(const Transform& transform);

    void Advance(uint32_t i, double dt);
    void Startup(uint32_t i, bool callbacks);
    // Puts tween i at `time` into its cycles (delay excluded) and writes the value; true once the
    // last cycle is over.
    bool Goto(uint32_t i, double time, bool callbacks);
    void Apply(uint32_t i, int32_t cycle, float t);
    void ShowText(uint32_t i, float e);
    static Vector3 ShakeOffset(Slot& s, float e);

    bool GotoSequence(uint32_t i, double time, bool callbacks);
    void RenderTimeline(uint32_t i, double position, bool callbacks);
    void BeginCycle(uint32_t i);
    void DriveChild(uint32_t child, double local, bool callbacks);
    double TimelinePosition(const Slot& s, int32_t cycle, double t) const;
    bool AddToSequence(uint32_t sequence, uint32_t generation, const Tween& child, double at, const char* caller);
    bool AddCallback(uint32_t sequence, uint32_t generation, double at, std::function<void()> callback,
                     const char* caller);
    Slot* EditableSequence(uint32_t sequence, uint32_t generation, const char* caller);

    void CompleteNow(uint32_t i);
    void Finish(uint32_t i);
    void KillSlot(uint32_t i);
    void Fire(std::function<void()>& callback);
    void Flush();

    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();  // handles check it
    std::vector<std::unique_ptr<Chunk>> chunks_;
    uint32_t used_ = 0;                // slots ever handed out
    std::vector<uint32_t> free_;       // released slots, reused last-in first-out
    std::vector<uint32_t> active_;     // advanced by the frame loop, in creation order
    std::vector<uint32_t> dead_;       // killed, released at the next Flush
    size_t aliveCount_ = 0;
    int firing_ = 0;                   // callbacks on the stack; Flush waits for zero
    bool activeDirty_ = false;         // active_ holds killed or nested slots
};

}  // namespace engine
