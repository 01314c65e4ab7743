/*
 * Builds transforms, views and projections and multiplies them. Points are columns, so in a * b
 * the right-hand matrix acts first, and a full chain reads projection * view * model. The builders
 * start from the identity and write only the cells they need.
 */
#include "render/Mat4.h"

#include <cmath>

namespace vm {

Mat4 Mat4::translation(Vec3 t) {
  Mat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::scaling(Vec3 s) {
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Mat4 Mat4::rotation(const Quat& q) {
  Mat4 r;
  // The columns of a rotation are where it sends the X, Y and Z axes.
  const Vec3 axes[3] = {q.rotate(Vec3::right()), q.rotate(Vec3::up()), q.rotate(Vec3::forward())};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  return r;
}

Mat4 Mat4::trs(Vec3 position, const Quat& rotation, Vec3 scale) {
  return translation(position) * Mat4::rotation(rotation) * scaling(scale);
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
  const Vec3 f = (target - eye).normalized();
  // The world is left-handed (+X right, +Y up, +Z forward): right = up x forward keeps +X on the right.
  Vec3 s = up.cross(f).normalized();
  // A view straight along up leaves the cross product without length. Looking straight down, this
  // one gives +X.
  if (s.length() < 1e-6f) s = Vec3::forward().cross(f).normalized();
  const Vec3 u = f.cross(s);
  Mat4 r;
  r.at(0, 0) = s.x;
  r.at(0, 1) = s.y;
  r.at(0, 2) = s.z;
  r.at(1, 0) = u.x;
  r.at(1, 1) = u.y;
  r.at(1, 2) = u.z;
  // OpenGL's eye looks down -Z, hence the negated forward row. It mirrors the left-handed world,
  // which reverses the winding of triangles.
  r.at(2, 0) = -f.x;
  r.at(2, 1) = -f.y;
  r.at(2, 2) = -f.z;
  r.at(0, 3) = -s.dot(eye);
  r.at(1, 3) = -u.dot(eye);
  r.at(2, 3) = f.dot(eye);
  return r;
}

Mat4 Mat4::perspective(float fovY, float aspect, float nearClip, float farClip) {
  const float f = 1.0f / std::tan(fovY * kDegToRad / 2);
  Mat4 r;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // Depth becomes -1 at the near plane and 1 at the far one after the division by w = -z. Near 1
  // and far 3 give cells -2 and -3: z = -1 yields -1 / 1, z = -3 yields 3 / 3.
  r.at(2, 2) = (farClip + nearClip) / (nearClip - farClip);
  r.at(2, 3) = 2 * farClip * nearClip / (nearClip - farClip);
  r.at(3, 2) = -1;
  r.at(3, 3) = 0;
  return r;
}

Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
  Mat4 o;
  o.at(0, 0) = 2 / (r - l);
  o.at(1, 1) = 2 / (t - b);
  o.at(2, 2) = -2 / (f - n);
  o.at(0, 3) = -(r + l) / (r - l);
  o.at(1, 3) = -(t + b) / (t - b);
  o.at(2, 3) = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
      r.at(row, col) = sum;
    }
  return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
  const float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  const float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  const float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // With a perspective matrix, w is 0 for a point in the eye's plane; it comes back undivided.
  return w != 0 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

}  // namespace vm
