#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"

namespace vm {

class Engine;
class DebugDraw;

/// A component that draws editing aids (routes, volumes) when asked. The
/// running game never asks; the level-editing view and tests call
/// DebugDraw::collect, which gives every active, enabled drawer its turn.
class GizmoDrawer {
 public:
  virtual ~GizmoDrawer() = default;
  /// Draws this component's aids into `draw`.
  virtual void drawGizmos(DebugDraw& draw) = 0;
};

/// A straight line of one colour, world space.
struct DebugLine {
  Vec3 from;
  Vec3 to;
  Color color;
};

/// A wire sphere of one colour, world space.
struct DebugSphere {
  Vec3 center;
  float radius = 0;
  Color color;
};

/// What the editing aids drew: lines and wire spheres, one list of each, in
/// drawing order. One collector per engine (`DebugDraw::of`); a viewer draws
/// the lists, headless tests read them.
class DebugDraw {
 public:
  /// The collector of `engine`, made on first use.
  static DebugDraw& of(Engine& engine);

  /// Colour of what is drawn next.
  void setColor(Color color) { color_ = color; }
  Color color() const { return color_; }
  void line(Vec3 from, Vec3 to) { lines_.push_back({from, to, color_}); }
  void wireSphere(Vec3 center, float radius) { spheres_.push_back({center, radius, color_}); }

  /// Forgets what was drawn and sets the colour back to white.
  void clear();
  /// Clears, then lets every active, enabled GizmoDrawer of the loaded scenes draw, in scene order.
  void collect(Engine& engine);

  const std::vector<DebugLine>& lines() const { return lines_; }
  const std::vector<DebugSphere>& spheres() const { return spheres_; }

 private:
  Color color_ = Color::white();
  std::vector<DebugLine> lines_;
  std::vector<DebugSphere> spheres_;
};

}  // namespace vm
