#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "render/Mat4.h"

namespace vm {

/// One corner of a drawn triangle, in world space.
struct WorldVertex {
  float position[3];
  float normal[3];
  float color[4];
};

/// The world's triangles for one frame, built on the CPU from simple shapes and
/// uploaded at once. Three lists: the ground (lit and shadowed, but casting no
/// shadow, so the stacked floors do not darken each other), solid shapes that
/// cast shadows, and see-through triangles drawn last, blended.
class WorldMesh {
 public:
  void clear();

  /// A unit cube centred on the origin, placed by `model`.
  void addBox(const Mat4& model, Color color);
  /// A unit cylinder (diameter 1, length 1) along the local X axis, placed by `model`.
  void addCylinder(const Mat4& model, Color color, int segments = 14);
  /// A flat arrow on the local XZ plane pointing along +Z, 0.6 wide, its tip the point furthest from the origin (z =
  /// 0.5).
  void addArrow(const Mat4& model, Color color);
  /// A flat ring on the local XZ plane of outer radius 0.5 and the given inner radius.
  void addRing(const Mat4& model, Color color, float innerRadius, int segments = 24);
  /// One ground triangle in world space (see-through when its alpha is below 1); its normal faces up.
  void addTriangle(Vec3 a, Vec3 b, Vec3 c, Color color);

  const std::vector<WorldVertex>& ground() const { return ground_; }
  const std::vector<WorldVertex>& opaque() const { return opaque_; }
  const std::vector<WorldVertex>& transparent() const { return transparent_; }

 private:
  void emit(Vec3 p, Vec3 n, Color c);
  void quad(const Mat4& model, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);

  std::vector<WorldVertex> ground_;
  std::vector<WorldVertex> opaque_;
  std::vector<WorldVertex> transparent_;
  std::vector<WorldVertex>* target_ = &opaque_;
};

}  // namespace vm
