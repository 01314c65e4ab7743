#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Camera.h"
#include "render/WorldRenderer.h"

namespace vm {

class Camera;
class Engine;

/// Chooses the camera the world is drawn from: of the enabled cameras, the one
/// that was enabled last (a car's own view switched on wins over the chase
/// view that stays on). Without any camera it looks at the scene from above.
class CameraPicker {
 public:
  /// Updates the choice from the cameras enabled this frame.
  void update(Engine& engine);
  /// The chosen camera, or nullptr.
  Camera* current() const { return current_.get(); }
  /// The car the chosen camera rides in (its body would fill the view), or nullptr.
  const SceneObject* ridingIn() const;
  /// The view of the chosen camera for a window of `aspect` (width / height).
  WorldView view(Engine& engine, float aspect) const;

 private:
  std::vector<Ref<Camera>> enabledBefore_;
  Ref<Camera> current_;
};

}  // namespace vm
