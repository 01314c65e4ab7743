#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/core/Ref.h"
#include "render/UiPainter.h"

namespace vm {

class Engine;
class OnScreenSteering;

/// Which pointer an event is of: the mouse, or one finger on a touch screen.
using PointerId = std::int64_t;
/// The mouse's id; fingers take the touch screen's own ids, which are never negative.
inline constexpr PointerId kMousePointer = -1;

/// Turns the pointers (the mouse and every finger) into presses of what the UI
/// last drew: a button runs its bound operation when released over it, a slider
/// follows the pointer while dragged (its listeners are told, as a player's drag
/// tells them), a pedal is held while a pointer is down on it. The on-screen
/// steering gets first pick, and then follows only the pointer that took it, so
/// one finger can steer while another holds a pedal.
class PointerRouter {
 public:
  void down(Engine& engine, const UiPainter& ui, OnScreenSteering& steering, const CanvasLayout& layout, float x,
            float y, PointerId id = kMousePointer);
  void moved(Engine& engine, OnScreenSteering& steering, const CanvasLayout& layout, float x, float y, int windowWidth,
             PointerId id = kMousePointer);
  void up(Engine& engine, OnScreenSteering& steering, float x, float y, PointerId id = kMousePointer);

 private:
  void dragSlider(const PointerTarget& held, float x);

  std::map<PointerId, PointerTarget> held_;
  /// The pointer that holds the on-screen steering, if one does.
  std::optional<PointerId> steering_;
};

}  // namespace vm
