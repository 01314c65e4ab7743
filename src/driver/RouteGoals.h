#pragma once

#include <vector>

#include "driver/CarFootprint.h"
#include "driver/LevelReader.h"
#include "driver/Pose2.h"

namespace vm {

/// Where the car's middle may cross a checkpoint, best first: its centre, then points
/// either side of it that still keep the car within the checkpoint's width, each facing
/// through it the way that suits a car coming from `from`.
std::vector<Pose2> checkpointGoals(const LevelBox& gate, const Pose2& from, const CarGeometry& car);

/// Where the car should stand in the parking place: all four wheels on it, at a
/// heading the rule accepts, preferring the widest margin and then the heading
/// that suits a car coming from `from`. The result is the car's body middle.
struct ParkingGoal {
  Pose2 middle;
  /// Metres from the nearest wheel to the place's edge (negative: a wheel stands off it).
  double wheelMargin = 0;
};
ParkingGoal parkingGoal(const LevelBox& place, int rule, const CarGeometry& car, const Pose2& from);
/// Every heading the rule accepts as a parking goal, best first by the same order: the
/// planner falls back on the next when the body does not fit between the place's neighbours.
std::vector<ParkingGoal> parkingGoals(const LevelBox& place, int rule, const CarGeometry& car, const Pose2& from);

}  // namespace vm
