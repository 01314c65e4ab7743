#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "render/KeyBindings.h"

union SDL_Event;
struct _SDL_GameController;

namespace vm {

class Engine;

/// The player's keyboard and gamepads, turned into the game's input: the
/// driving axes (with the on-screen steering and pedals added in), the back
/// key, and the drive/reverse button pressed through its bound operation. The
/// axes are handed to the engine only when they change, so input set by the
/// automation protocol stands until the player touches a control.
class DesktopInput {
 public:
  DesktopInput(KeyBindings bindings, float steeringSensitivity);
  ~DesktopInput();
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;

  /// Keys, gamepad buttons and gamepads coming and going.
  void handleEvent(const SDL_Event& event, Engine& engine);
  /// Hands the engine this frame's driving axes; `onScreenSteer` and the pedals come from the pointer.
  void update(Engine& engine, float onScreenSteer);

  /// The axes as the controls stand now, before they are handed on.
  DrivingAxes axes(Engine& engine, float onScreenSteer) const;
  std::size_t gamepadCount() const { return pads_.size(); }

 private:
  void pressReverseGear(Engine& engine);

  KeyBindings bindings_;
  float sensitivity_;
  std::map<int, _SDL_GameController*> pads_;
  DrivingAxes handedOn_;
};

}  // namespace vm
