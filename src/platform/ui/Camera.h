#pragma once

#include "platform/core/Component.h"

namespace vm {

/// A view into the world. Only its enabled flag matters to the game; the
/// desktop renderer draws from the enabled camera that was enabled last.
class Camera : public Component {
  VM_COMPONENT(Camera)
 public:
  /// Vertical field of view, degrees.
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;

  void reportState(nlohmann::json& out) const override;
};

}  // namespace vm
