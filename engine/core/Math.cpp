/*
 * Provides the rotation, interpolation and angle arithmetic for the engine's conventions. Angles
 * go in and out as degrees and become radians only around the trigonometric calls. The angle
 * functions build on Repeat and DeltaAngle to take the short way round, and the inputs of acos and
 * asin are limited to their valid range because rounding could otherwise yield NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace nw::math {

namespace {
float Wrap360(float deg) {
  // fmod keeps the sign, so -30 stays -30 and becomes 330 below. A tiny negative value plus 360
  // can round to exactly 360, which the last test turns into 0.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quat Euler(Vec3 d) {
  const Quat qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
  const Quat qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
  const Quat qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
  // The rightmost factor acts first.
  return glm::normalize(qy * qx * qz);
}

Vec3 ToEuler(const Quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  const Mat3 m = glm::mat3_cast(glm::normalize(q));
  const float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
  const float m20 = m[0][2], m00 = m[0][0];
  // With this order of rotations, m12 is minus the sine of the pitch.
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Looking straight up or down, yaw and roll turn about the same axis and can't be told apart,
    // so roll is set to 0 and yaw takes the whole turn.
    y = std::atan2(-m20, m00);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
  return glm::angleAxis(degrees * kDeg2Rad, SafeNormalize(axis));
}

Quat Identity() { return Quat(1, 0, 0, 0); }

Quat LookRotation(Vec3 forward, Vec3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return Identity();
  const Vec3 z = glm::normalize(forward);
  Vec3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-12f) {
    // Looking straight along `up`: pick any right vector perpendicular to forward.
    x = glm::cross(std::abs(z.y) < 0.9f ? kUp : kRight, z);
  }
  x = glm::normalize(x);
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(Mat3(x, y, z)));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
  // half the angle: 0.707 gives 45, doubled to 90 degrees.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Rotations closer than about 0.16 degrees count as equal, and RotateTowards then lands on its
  // target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(Color a, Color b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float Repeat(float t, float length) {
  // floor makes negative values wrap upwards: -30 with length 360 gives 330.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 3, t = 4 is one past the turning point and gives 2.
  return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
  // -20.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The result isn't wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float d = DeltaAngle(current, target);
  // Within reach, the target is returned as given; otherwise the result continues from current and
  // may leave 0..360.
  if (-maxDelta < d && d < maxDelta) return target;
  return MoveTowards(current, current + d, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance the spring sees is what limits its speed.
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float originalTarget = target;
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step has passed the real target: the value stops there and the velocity becomes
  // 0.
  if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
    out = originalTarget;
    velocity = dt > 0 ? (out - originalTarget) / dt : 0.0f;
  }
  return out;
}

float RoundHalfEven(float v) { return std::nearbyint(v); }  // default rounding mode: to even
int RoundToInt(float v) { return static_cast<int>(RoundHalfEven(v)); }

bool Approximately(float a, float b) {
  // The tolerance grows with the larger value but never drops below about 9.5e-7, so values near
  // zero can still match.
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1.1920929e-7f * 8.0f);
}

Vec3 SafeNormalize(Vec3 v) {
  const float len = glm::length(v);
  return len > 1e-6f ? v / len : Vec3{0.0f};
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
  t = Clamp01(t);
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const Vec3 na = a / la, nb = b / lb;
  const float dot = Clamp(glm::dot(na, nb), -1.0f, 1.0f);
  const float theta = std::acos(dot) * t;
  // The part of nb at right angles to na; together they span the plane of the turn. Halfway from
  // (2,0,0) to (0,0,4) the direction is at 45 degrees and the length is 3.
  Vec3 rel = nb - na * dot;
  // Parallel or opposite directions define no such plane, so blend in a straight line.
  if (glm::dot(rel, rel) < 1e-12f) return a + (b - a) * t;
  rel = glm::normalize(rel);
  return (na * std::cos(theta) + rel * std::sin(theta)) * LerpUnclamped(la, lb, t);
}

float AngleBetween(Vec3 from, Vec3 to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  const float unsignedAngle = AngleBetween(from, to);
  const Vec3 c = glm::cross(from, to);
  // Forward to right about up is +90, matching positive yaw. When the cross product is zero the
  // angle stays positive.
  return glm::dot(axis, c) < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace nw::math
