#pragma once

#include <array>
#include <string>
#include <vector>

namespace vm {

struct ControlsSettings;

/// What a key can do in the game.
enum class KeyAction { Throttle, Brake, SteerLeft, SteerRight, Handbrake, ReverseGear, Back };

/// The keyboard layout the player set in the settings file: each action's keys
/// as SDL scancodes (keys stay where they are on the keyboard whatever its language).
class KeyBindings {
 public:
  static constexpr std::size_t kActionCount = 7;

  /// Reads the key lists of `controls`; a name SDL does not know is left out
  /// and described in `warnings` (the setting, the name).
  static KeyBindings fromSettings(const ControlsSettings& controls, std::vector<std::string>& warnings);

  const std::vector<int>& keysOf(KeyAction action) const { return keys_[static_cast<std::size_t>(action)]; }
  /// True when one of the action's keys is held in SDL's keyboard state.
  bool held(KeyAction action, const unsigned char* keyboardState) const;
  /// True when `scancode` is one of the action's keys.
  bool bound(KeyAction action, int scancode) const;

 private:
  std::array<std::vector<int>, kActionCount> keys_;
};

}  // namespace vm
