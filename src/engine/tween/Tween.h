#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/RotateMode.h"

namespace engine {

class Transform;
class TweenManager;

// A weak handle to one running tween, and the functions that start them. A handle outlives its
// tween safely: once the tween has completed or been killed (or its scene is gone) every call is a
// no-op and IsActive() is false. Timing rules are on TweenManager.
//
//   Tween::Scale(t, 1.2f, 0.3f).SetEase(Ease::OutBack).SetLoops(2, LoopType::Yoyo);
//   Tween::Move(t, spot, 1.0f).OnComplete([this] { Land(); });
//
// Transform shapes run in the transform's scene and target its GameObject (a destroyed object
// silently ends them); the others run in Scene::Current() and have no target unless SetTarget is
// called. Bad input (negative duration, empty setter, no scene) logs and returns an inactive handle.
// Deactivating a target does not pause its tweens; destroying it ends them.
class Tween {
public:
    Tween() = default;

    // Settings; call them before the tween starts (delay and loops of a tween inside a sequence
    // are fixed when it is added).
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: how many times it plays (-1 forever, 0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool unscaled = true);
    // Killed without completing once the target has been destroyed; nullptr removes the target.
    Tween& SetTarget(const Object* target);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);  // the end of every cycle
    Tween& OnComplete(std::function<void()> callback);

    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused (also while waiting out its delay)
    // Length of one cycle, without the delay; for a sequence, its timeline. 0 when inactive.
    float Duration() const;

    // Values through a getter and setter (a fill amount, an alpha, a colour of the UI).
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                    const Vector3& endValue, float duration);
    static Tween To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
                    const Vector4& endValue, float duration);
    // Values written in place. The variable must outlive the tween: give it the owner as target.
    static Tween To(float& value, float endValue, float duration);
    static Tween To(Vector3& value, const Vector3& endValue, float duration);
    static Tween To(Vector4& value, const Vector4& endValue, float duration);
    // Only the alpha (w) of an RGBA colour; the other channels are read back every frame.
    static Tween Fade(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter, float endAlpha,
                      float duration);
    static Tween Fade(Vector4& colour, float endAlpha, float duration);
    // A value that belongs to nobody, handed to onValue every frame.
    static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);
    // callback after `delay` seconds (unscaled ones run through a paused game).
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);
    // Reveals text one UTF-8 character at a time, from empty; the setter sees each new prefix.
    static Tween Text(std::function<void(std::string_view)> setter, std::string text, float duration);

    // Transform shapes. Move* is the world position, LocalMove* the local one; Scale is local.
    static Tween Move(Transform& transform, const Vector3& endValue, float duration);
    static Tween MoveX(Transform& transform, float endValue, float duration);
    static Tween MoveY(Transform& transform, float endValue, float duration);
    static Tween MoveZ(Transform& transform, float endValue, float duration);
    static Tween LocalMove(Transform& transform, const Vector3& endValue, float duration);
    static Tween LocalMoveX(Transform& transform, float endValue, float duration);
    static Tween LocalMoveY(Transform& transform, float endValue, float duration);
    static Tween LocalMoveZ(Transform& transform, float endValue, float duration);
    static Tween Scale(Transform& transform, const Vector3& endValue, float duration);
    static Tween Scale(Transform& transform, float endValue, float duration);
    // To world (Rotate) or local (LocalRotate) Euler angles in degrees.
    static Tween Rotate(Transform& transform, const Vector3& endEuler, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& transform, const Vector3& endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Transform& transform, const Quaternion& endValue, float duration);
    // Adds deltaEuler degrees about the local axes; any amount, so 360 on Y is one full turn.
    static Tween RotateBy(Transform& transform, const Vector3& deltaEuler, float duration);
    // Turns (shortest way) until +Z faces worldPoint as seen from where the transform stands when
    // the tween starts.
    static Tween LookAt(Transform& transform, const Vector3& worldPoint, float duration,
                        const Vector3& up = Vec3::up);
    // Random back-and-forth around the start value that ends exactly on it. strength: the largest
    // offset (units, or degrees for rotation); vibrato: oscillations per second; randomness:
    // degrees (0..180) each swing may stray from the opposite of the last; fadeOut shrinks the
    // swings towards the end. Random directions come from engine::Random when the tween is made.
    static Tween ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& transform, float duration, float strength = 90.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    // A kick towards punch that swings back and settles on the start value. vibrato: half swings
    // over the duration; elasticity (0..1): how far the swings go past the start value.
    static Tween PunchPosition(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    // numJumps parabolic hops of height jumpPower (world units above the straight path) ending at the
    // world position endValue.
    static Tween Jump(Transform& transform, const Vector3& endValue, float jumpPower, int numJumps,
                      float duration);

    // Tweens targeting `target` in the current scene; see TweenManager::Kill.
    static int KillAllOf(const Object& target, bool complete = false);
    static bool IsTweening(const Object& target);

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, std::weak_ptr<LifeToken> life, uint32_t index, uint32_t generation)
        : manager_(manager), life_(std::move(life)), index_(index), generation_(generation) {}
    TweenManager* LiveManager() const;
    // False, with a log line naming `caller`, for a negative or non-finite duration.
    static bool ValidDuration(float duration, const char* caller);
    static Tween MakeMove(Transform& transform, const Vector3& endValue, float duration, bool local, uint8_t mask,
                          const char* caller);
    static Tween MakeRotate(Transform& transform, const Vector3& endEuler, float duration, RotateMode mode, bool local,
                            const char* caller);
    enum class Channel : uint8_t { Position, Scale, Rotation };
    static Tween MakeShake(Transform& transform, Channel channel, float duration, const Vector3& strength, int vibrato,
                           float randomness, bool fadeOut, const char* caller);
    static Tween MakePunch(Transform& transform, Channel channel, const Vector3& punch, float duration, int vibrato,
                           float elasticity, const char* caller);

    TweenManager* manager_ = nullptr;
    std::weak_ptr<LifeToken> life_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
