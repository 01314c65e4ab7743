/*
 * Animates a pedal's height from the held flag of the TouchControl on the same object, which Start
 * looks up; without one the pedal counts as released.
 */
#include "hud/ScaleRawimage.h"

#include <algorithm>

#include "hud/TouchControl.h"
#include "platform/core/Describe.h"
#include "platform/core/Engine.h"

namespace vm {

VM_DEFINE_COMPONENT(ScaleRawimage)

void ScaleRawimage::describe(Describe<ScaleRawimage>& d) {
  d.field("input", &ScaleRawimage::input)
      .field("sensitivity", &ScaleRawimage::sensitivity)
      .field("gravity", &ScaleRawimage::gravity);
}

void ScaleRawimage::Start() {
  // Replaces any value set through the described field; 0.5 + 0.5 gives full height at rest.
  input = 0.5f;
  scaleY_ = 0.5f;
  ui_ = object().getComponent<TouchControl>();
}

void ScaleRawimage::Update() {
  const TouchControl* touch = ui_.get();
  const bool pressed = touch && touch->pressed;
  const float dt = static_cast<float>(engine().time().deltaTime());
  // The scale keeps the unclamped value of its last change; only `input` is clamped.
  if (pressed && input > 0.2f) {
    input -= dt * sensitivity;
    transform().setLocalScale({1, scaleY_ + input, 1});
  } else if (!pressed && input < 0.49f) {
    // Growth stops at 0.49, so `input` may settle just short of 0.5.
    input += dt * gravity;
    transform().setLocalScale({1, scaleY_ + input, 1});
  }
  input = std::clamp(input, 0.2f, 0.5f);
}

}  // namespace vm
