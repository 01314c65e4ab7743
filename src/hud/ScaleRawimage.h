#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vm {

class TouchControl;

/// Squashes an on-screen pedal image while it is held and lets it spring back when released.
class ScaleRawimage : public Component {
  VM_COMPONENT(ScaleRawimage)
 public:
  float input = 0;
  /// How fast the image squashes while held, per second.
  float sensitivity = 5;
  /// How fast it springs back, per second.
  float gravity = 2;

  void Start() override;
  void Update() override;

 private:
  float scaleY_ = 0;
  Ref<TouchControl> ui_;
};

}  // namespace vm
