/*
 * Turns the comma-separated key names of the settings into SDL scancodes for each action, then
 * answers whether an action's key is held or matches a scancode. fromSettings fills the lists and
 * the queries only read them. An action without keys is never held or bound, and a key listed
 * under two actions serves both.
 */
#include "render/KeyBindings.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/settings/Settings.h"

namespace vm {

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

KeyBindings KeyBindings::fromSettings(const ControlsSettings& controls, std::vector<std::string>& warnings) {
  // Each action needs a row here; without one its key list would stay empty.
  const struct {
    KeyAction action;
    const std::string* list;
    const char* setting;
  } lists[] = {{KeyAction::Throttle, &controls.throttleKeys, "controls.throttle_keys"},
               {KeyAction::Brake, &controls.brakeKeys, "controls.brake_keys"},
               {KeyAction::SteerLeft, &controls.steerLeftKeys, "controls.steer_left_keys"},
               {KeyAction::SteerRight, &controls.steerRightKeys, "controls.steer_right_keys"},
               {KeyAction::Handbrake, &controls.handbrakeKeys, "controls.handbrake_keys"},
               {KeyAction::ReverseGear, &controls.reverseGearKeys, "controls.reverse_gear_keys"},
               {KeyAction::Back, &controls.backKeys, "controls.back_keys"}};
  KeyBindings bindings;
  for (const auto& entry : lists) {
    std::size_t start = 0;
    while (start <= entry.list->size()) {
      // Without the min, npos + 1 would wrap to 0 after the last name and start the list again.
      // With it, "W, Up" gives W, then Up from 2 to 5, and start = 6 ends the loop.
      const std::size_t comma = std::min(entry.list->find(',', start), entry.list->size());
      const std::string name = trimmed(entry.list->substr(start, comma - start));
      start = comma + 1;
      // An empty list or a doubled comma yields an empty name, which is passed over without a
      // warning.
      if (name.empty()) continue;
      const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
      if (code == SDL_SCANCODE_UNKNOWN) {
        warnings.push_back(std::string(entry.setting) + ": no key is called '" + name + "'; it is left out");
        continue;
      }
      bindings.keys_[static_cast<std::size_t>(entry.action)].push_back(code);
    }
  }
  return bindings;
}

bool KeyBindings::held(KeyAction action, const unsigned char* keyboardState) const {
  const auto& keys = keysOf(action);
  return std::any_of(keys.begin(), keys.end(), [&](int code) { return keyboardState[code] != 0; });
}

bool KeyBindings::bound(KeyAction action, int scancode) const {
  const auto& keys = keysOf(action);
  return std::find(keys.begin(), keys.end(), scancode) != keys.end();
}

}  // namespace vm
