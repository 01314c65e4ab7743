#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace vm {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  const Vec3 n = axis.normalized();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {std::cos(half), n.x * s, n.y * s, n.z * s};
}

Quat Quat::euler(Vec3 d) {
  // Applied z, then x, then y: q = qy * qx * qz.
  return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) * angleAxis(d.z, Vec3::forward());
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::rotate(Vec3 v) const {
  const Vec3 u{x, y, z};
  const Vec3 t = u.cross(v) * 2.0f;
  return v + t * w + u.cross(t);
}

Quat Quat::normalized() const {
  const float len = std::sqrt(w * w + x * x + y * y + z * z);
  if (len < 1e-12f) return identity();
  return {w / len, x / len, y / len, z / len};
}

float wrapDegrees(float degrees) {
  // Most angles are within one turn already, where fmod would return them unchanged.
  float r = degrees > -360.0f && degrees < 360.0f ? degrees : std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 Quat::eulerAngles() const {
  // Rotation matrix entries of q = qy * qx * qz, solved for x, then y and z.
  const Quat q = normalized();
  const double qw = q.w, qx = q.x, qy = q.y, qz = q.z;
  const double m12 = 2.0 * (qy * qz - qw * qx);  // row 1, column 2
  const double sinX = std::clamp(-m12, -1.0, 1.0);
  const double ax = std::asin(sinX);
  double ay;
  double az;
  if (std::abs(sinX) < 0.9999995) {
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold the roll into the heading.
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    ay = std::atan2(-m20, m00);
    az = 0.0;
  }
  constexpr double toDeg = 180.0 / 3.14159265358979323846;
  return {wrapDegrees(static_cast<float>(ax * toDeg)), wrapDegrees(static_cast<float>(ay * toDeg)),
          wrapDegrees(static_cast<float>(az * toDeg))};
}

float angleBetween(const Quat& a, const Quat& b) {
  const Quat d = a.inverse() * b;
  const float w = std::clamp(std::abs(d.normalized().w), 0.0f, 1.0f);
  return 2.0f * std::acos(w) * kRadToDeg;
}

}  // namespace vm
