#include "render/PointerRouter.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "render/OnScreenSteering.h"

namespace vm {

void PointerRouter::down(Engine& engine, const UiPainter& ui, OnScreenSteering& steering, const CanvasLayout& layout,
                         float x, float y) {
  engine.input().setPointer(x, y, true);
  if (steering.pointerDown(layout, x, y)) return;
  const auto& targets = ui.targets();
  // Drawn last is on top.
  auto hit =
      std::find_if(targets.rbegin(), targets.rend(), [&](const PointerTarget& t) { return t.rect.contains(x, y); });
  if (hit == targets.rend()) return;
  held_ = *hit;
  holding_ = true;
  if (held_.kind == PointerTarget::Kind::Pedal) {
    // The pedal's own operations, by name, as any caller of the game's operations uses them.
    if (Component* pedal = held_.component.get()) pedal->call("OnPointerDown");
  } else if (held_.kind == PointerTarget::Kind::Slider) {
    dragSlider(x);
  }
}

void PointerRouter::dragSlider(float x) {
  auto* slider = dynamic_cast<Slider*>(held_.component.get());
  if (!slider || held_.rect.width() <= 0) return;
  const float t = std::clamp((x - held_.rect.x0) / held_.rect.width(), 0.0f, 1.0f);
  slider->setValue(slider->minValue() + t * (slider->maxValue() - slider->minValue()));
}

void PointerRouter::moved(Engine& engine, OnScreenSteering& steering, const CanvasLayout& layout, float x, float y,
                          int windowWidth) {
  engine.input().setPointer(x, y, holding_);
  steering.pointerMoved(layout, x, y, windowWidth);
  if (holding_ && held_.kind == PointerTarget::Kind::Slider) dragSlider(x);
}

void PointerRouter::up(Engine& engine, OnScreenSteering& steering, float x, float y) {
  engine.input().setPointer(x, y, false);
  steering.pointerUp();
  if (!holding_) return;
  holding_ = false;
  switch (held_.kind) {
    case PointerTarget::Kind::Button:
      if (held_.rect.contains(x, y))
        if (auto* button = dynamic_cast<Button*>(held_.component.get())) {
          std::string why;
          if (!button->press(&why)) engine.log().warning("button " + button->object().name() + ": " + why);
        }
      break;
    case PointerTarget::Kind::Pedal:
      if (Component* pedal = held_.component.get()) pedal->call("OnPointerUp");
      break;
    case PointerTarget::Kind::Slider:
      break;
  }
  held_ = {};
}

}  // namespace vm
