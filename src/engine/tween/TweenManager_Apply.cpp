// Start values and the per-frame writes of every kind of tween.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// Exactly b at e == 1, so the last frame writes the end value bit for bit. Incremental loops
// shift the whole cycle by `shift` times the change.
template <class V>
V Value(const V& a, const V& b, float e, float shift) {
    V v = (e == 1.0f) ? b : a + (b - a) * e;
    // From 0 to 10 with e 0.5 and shift 2 this gives 5 + 20 = 25.
    if (shift != 0.0f) v += (b - a) * shift;
    return v;
}

// Components outside the mask keep their current value: mask 2 turns (1, 2, 3) with value (9, 9,
// 9) into (1, 9, 3). Tweens with different masks can therefore share one transform.
template <class V>
V Masked(V current, const V& value, uint8_t mask) {
    for (int k = 0; k < V::length(); ++k)
        if (mask & (1u << k)) current[k] = value[k];
    return current;
}

Vector3 Xyz(const Vector4& v) { return Vector3(v.x, v.y, v.z); }

// Start orientation plus the shortest arc to the end one, kept as axis (xyz) and angle (w, radians).
Vector4 ShortestArc(const Quaternion& from, const Quaternion& to) {
    // The difference is in the local frame of `from`, so Apply has to multiply it on the right of
    // the start orientation.
    Quaternion delta = glm::inverse(from) * to;
    // q and -q are the same orientation; taking the one with w >= 0 keeps the angle within 180
    // degrees. A 270 degree turn becomes 90 degrees the other way.
    if (delta.w < 0.0f) delta = -delta;
    // Rounding can push w just above 1, where acos returns NaN.
    const float w = std::min(1.0f, delta.w);
    const float angle = 2.0f * std::acos(w);
    const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    // Nearly equal orientations have no usable axis, and dividing by s would blow up. With a zero
    // angle, any unit axis serves.
    if (s < 1e-6f) return Vector4(0.0f, 1.0f, 0.0f, 0.0f);
    return Vector4(delta.x / s, delta.y / s, delta.z / s, angle);
}

// Mixes the bits so that neighbouring swing numbers give unrelated results. It relies on unsigned
// multiplication wrapping around.
uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Swing k of a shake: every swing heads roughly opposite the last one, straying up to
// `randomness` degrees from the base axis. Derived from the seed alone, so no per-tween arrays.
Vector3 ShakeDirection(uint64_t seed, int k, const Vector3& base, float randomness) {
    const uint64_t h = SplitMix(seed ^ (static_cast<uint64_t>(k) * 0xD1B54A32D192ED03ull));
    // A float holds 24 bits exactly, so u1 and u2 stay in [0, 1) and never round up to 1. They use
    // separate bits of h.
    const float u1 = static_cast<float>(h >> 40) / static_cast<float>(1u << 24);
    const float u2 = static_cast<float>((h >> 16) & 0xFFFFFFu) / static_cast<float>(1u << 24);
    // The reference must not be nearly parallel to base, or the cross product shrinks to zero and
    // cannot be normalized. This expects base to have unit length.
    const Vector3 ref = std::fabs(base.x) < 0.9f ? Vec3::right : Vec3::up;
    const Vector3 p1 = glm::normalize(glm::cross(base, ref));
    const Vector3 p2 = glm::cross(base, p1);
    // phi picks the tilt axis around base, and u1 the signed tilt: randomness 90 with u1 0.75
    // tilts by 45 degrees.
    const float phi = 2.0f * Mathf::PI * u2;
    const Vector3 axis = p1 * std::cos(phi) + p2 * std::sin(phi);
    const float angle = randomness * (2.0f * u1 - 1.0f) * Mathf::Deg2Rad;
    const Vector3 dir = glm::angleAxis(angle, axis) * base;
    // Odd swings go along base and even ones against it, which gives the back-and-forth.
    return (k & 1) ? dir : -dir;
}

