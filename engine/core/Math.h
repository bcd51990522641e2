#pragma once
// The game's spatial conventions, held in one place: left-handed, Y up, Z forward, X right,
// metres and seconds. Euler angles are degrees, applied roll (Z), then pitch (X), then yaw (Y),
// and read back in 0..360. Positive pitch looks down; a yaw of 90 faces +X.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace nw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a; unclamped

namespace math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

Quat Euler(Vec3 degrees);
inline Quat Euler(float pitch, float yaw, float roll) { return Euler(Vec3{pitch, yaw, roll}); }
// Degrees in 0..360 that Euler() turns back into the same rotation.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, Vec3 axis);
Quat Identity();
// Rotation whose forward is `forward` and whose up is as close to `up` as possible; identity for a
// zero forward.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
Quat Slerp(const Quat& a, const Quat& b, float t);  // t clamped to 0..1
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
float LerpUnclamped(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);
float InverseLerp(float a, float b, float v);  // clamped; 0 when a == b
// Signed shortest difference from `current` to `target` in degrees, in -180..180.
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
float MoveTowardsAngle(float current, float target, float maxDelta);
float Repeat(float t, float length);  // t wrapped into 0..length
float PingPong(float t, float length);
// Critically damped spring towards target; `velocity` is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
// Round to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundHalfEven(float v);
int RoundToInt(float v);
bool Approximately(float a, float b);
// Vector slerp that copes with zero-length ends by falling back to a linear blend.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
Vec3 SafeNormalize(Vec3 v);
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
float AngleBetween(Vec3 from, Vec3 to);  // degrees, 0..180

}  // namespace math
}  // namespace nw
