#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace vm {

/// A 4 x 4 matrix in column-major order, as OpenGL takes it.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 scaling(Vec3 s);
  static Mat4 rotation(const Quat& q);
  /// Position, then rotation, then scale, as a scene object's transform places a point.
  static Mat4 trs(Vec3 position, const Quat& rotation, Vec3 scale);
  /// A view from `eye` towards `target` in the game's left-handed world (+X stays on the screen's right).
  static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
  /// Perspective projection; `fovY` in degrees.
  static Mat4 perspective(float fovY, float aspect, float nearClip, float farClip);
  /// Orthographic projection of the box [l, r] x [b, t] x [n, f].
  static Mat4 orthographic(float l, float r, float b, float t, float n, float f);

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
  Vec3 transformPoint(Vec3 p) const;
};

}  // namespace vm