// Offsets at the swing points 0..segments; both ends are the start value.
Vector3 ShakePoint(const Vector4& strength, const Vector4& dirAndRandomness, uint64_t seed, int k, int segments,
                   bool fadeOut) {
    if (k <= 0 || k >= segments) return Vector3(0.0f);
    // With 10 segments, point 3 has amplitude 0.7. The strength is applied per component, so an
    // axis with strength 0 stays still.
    const float amplitude = fadeOut ? static_cast<float>(segments - k) / static_cast<float>(segments) : 1.0f;
    return ShakeDirection(seed, k, Xyz(dirAndRandomness), dirAndRandomness.w) * Xyz(strength) * amplitude;
}

Vector3 PunchOffset(const Vector4& punch, float vibrato, float elasticity, float e) {
    if (e <= 0.0f || e >= 1.0f) return Vector3(0.0f);
    float swing = std::sin(Mathf::PI * vibrato * e);
    if (swing < 0.0f) swing *= elasticity;
    return Xyz(punch) * (swing * (1.0f - e));
}

// Parabolic hops: exactly 0 at the start, between hops and at the end, jumpPower at each apex.
float JumpHeight(float power, float jumps, float e) {
    if (e <= 0.0f || e >= 1.0f) return 0.0f;
    const float phase = e * jumps;
    const float f = phase - std::floor(phase);
    // Peaks at f 0.5, where 4 * 0.5 * 0.5 is 1. With two jumps the first apex is at e 0.25.
    return 4.0f * power * f * (1.0f - f);
}

void SetRotation(Transform& tr, bool local, const Quaternion& q) {
    if (local) tr.SetLocalRotation(q);
    else tr.SetRotation(q);
}

// Counts the bytes that begin a character and stops at the start of the first one not wanted, so a
// character is never cut. If the second character takes two bytes after a one-byte first, one code
// point gives 1 byte and two give 3.
size_t Utf8PrefixBytes(const std::string& text, int codePoints) {
    size_t bytes = 0;
    int seen = 0;
    while (bytes < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[bytes]);
        if ((c & 0xC0u) != 0x80u) {
            if (seen == codePoints) break;
            ++seen;
        }
        ++bytes;
    }
    return bytes;
}

}  // namespace

// Reads the start value into a or qa just before the first write, so changes made to the target
// during the delay are respected.
void TweenManager::Startup(uint32_t i, bool callbacks) {
    Slot& s = At(i);
    Callbacks& cb = CallbacksAt(i);
    // Set before user code runs, so completing the tween from onStart does not run Startup again.
    s.started = true;
    Transform* tr = s.transform;
    switch (s.kind) {
        case Kind::FloatFn: s.a.x = cb.getFloat(); break;
        case Kind::FloatPtr: s.a.x = *static_cast<float*>(s.ptr); break;
        case Kind::Vector3Fn: s.a = Vector4(cb.getVector3(), 0.0f); break;
        case Kind::Vector3Ptr: s.a = Vector4(*static_cast<Vector3*>(s.ptr), 0.0f); break;
        case Kind::Vector4Fn: s.a = cb.getVector4(); break;
        case Kind::Vector4Ptr: s.a = *static_cast<Vector4*>(s.ptr); break;
        case Kind::Position: s.a = Vector4(s.local ? tr->localPosition() : tr->position(), 0.0f); break;
        case Kind::Scale:
        case Kind::PunchScale: s.a = Vector4(tr->localScale(), 0.0f); break;
        case Kind::PunchPosition: s.a = Vector4(tr->localPosition(), 0.0f); break;
        case Kind::RotateBy: s.qa = tr->localRotation(); break;
        case Kind::ShakeScale:
        case Kind::ShakePosition:
        case Kind::ShakeRotation:
            // The three shakes fill both a and qa; Apply uses the one that fits the kind.
            s.a = Vector4(s.kind == Kind::ShakeScale ? tr->localScale() : tr->localPosition(), 0.0f);
            s.qa = tr->localRotation();
            // No swing has index -1, so the first ShakeOffset call computes its end points.
            s.from.w = -1.0f;
            break;
        case Kind::RotateFast:
            s.qa = s.local ? tr->localRotation() : tr->rotation();
            // The arc is worked out once here, and each frame only scales its angle.
            s.c = ShortestArc(s.qa, s.qb);
            break;
        case Kind::LookAt: {
            s.qa = tr->rotation();
            const Vector3 dir = Xyz(s.b) - tr->position();
            // A point within about 1e-6 units of the transform gives no direction, so the
            // orientation is kept.
            s.qb = glm::dot(dir, dir) < 1e-12f ? s.qa : Quat::LookRotation(dir, Xyz(s.d));
            s.c = ShortestArc(s.qa, s.qb);
            break;
        }
        // Angles are interpolated one by one rather than along the shortest arc, so going from 0
        // to 720 makes two full turns.
        case Kind::RotateEuler: s.a = Vector4(s.local ? tr->localEulerAngles() : tr->eulerAngles(), 0.0f); break;
        case Kind::Jump: s.a = Vector4(tr->position(), 0.0f); break;
        // -1 differs from any real count, so the setter also gets the empty prefix at the start.
        case Kind::Text: s.shown = -1; break;
        case Kind::Sequence:
            s.playhead = -1.0;
            if (s.loops < 0 && s.duration <= 0.0) {
                spdlog::warn("Sequence: an empty timeline cannot loop forever; it plays once");
                s.loops = 1;
            }
            break;
        case Kind::Delay:
        case Kind::Virtual: break;
    }
    // Fired after the start value is read, so a callback that moves the target does not change
    // where the tween starts from.
    if (callbacks) Fire(cb.onStart);
}

