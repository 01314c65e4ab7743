#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace vm {

class RawImage;

/// The on-screen steering the player picks, in the menu's settings or in a
/// level's controls panel: one setting, three pictures, the chosen one marked.
struct ControllerChoice {
  /// The choices in stored order: 0 arrows, 1 steering wheel, 2 tilt.
  static constexpr const char* kNames[] = {"Arrow", "Steer", "Tilt"};
  static constexpr int kChoices = 3;

  /// The name of choice `no` ("Arrow", "Steer", "Tilt"); none for a number that is no choice.
  static std::optional<std::string> nameOf(int no);
  /// Marks picture `chosen` of `pictures` and unmarks the others (all of them for a number that is no choice).
  static void mark(const std::vector<Ref<RawImage>>& pictures, int chosen);
};

}  // namespace vm
