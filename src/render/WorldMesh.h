#pragma once

#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "render/Mat4.h"

namespace vm {

/// What a triangle is made of: which grain the lit pass lays over its colour, or none for a lamp
/// that shines by itself, or the sky (drawn as it is, without light or fog). The values are the layers
/// of the renderer's surface textures.
enum class Surface { Sky = -2, Glow = -1, Paint = 0, Asphalt = 1, Concrete = 2, Pavement = 3, Hazard = 4, Tyre = 5 };

/// One corner of a drawn triangle, in world space.
struct WorldVertex {
  float position[3];
  float normal[3];
  float color[4];
  /// Where the surface's grain is read, from the world position across the face.
  float uv[2];
  /// The `Surface` as a number.
  float surface;
};

/// A corner of a flat outline: across (u) and up (v).
struct Outline2 {
  float u;
  float v;
};

/// The world's triangles for one frame, built on the CPU from simple shapes and
/// uploaded at once. Four lists: the ground (lit and shadowed, but casting no
/// shadow, so the stacked floors do not darken each other), still solid shapes and
/// moving ones (cars), both casting shadows, and see-through triangles drawn last, blended.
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
  /// A convex outline on the local ZY plane (u along Z, v along Y, counter-clockwise seen from +X),
  /// extruded from x = -0.5 to 0.5 and placed by `model`: a car's side profile, a wedge.
  void addPrism(const Mat4& model, std::span<const Outline2> outline, Color color);
  /// A flat quad in world space, its corners in order, facing where their winding says.
  void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);

  /// What the shapes added from now on are made of (paint until set).
  void setSurface(Surface surface) { surface_ = surface; }
  Surface surface() const { return surface_; }
  /// Multiplies the opacity of the shapes added from now on (1 until set): a see-through object's parts.
  void setFade(float fade) { fade_ = fade; }
  /// Solid shapes added from now on move (cars and their wheels): they go to their own list, so that
  /// the still car park's shadows can be baked once.
  void setMoving(bool moving) { moving_ = moving; }

  const std::vector<WorldVertex>& ground() const { return ground_; }
  const std::vector<WorldVertex>& opaque() const { return opaque_; }
  const std::vector<WorldVertex>& moving() const { return movingSolids_; }
  /// The sky's triangles (everything added as `Surface::Sky`), drawn behind all else.
  const std::vector<WorldVertex>& background() const { return background_; }
  const std::vector<WorldVertex>& transparent() const { return transparent_; }

 private:
  void emit(Vec3 p, Vec3 n, Color c);
  /// Applies the fade to `color` and picks the list it goes to: `solid`, or the see-through one.
  void route(Color& color, std::vector<WorldVertex>& solid);
  void quad(const Mat4& model, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);

  std::vector<WorldVertex> ground_;
  std::vector<WorldVertex> opaque_;
  std::vector<WorldVertex> movingSolids_;
  std::vector<WorldVertex> background_;
  std::vector<WorldVertex> transparent_;
  std::vector<WorldVertex>* target_ = &opaque_;
  Surface surface_ = Surface::Paint;
  float fade_ = 1;
  bool moving_ = false;
};

}  // namespace vm
