/*
 * Toggles a button between two pivots, with the pivot itself as the only record of the gear shown.
 */
#include "hud/GearButton.h"

#include "platform/ui/RectTransform.h"

namespace vm {

namespace {

constexpr Vec2 kDrivePivot{0.125f, -0.5f};
constexpr Vec2 kReversePivot{0.125f, 1.5f};

}  // namespace

bool flipGearPicture(RectTransform& button) {
  const bool reverse = button.pivot == kDrivePivot;
  button.pivot = reverse ? kReversePivot : kDrivePivot;
  return reverse;
}

}  // namespace vm
