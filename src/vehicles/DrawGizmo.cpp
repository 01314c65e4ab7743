/*
 * Rebuilds the path from the active objects below this one, in walk order, then draws it pair by
 * pair. Anything stored in the path beforehand is discarded.
 */
#include "vehicles/DrawGizmo.h"

#include "platform/core/Describe.h"
#include "platform/core/SceneObject.h"

namespace vm {

VM_DEFINE_COMPONENT(DrawGizmo)

void DrawGizmo::describe(Describe<DrawGizmo>& d) { d.field("path", &DrawGizmo::path); }

void DrawGizmo::drawGizmos(DebugDraw& draw) {
  draw.setColor(Color::white());
  path.clear();
  // Unlike a driver's route, the drawing object itself is no waypoint.
  for (const auto& child : object().children()) {
    child->walk([&](SceneObject& o) { path.emplace_back(&o); }, Visit::ActiveOnly);
  }
  // Starts at 1 because each step looks back one waypoint; fewer than two draw nothing.
  for (std::size_t i = 1; i < path.size(); ++i) {
    const Vec3 from = path[i - 1]->transform().position();
    const Vec3 to = path[i]->transform().position();
    draw.line(from, to);
    draw.wireSphere(to, kWaypointRadius);
  }
}

}  // namespace vm
