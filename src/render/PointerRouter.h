#pragma once

#include "platform/core/Ref.h"
#include "render/UiPainter.h"

namespace vm {

class Engine;
class OnScreenSteering;

/// Turns the pointer (mouse or touch) into presses of what the UI last drew:
/// a button runs its bound operation when released over it, a slider follows
/// the pointer while dragged (its listeners are told, as a player's drag
/// tells them), a pedal is held while the pointer is down on it. The
/// on-screen steering gets first pick.
class PointerRouter {
 public:
  void down(Engine& engine, const UiPainter& ui, OnScreenSteering& steering, const CanvasLayout& layout, float x,
            float y);
  void moved(Engine& engine, OnScreenSteering& steering, const CanvasLayout& layout, float x, float y, int windowWidth);
  void up(Engine& engine, OnScreenSteering& steering, float x, float y);

 private:
  void dragSlider(float x);

  PointerTarget held_;
  bool holding_ = false;
};

}  // namespace vm
