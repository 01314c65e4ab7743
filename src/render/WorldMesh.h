#pragma once

#include <cstdint>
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

/// One part of the world's triangles: solid shapes, which cast shadows; the ground, lit and shadowed but
/// casting none, so that the stacked floors do not darken each other; and see-through triangles, drawn
/// last, blended.
struct WorldLayer {
  std::vector<WorldVertex> solids;
  std::vector<WorldVertex> ground;
  std::vector<WorldVertex> seeThrough;

  void clear();
};

/// The world's triangles, built on the CPU from simple shapes, in two layers: the still car park, which
/// is kept from frame to frame and built again only when it changes, and what moves (cars, checkpoints,
/// the bay, effects, skid marks), built every frame; and the sky behind both.
class WorldMesh {
 public:
  /// Empties both layers and the sky.
  void clear();
  /// Empties what moves and the sky; the still car park stays as it is.
  void clearMoving();

  /// A unit cube centred on the origin, placed by `model`.
  void addBox(const Mat4& model, Color color);
  /// A unit cylinder (diameter 1, length 1) along the local X axis, placed by `model`.
  void addCylinder(const Mat4& model, Color color, int segments = 14);
  /// A flat arrow on the local XZ plane pointing along +Z, 0.6 wide, its tip the point furthest from the origin (z =
  /// 0.5).
  void addArrow(const Mat4& model, Color color);
  /// A flat ring on the local XZ plane of outer radius 0.5 and the given inner radius.
  void addRing(const Mat4& model, Color color, float innerRadius, int segments = 24);
  /// A flat unit square on the local XZ plane centred on the origin, facing local +Y: a mark painted
  /// on the ground, of which only the top is ever seen.
  void addDecal(const Mat4& model, Color color);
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
  /// Shapes added from now on move (cars and their wheels, effects, skid marks): they go to the moving
  /// layer, so that the still car park can be kept and its shadows baked once.
  void setMoving(bool moving) { moving_ = moving; }

  const WorldLayer& still() const { return still_; }
  const WorldLayer& moving() const { return movingLayer_; }
  /// The sky's triangles (everything added as `Surface::Sky`), drawn behind all else.
  const std::vector<WorldVertex>& background() const { return background_; }
  /// Changes whenever the still layer does, and differs between any two meshes' still layers: what a
  /// renderer keeps of the still car park is kept while this stays the same.
  std::uint64_t stillStamp() const { return stillStamp_; }

 private:
  void emit(Vec3 p, Vec3 n, Color c);
  /// Applies the fade to `color` and picks the list it goes to: the layer's solids or ground
  /// (`ground`), its see-through list, or the sky.
  void route(Color& color, bool ground);
  void quad(const Mat4& model, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
  void stillChanged();

  WorldLayer still_;
  WorldLayer movingLayer_;
  std::vector<WorldVertex> background_;
  std::vector<WorldVertex>* target_ = &still_.solids;
  Surface surface_ = Surface::Paint;
  float fade_ = 1;
  bool moving_ = false;
  std::uint64_t stillStamp_ = 0;
};

}  // namespace vm