void TweenManager::Apply(uint32_t i, int32_t cycle, float t) {
    Slot& s = At(i);
    const bool backwards = s.loopType == LoopType::Yoyo && (cycle & 1);
    // Time is mirrored before easing, so a yoyo's way back retraces the way out: t 0.25 in cycle 1
    // evaluates the ease at 0.75.
    const float e = EvaluateEase(s.ease, backwards ? 1.0f - t : t);
    const float shift = s.loopType == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;
    Transform* tr = s.transform;
    switch (s.kind) {
        case Kind::Delay:
        case Kind::Sequence: break;
        case Kind::FloatFn:
        case Kind::Virtual: CallbacksAt(i).setFloat(Value(s.a.x, s.b.x, e, shift)); break;
        case Kind::FloatPtr: *static_cast<float*>(s.ptr) = Value(s.a.x, s.b.x, e, shift); break;
        case Kind::Vector3Fn: CallbacksAt(i).setVector3(Value(Xyz(s.a), Xyz(s.b), e, shift)); break;
        case Kind::Vector3Ptr: *static_cast<Vector3*>(s.ptr) = Value(Xyz(s.a), Xyz(s.b), e, shift); break;
        case Kind::Vector4Fn: {
            Callbacks& cb = CallbacksAt(i);
            const Vector4 v = Value(s.a, s.b, e, shift);
            // A partial mask reads the value back each time, so changes made elsewhere to the
            // other components survive. A full mask needs no getter call.
            cb.setVector4(s.mask == 0xF ? v : Masked(cb.getVector4(), v, s.mask));
            break;
        }
        case Kind::Vector4Ptr: {
            Vector4& target = *static_cast<Vector4*>(s.ptr);
            target = Masked(target, Value(s.a, s.b, e, shift), s.mask);
            break;
        }
        case Kind::Text: ShowText(i, e); break;
        case Kind::Position: {
            const Vector3 v = Value(Xyz(s.a), Xyz(s.b), e, shift);
            if (s.local) tr->SetLocalPosition(Masked(tr->localPosition(), v, s.mask));
            else tr->SetPosition(s.mask == 0x7 ? v : Masked(tr->position(), v, s.mask));
            break;
        }
        case Kind::Scale: tr->SetLocalScale(Masked(tr->localScale(), Value(Xyz(s.a), Xyz(s.b), e, shift), s.mask)); break;
        case Kind::RotateFast:
        case Kind::LookAt:
            // An ease above 1 carries on past the end about the same axis. shift plays no part, so
            // incremental loops repeat the same arc.
            SetRotation(*tr, s.local, e == 1.0f ? s.qb : s.qa * glm::angleAxis(s.c.w * e, Xyz(s.c)));
            break;
        case Kind::RotateEuler: SetRotation(*tr, s.local, Quat::Euler(Value(Xyz(s.a), Xyz(s.b), e, shift))); break;
        // b is a change, not an end value: 90 degrees with e 0.5 and shift 1 turns 135 degrees
        // from the start.
        case Kind::RotateBy: tr->SetLocalRotation(s.qa * Quat::Euler(Xyz(s.b) * (e + shift))); break;
        case Kind::ShakePosition:
            // Added to the stored start value, not the current one, so offsets do not pile up from
            // frame to frame.
            tr->SetLocalPosition(Xyz(s.a) + ShakeOffset(s, e));
            break;
        case Kind::ShakeScale:
            tr->SetLocalScale(Xyz(s.a) + ShakeOffset(s, e));
            break;
        case Kind::ShakeRotation:
            tr->SetLocalRotation(s.qa * Quat::Euler(ShakeOffset(s, e)));
            break;
        case Kind::PunchPosition: tr->SetLocalPosition(Xyz(s.a) + PunchOffset(s.b, s.c.x, s.c.y, e)); break;
        case Kind::PunchScale: tr->SetLocalScale(Xyz(s.a) + PunchOffset(s.b, s.c.x, s.c.y, e)); break;
        case Kind::Jump: {
            // The zero shift makes incremental loops repeat the same jump. The hop is then added
            // to world y on top of the straight path.
            Vector3 p = Value(Xyz(s.a), Xyz(s.b), e, 0.0f);
            p.y += JumpHeight(s.c.x, s.c.y, e);
            tr->SetPosition(p);
            break;
        }
    }
}

