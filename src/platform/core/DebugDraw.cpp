/*
 * Gathers the lines and spheres drawn by active components into one collector per engine,
 * replacing the previous collection each time.
 */
#include "platform/core/DebugDraw.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace vm {

DebugDraw& DebugDraw::of(Engine& engine) { return engine.classState<DebugDraw>(); }

void DebugDraw::clear() {
  color_ = Color::white();
  lines_.clear();
  spheres_.clear();
}

void DebugDraw::collect(Engine& engine) {
  clear();
  engine.walkActive([&](SceneObject& object) {
    for (const auto& component : object.components()) {
      // GizmoDrawer is separate from Component, so only a runtime cast finds the components that
      // draw.
      auto* drawer = dynamic_cast<GizmoDrawer*>(component.get());
      if (drawer && component->isActiveAndEnabled()) drawer->drawGizmos(*this);
    }
  });
}

}  // namespace vm
