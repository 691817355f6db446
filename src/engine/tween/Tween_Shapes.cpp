// The transform shapes: move, scale, rotate, look-at, shake, punch, jump.
#include <algorithm>
#include <climits>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween Tween::MakeMove(Transform& transform, const Vector3& endValue, float duration, bool local, uint8_t mask,
                      const char* caller) {
    if (!ValidDuration(duration, caller)) return {};
    TweenManager& m = TweenManager::For(transform);
    const uint32_t i = m.CreateShape(transform, TweenManager::Kind::Position, duration);
    auto& s = m.At(i);
    s.b = Vector4(endValue, 0.0f);
    s.local = local;
    s.mask = mask;
    return m.HandleOf(i);
}

Tween Tween::Move(Transform& t, const Vector3& v, float d) { return MakeMove(t, v, d, false, 0x7, "Tween::Move"); }
Tween Tween::MoveX(Transform& t, float x, float d) { return MakeMove(t, Vector3(x, 0, 0), d, false, 0x1, "Tween::MoveX"); }
Tween Tween::MoveY(Transform& t, float y, float d) { return MakeMove(t, Vector3(0, y, 0), d, false, 0x2, "Tween::MoveY"); }
Tween Tween::MoveZ(Transform& t, float z, float d) { return MakeMove(t, Vector3(0, 0, z), d, false, 0x4, "Tween::MoveZ"); }
Tween Tween::LocalMove(Transform& t, const Vector3& v, float d) {
    return MakeMove(t, v, d, true, 0x7, "Tween::LocalMove");
}
Tween Tween::LocalMoveX(Transform& t, float x, float d) {
    return MakeMove(t, Vector3(x, 0, 0), d, true, 0x1, "Tween::LocalMoveX");
}
Tween Tween::LocalMoveY(Transform& t, float y, float d) {
    return MakeMove(t, Vector3(0, y, 0), d, true, 0x2, "Tween::LocalMoveY");
}
Tween Tween::LocalMoveZ(Transform& t, float z, float d) {
    return MakeMove(t, Vector3(0, 0, z), d, true, 0x4, "Tween::LocalMoveZ");
}

Tween Tween::Scale(Transform& transform, const Vector3& endValue, float duration) {
    if (!ValidDuration(duration, "Tween::Scale")) return {};
    TweenManager& m = TweenManager::For(transform);
    const uint32_t i = m.CreateShape(transform, TweenManager::Kind::Scale, duration);
    auto& s = m.At(i);
    s.b = Vector4(endValue, 0.0f);
    s.mask = 0x7;
    return m.HandleOf(i);
}

Tween Tween::Scale(Transform& transform, float endValue, float duration) {
    return Scale(transform, Vector3(endValue), duration);
}

Tween Tween::MakeRotate(Transform& transform, const Vector3& endEuler, float duration, RotateMode mode, bool local,
                        const char* caller) {
    if (!ValidDuration(duration, caller)) return {};
    TweenManager& m = TweenManager::For(transform);
    const bool fast = mode == RotateMode::Fast;
    const uint32_t i =
        m.CreateShape(transform, fast ? TweenManager::Kind::RotateFast : TweenManager::Kind::RotateEuler, duration);
    auto& s = m.At(i);
    s.local = local;
    if (fast) s.qb = Quat::Euler(endEuler);
    else s.b = Vector4(endEuler, 0.0f);
    return m.HandleOf(i);
}

Tween Tween::Rotate(Transform& t, const Vector3& endEuler, float d, RotateMode mode) {
    return MakeRotate(t, endEuler, d, mode, false, "Tween::Rotate");
}

Tween Tween::LocalRotate(Transform& t, const Vector3& endEuler, float d, RotateMode mode) {
    return MakeRotate(t, endEuler, d, mode, true, "Tween::LocalRotate");
}

Tween Tween::RotateQuaternion(Transform& transform, const Quaternion& endValue, float duration) {
    if (!ValidDuration(duration, "Tween::RotateQuaternion")) return {};
    TweenManager& m = TweenManager::For(transform);
    const uint32_t i = m.CreateShape(transform, TweenManager::Kind::RotateFast, duration);
    m.At(i).qb = glm::normalize(endValue);
    return m.HandleOf(i);
}

Tween Tween::RotateBy(Transform& transform, const Vector3& deltaEuler, float duration) {
    if (!ValidDuration(duration, "Tween::RotateBy")) return {};
    TweenManager& m = TweenManager::For(transform);
    const uint32_t i = m.CreateShape(transform, TweenManager::Kind::RotateBy, duration);
    m.At(i).b = Vector4(deltaEuler, 0.0f);
    return m.HandleOf(i);
}

