/*
 * Turns keys, gamepads and on-screen controls into driving axes and one-off presses for the
 * engine. Events record key states, open and close gamepads and fire the back and reverse actions,
 * while the axes are polled from whatever is held at that moment. Both paths share the map of open
 * gamepads: device events fill and empty it, polling reads it.
 */
#include "render/DesktopInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "hud/TouchControl.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace vm {

namespace {

constexpr float kStickDeadZone = 0.15f;

// Values inside the dead zone count as 0, and the rest is stretched so it grows from 0 at the
// zone's edge: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The clamp catches the lowest reading,
// -32768, which divides to just under -1.
float axisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  const float v = SDL_GameControllerGetAxis(pad, axis) / 32767.0f;
  if (std::abs(v) < kStickDeadZone) return 0;
  return std::clamp((v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone), -1.0f, 1.0f);
}

/// True while the on-screen pedal on the object named `name` is held.
bool pedalHeld(Engine& engine, const char* name) {
  const SceneObject* pedal = engine.find(name);
  const TouchControl* touch = pedal ? pedal->getComponent<TouchControl>() : nullptr;
  return touch && touch->pressed;
}

}  // namespace

DesktopInput::DesktopInput(KeyBindings bindings, float steeringSensitivity)
    : bindings_(std::move(bindings)), sensitivity_(steeringSensitivity) {
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

DesktopInput::~DesktopInput() {
  // The gamepads are closed while the subsystem that owns them is still running.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopInput::pressReverseGear(Engine& engine) {
  // The same drive/reverse button the player taps on the screen.
  for (Button* button : engine.findObjectsOfType<Button>())
    if (button->operation == "GearClick" && button->pressable()) {
      button->press();
      // Stopping at the first button that can be pressed keeps one key press from working the gear
      // twice.
      return;
    }
}

void DesktopInput::handleEvent(const SDL_Event& event, Engine& engine) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      engine.input().setKey(SDL_GetScancodeName(event.key.keysym.scancode), down);
      // Releases and auto-repeats stop here, after the key state is recorded, so a held key acts
      // once.
      if (!down || event.key.repeat) break;
      if (bindings_.bound(KeyAction::Back, event.key.keysym.scancode)) engine.input().pressBack();
      if (bindings_.bound(KeyAction::ReverseGear, event.key.keysym.scancode)) pressReverseGear(engine);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        // An added event carries a device index but a removed one an instance id, so pads are
        // stored by instance id.
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id) == 0) {
          pads_[id] = pad;
          engine.log().log(std::string("gamepad connected: ") + SDL_GameControllerName(pad));
        } else {
          // Opening a pad that is already open only adds a reference; this gives it back and
          // leaves the stored pointer usable.
          SDL_GameControllerClose(pad);
        }
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        engine.log().log("gamepad disconnected");
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B || event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
        engine.input().pressBack();
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_Y) pressReverseGear(engine);
      break;
    default:
      break;
  }
}

DrivingAxes DesktopInput::axes(Engine& engine, float onScreenSteer) const {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  DrivingAxes a;
  auto key = [&](KeyAction action) { return bindings_.held(action, keys) ? 1.0f : 0.0f; };
  a.throttle = std::max(key(KeyAction::Throttle), pedalHeld(engine, "Accelerator") ? 1.0f : 0.0f);
  a.brake = std::max(key(KeyAction::Brake), pedalHeld(engine, "Brake") ? 1.0f : 0.0f);
  a.handbrake = key(KeyAction::Handbrake);
  float steer = key(KeyAction::SteerRight) - key(KeyAction::SteerLeft) + onScreenSteer;
  for (const auto& [id, pad] : pads_) {
    a.throttle = std::max(a.throttle, axisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    a.brake = std::max(a.brake, axisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A)) a.handbrake = 1;
    steer += axisValue(pad, SDL_CONTROLLER_AXIS_LEFTX);
  }
  // Keys, screen and sticks are summed first, so opposite inputs cancel. Sensitivity applies
  // before the clamp: 0.5 at 1.5 gives 0.75.
  a.steer = std::clamp(steer * sensitivity_, -1.0f, 1.0f);
  return a;
}

void DesktopInput::update(Engine& engine, float onScreenSteer) {
  const DrivingAxes now = axes(engine, onScreenSteer);
  if (now == handedOn_) return;
  handedOn_ = now;
  engine.input().setDriving(now);
}

}  // namespace vm
