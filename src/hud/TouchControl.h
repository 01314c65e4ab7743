#pragma once

#include "platform/core/Component.h"

namespace vm {

/// An on-screen pedal: `pressed` is true while the player holds it. The window
/// (or a test) reports the pointer going down and up on it.
class TouchControl : public Component {
  VM_COMPONENT(TouchControl)
 public:
  bool pressed = false;

  /// The pointer went down on the pedal.
  void OnPointerDown() { pressed = true; }
  /// The pointer was lifted (or left the pedal).
  void OnPointerUp() { pressed = false; }
};

}  // namespace vm
