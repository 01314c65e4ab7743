#pragma once

#include <vector>

#include "driver/OccupancyGrid.h"
#include "driver/Pose2.h"

namespace vm {

/// The size of the player's car as the driver plans with it. Poses are those of the
/// middle of the rear axle, which a car turns about.
struct CarGeometry {
  /// Body length and width, metres.
  double length = 4.4;
  double width = 1.8;
  /// Front to rear axle, metres.
  double wheelBase = 2.8;
  /// Left to right wheel, metres.
  double track = 1.5;
  /// Forward offset of the body's middle from the rear axle, metres.
  double centerAhead = 1.4;
  /// Smallest turning radius the driver plans with, metres (at the rear axle).
  double turnRadius = 5.5;
};

/// Tests car poses against a grid: the body, grown by `margin` metres, must cover no
/// blocked cell. A row of circles along the car's axis answers most poses at once from
/// the grid's clearance; the circles reach beyond the body's corners and ends, so a pose
/// they find too close is checked again cell by cell against the body's rectangle.
class CarFootprint {
 public:
  CarFootprint(const CarGeometry& car, double margin);

  /// The pose fits; `circleSpare`, when given, receives `spare` of the pose.
  bool fits(const OccupancyGrid& grid, const Pose2& rearAxle, double* circleSpare = nullptr) const {
    return fits(grid, rearAxle, facingOf(rearAxle), circleSpare);
  }
  /// The same for a pose whose `facing` the caller has worked out already.
  bool fits(const OccupancyGrid& grid, const Pose2& rearAxle, Facing facing, double* circleSpare = nullptr) const;
  /// The smallest clearance left by any circle at this pose (negative: it may touch).
  double spare(const OccupancyGrid& grid, const Pose2& rearAxle) const {
    return spare(grid, rearAxle, facingOf(rearAxle));
  }
  double spare(const OccupancyGrid& grid, const Pose2& rearAxle, Facing facing) const;

 private:
  /// No blocked cell lies within the body's rectangle grown by the margin.
  bool rectangleClear(const OccupancyGrid& grid, const Pose2& rearAxle, Facing facing) const;

  struct Circle {
    double ahead;
    double radius;
  };
  std::vector<Circle> circles_;
  double margin_;
  double rearEnd_, frontEnd_, halfWidth_;
  /// How far the circles reach beyond the body at most, metres.
  double overhang_;
};

/// The rear-axle pose of a car whose body middle stands at `middle`.
Pose2 rearAxleOf(const Pose2& middle, const CarGeometry& car);
/// The body middle of a car whose rear axle stands at `rearAxle`.
Pose2 middleOf(const Pose2& rearAxle, const CarGeometry& car);

}  // namespace vm
