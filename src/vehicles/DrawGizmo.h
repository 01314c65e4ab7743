#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DebugDraw.h"
#include "platform/core/Ref.h"

namespace vm {

class SceneObject;

/// Draws the route below its object while levels are edited: a white line from
/// each waypoint to the next and a small wire sphere around each one after the
/// first. The running game never draws it.
class DrawGizmo : public Component, public GizmoDrawer {
  VM_COMPONENT(DrawGizmo)
 public:
  /// The drawn waypoints: the active descendants of this object, itself left out; rebuilt at every drawing.
  std::vector<Ref<SceneObject>> path;

  /// Radius of the wire sphere around each waypoint.
  static constexpr float kWaypointRadius = 0.1f;

  void drawGizmos(DebugDraw& draw) override;
};

}  // namespace vm