Vector3 TweenManager::ShakeOffset(Slot& s, float e) {
    const int segments = static_cast<int>(s.d.x);
    // With 10 segments, e 0.34 gives u 3.4: swing 3, 40% of the way from point 3 to point 4.
    const float u = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
    const int k = static_cast<int>(std::floor(u));
    // Reached at e 1, and also with zero segments; the offset is then exactly zero.
    if (k >= segments) return Vector3(0.0f);
    if (static_cast<int>(s.from.w) != k) {
        // A new swing: its two ends are computed once, not every frame.
        s.from = Vector4(ShakePoint(s.b, s.c, s.seed, k, segments, s.fadeOut), static_cast<float>(k));
        // The same point becomes the start of swing k + 1, so the path has no jumps. Points depend
        // only on the seed and k, so playing backwards finds them again.
        s.to = Vector4(ShakePoint(s.b, s.c, s.seed, k + 1, segments, s.fadeOut), 0.0f);
    }
    const float f = u - static_cast<float>(k);
    return Xyz(s.from) + (Xyz(s.to) - Xyz(s.from)) * f;
}

void TweenManager::ShowText(uint32_t i, float e) {
    Slot& s = At(i);
    const int total = static_cast<int>(s.d.x);
    // Character n appears once n / total of the eased progress has passed.
    const int count = std::clamp(static_cast<int>(std::floor(e * static_cast<float>(total) + 1e-4f)), 0, total);
    // The setter runs only when the count changes. With 5 characters, e 0.5 shows 2, and an
    // overshooting ease is clamped to 0..5.
    if (count == s.shown) return;
    s.shown = count;
    Callbacks& cb = CallbacksAt(i);
    // The view points into the slot's own text, which Flush clears after the tween ends, so a
    // setter that keeps it must copy it.
    cb.setText(std::string_view(cb.text).substr(0, Utf8PrefixBytes(cb.text, count)));
}

}  // namespace engine
