#pragma once

#include "driver/Pose2.h"

namespace vm {

struct CarGeometry;

/// A rectangle on the ground plane: its middle, the direction of its length (the pose's
/// theta), and half its length and width.
struct GroundRect {
  Pose2 middle;
  double halfLength = 0;
  double halfWidth = 0;

  /// The rectangle grown by `margin` on every side.
  GroundRect grown(double margin) const { return {middle, halfLength + margin, halfWidth + margin}; }
};

/// The two rectangles share some ground (touching edges count).
bool overlap(const GroundRect& a, const GroundRect& b);

/// The body of a car whose rear axle stands at `rearAxle`.
GroundRect bodyOf(const Pose2& rearAxle, const CarGeometry& car);

}  // namespace vm
