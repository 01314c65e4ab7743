/*
 * Follows each pointer by its id from press to release. A press is offered to the steering first,
 * then to the targets the UI last drew, and the target hit is copied into held_. Later moves and
 * the release act on that copy, so a redraw in between does not change what the pointer holds.
 */
#include "render/PointerRouter.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "render/OnScreenSteering.h"

namespace vm {

void PointerRouter::down(Engine& engine, const UiPainter& ui, OnScreenSteering& steering, const CanvasLayout& layout,
                         float x, float y, PointerId id) {
  engine.input().setPointer(x, y, true);
  // While one pointer holds the steering, another's press goes straight to the UI targets.
  if (!steering_ && steering.pointerDown(layout, x, y)) {
    steering_ = id;
    return;
  }
  const auto& targets = ui.targets();
  // Drawn last is on top.
  auto hit =
      std::find_if(targets.rbegin(), targets.rend(), [&](const PointerTarget& t) { return t.rect.contains(x, y); });
  if (hit == targets.rend()) return;
  const PointerTarget& held = held_[id] = *hit;
  if (held.kind == PointerTarget::Kind::Pedal) {
    // The pedal's own operations, by name, as any caller of the game's operations uses them.
    if (Component* pedal = held.component.get()) pedal->call("OnPointerDown");
  } else if (held.kind == PointerTarget::Kind::Slider) {
    // The press itself already moves the slider to the pointer, before any drag.
    dragSlider(held, x);
  }
}

void PointerRouter::dragSlider(const PointerTarget& held, float x) {
  auto* slider = dynamic_cast<Slider*>(held.component.get());
  if (!slider || held.rect.width() <= 0) return;
  // On a track from 100 to 300, x of 250 gives 0.75; a pointer dragged past an end stays at that
  // end's value.
  const float t = std::clamp((x - held.rect.x0) / held.rect.width(), 0.0f, 1.0f);
  slider->setValue(slider->minValue() + t * (slider->maxValue() - slider->minValue()));
}

void PointerRouter::moved(Engine& engine, OnScreenSteering& steering, const CanvasLayout& layout, float x, float y,
                          int windowWidth, PointerId id) {
  const auto held = held_.find(id);
  engine.input().setPointer(x, y, held != held_.end() || steering_ == id);
  // With no holder, moves still pass through, since tilt steering follows a pointer that is not
  // pressed.
  if (!steering_ || steering_ == id) steering.pointerMoved(layout, x, y, windowWidth);
  if (held != held_.end() && held->second.kind == PointerTarget::Kind::Slider) dragSlider(held->second, x);
}

void PointerRouter::up(Engine& engine, OnScreenSteering& steering, float x, float y, PointerId id) {
  engine.input().setPointer(x, y, false);
  // Lifting a finger from a pedal must not centre a wheel another finger holds.
  if (!steering_ || steering_ == id) {
    steering.pointerUp();
    steering_.reset();
  }
  const auto found = held_.find(id);
  if (found == held_.end()) return;
  // Copied because the erase destroys the entry, which is gone before the operation below runs.
  const PointerTarget held = found->second;
  held_.erase(found);
  switch (held.kind) {
    case PointerTarget::Kind::Button:
      // Sliding off a button before letting go cancels the press.
      if (held.rect.contains(x, y))
        if (auto* button = dynamic_cast<Button*>(held.component.get())) {
          std::string why;
          if (!button->press(&why)) engine.log().warning("button " + button->object().name() + ": " + why);
        }
      break;
    case PointerTarget::Kind::Pedal:
      // Unlike a button, a pedal is let go wherever the pointer lifts, or it would stay down.
      if (Component* pedal = held.component.get()) pedal->call("OnPointerUp");
      break;
    case PointerTarget::Kind::Slider:
      break;
  }
}

}  // namespace vm