Tween Tween::LookAt(Transform& transform, const Vector3& worldPoint, float duration, const Vector3& up) {
    if (!ValidDuration(duration, "Tween::LookAt")) return {};
    TweenManager& m = TweenManager::For(transform);
    const uint32_t i = m.CreateShape(transform, TweenManager::Kind::LookAt, duration);
    auto& s = m.At(i);
    s.b = Vector4(worldPoint, 0.0f);
    s.d = Vector4(up, 0.0f);
    return m.HandleOf(i);
}

Tween Tween::MakeShake(Transform& transform, Channel channel, float duration, const Vector3& strength, int vibrato,
                       float randomness, bool fadeOut, const char* caller) {
    if (!ValidDuration(duration, caller)) return {};
    if (vibrato < 1) {
        spdlog::warn("{}: vibrato {} raised to 1", caller, vibrato);
        vibrato = 1;
    }
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    TweenManager& m = TweenManager::For(transform);
    const TweenManager::Kind kind = channel == Channel::Position ? TweenManager::Kind::ShakePosition
                                    : channel == Channel::Scale  ? TweenManager::Kind::ShakeScale
                                                                 : TweenManager::Kind::ShakeRotation;
    const uint32_t i = m.CreateShape(transform, kind, duration);
    auto& s = m.At(i);
    s.b = Vector4(strength, 0.0f);
    // Drawn now, in creation order, so a seeded match replays the same shake.
    s.c = Vector4(Random::onUnitSphere(), randomness);
    s.seed = (static_cast<uint64_t>(Random::Range(0, INT_MAX)) << 31) ^ static_cast<uint64_t>(Random::Range(0, INT_MAX));
    // Swing points over the whole shake; at least one swing out and back.
    s.d.x = static_cast<float>(std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration)));
    s.fadeOut = fadeOut;
    return m.HandleOf(i);
}

Tween Tween::ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return MakeShake(t, Channel::Position, d, Vector3(strength), vibrato, randomness, fadeOut, "Tween::ShakePosition");
}
Tween Tween::ShakePosition(Transform& t, float d, const Vector3& strength, int vibrato, float randomness,
                           bool fadeOut) {
    return MakeShake(t, Channel::Position, d, strength, vibrato, randomness, fadeOut, "Tween::ShakePosition");
}
Tween Tween::ShakeScale(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return MakeShake(t, Channel::Scale, d, Vector3(strength), vibrato, randomness, fadeOut, "Tween::ShakeScale");
}
Tween Tween::ShakeScale(Transform& t, float d, const Vector3& strength, int vibrato, float randomness, bool fadeOut) {
    return MakeShake(t, Channel::Scale, d, strength, vibrato, randomness, fadeOut, "Tween::ShakeScale");
}
Tween Tween::ShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return MakeShake(t, Channel::Rotation, d, Vector3(strength), vibrato, randomness, fadeOut, "Tween::ShakeRotation");
}

Tween Tween::MakePunch(Transform& transform, Channel channel, const Vector3& punch, float duration, int vibrato,
                       float elasticity, const char* caller) {
    if (!ValidDuration(duration, caller)) return {};
    if (vibrato < 1) {
        spdlog::warn("{}: vibrato {} raised to 1", caller, vibrato);
        vibrato = 1;
    }
    TweenManager& m = TweenManager::For(transform);
    const uint32_t i = m.CreateShape(
        transform, channel == Channel::Scale ? TweenManager::Kind::PunchScale : TweenManager::Kind::PunchPosition,
        duration);
    auto& s = m.At(i);
    s.b = Vector4(punch, 0.0f);
    s.c = Vector4(static_cast<float>(vibrato), std::clamp(elasticity, 0.0f, 1.0f), 0.0f, 0.0f);
    return m.HandleOf(i);
}

Tween Tween::PunchPosition(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return MakePunch(t, Channel::Position, punch, d, vibrato, elasticity, "Tween::PunchPosition");
}
Tween Tween::PunchScale(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return MakePunch(t, Channel::Scale, punch, d, vibrato, elasticity, "Tween::PunchScale");
}

Tween Tween::Jump(Transform& transform, const Vector3& endValue, float jumpPower, int numJumps, float duration) {
    if (!ValidDuration(duration, "Tween::Jump")) return {};
    if (numJumps < 1) {
        spdlog::warn("Tween::Jump: {} jumps raised to 1", numJumps);
        numJumps = 1;
    }
    TweenManager& m = TweenManager::For(transform);
    const uint32_t i = m.CreateShape(transform, TweenManager::Kind::Jump, duration);
    auto& s = m.At(i);
    s.b = Vector4(endValue, 0.0f);
    s.c = Vector4(jumpPower, static_cast<float>(numJumps), 0.0f, 0.0f);
    return m.HandleOf(i);
}

}  // namespace engine
