#pragma once
// Scalar and vector helpers with the engine conventions the gameplay code was written against:
// angles in degrees, +Y up, +Z forward, Euler angles applied Z, then X, then Y.
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);          // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);  // shortest signed difference, in (-180, 180]
float LerpAngle(float a, float b, float t);
float Sign(float v);                            // 1 for v >= 0, else -1
bool Approximately(float a, float b);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
// Critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
// SmoothDamp that turns the short way round (350 -> 10 goes up by 20 degrees).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);
}  // namespace Mathf

namespace Vec3 {
inline const Vector3 zero{0, 0, 0}, one{1, 1, 1}, up{0, 1, 0}, down{0, -1, 0}, forward{0, 0, 1}, back{0, 0, -1},
    right{1, 0, 0}, left{-1, 0, 0};
float Distance(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);            // zero stays zero
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
float Angle(const Vector3& from, const Vector3& to);        // unsigned, degrees
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
}  // namespace Vec3

namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};
Quaternion Euler(float x, float y, float z);  // degrees
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);     // degrees, each in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose +Z looks along forward with +Y as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
// a * b to the bit, its four components at once: each one's four products are added in the same
// order as glm's (a plain multiply and add each, no fused step), in four lanes instead of one.
inline Quaternion Product(const Quaternion& a, const Quaternion& b) {
    typedef float Lanes __attribute__((vector_size(16)));
    const Lanes t0 = Lanes{a.w, a.w, a.w, a.w} * Lanes{b.w, b.x, b.y, b.z};
    const Lanes t1 = Lanes{-a.x, a.x, a.y, a.z} * Lanes{b.x, b.w, b.w, b.w};
    const Lanes t2 = Lanes{-a.y, a.y, a.z, a.x} * Lanes{b.y, b.z, b.x, b.y};
    const Lanes t3 = Lanes{a.z, a.z, a.x, a.y} * Lanes{b.z, b.y, b.z, b.x};
    const Lanes r = ((t0 + t1) + t2) - t3;
    return {r[0], r[1], r[2], r[3]};
}
}  // namespace Quat

}  // namespace engine
