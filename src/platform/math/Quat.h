#pragma once

#include "platform/math/Vec3.h"

namespace vm {

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

/// A unit quaternion for rotations. Euler angles are in degrees and are
/// applied z first, then x, then y (so the y angle is the heading).
struct Quat {
  float w = 1;
  float x = 0;
  float y = 0;
  float z = 0;

  static constexpr Quat identity() { return {}; }
  /// Rotation of `degrees` about `axis` (normalised here).
  static Quat angleAxis(float degrees, Vec3 axis);
  /// Rotation from Euler angles in degrees, applied z, then x, then y.
  static Quat euler(Vec3 degrees);
  static Quat euler(float x, float y, float z) { return euler({x, y, z}); }

  /// Euler angles in degrees, each in [0, 360), such that euler(angles) == *this.
  Vec3 eulerAngles() const;

  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const { return rotate(v); }
  Vec3 rotate(Vec3 v) const;
  Quat inverse() const { return {w, -x, -y, -z}; }
  Quat normalized() const;
  bool operator==(const Quat&) const = default;
};

/// Angle in degrees between two rotations (0 when equal, up to 180).
float angleBetween(const Quat& a, const Quat& b);

/// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);

}  // namespace vm
