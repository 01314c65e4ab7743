/*
 * Registers the pedal's held flag and its two pointer handlers under names, beside the inline
 * handlers themselves.
 */
#include "hud/TouchControl.h"

#include "platform/core/Describe.h"

namespace vm {

VM_DEFINE_COMPONENT(TouchControl)

void TouchControl::describe(Describe<TouchControl>& d) {
  d.field("pressed", &TouchControl::pressed)
      .op("OnPointerDown", &TouchControl::OnPointerDown)
      .op("OnPointerUp", &TouchControl::OnPointerUp);
}

}  // namespace vm
