#pragma once

#include <vector>

#include "driver/CarFootprint.h"
#include "driver/LevelReader.h"
#include "driver/Pose2.h"

namespace vm {

/// Where the car's middle should cross a checkpoint: its centre, facing through it
/// the way that suits a car coming from `from`.
Pose2 checkpointGoal(const LevelBox& gate, const Pose2& from);

/// Where the car should stand in the parking place: all four wheels on it, at a
/// heading the rule accepts, preferring the widest margin and then the heading
/// that suits a car coming from `from`. The result is the car's body middle.
struct ParkingGoal {
  Pose2 middle;
  /// Metres from the nearest wheel to the place's edge (negative: a wheel stands off it).
  double wheelMargin = 0;
};
ParkingGoal parkingGoal(const LevelBox& place, int rule, const CarGeometry& car, const Pose2& from);

}  // namespace vm
