#pragma once

#include <vector>

#include "driver/CarFootprint.h"
#include "driver/FloorMap.h"
#include "driver/GridDistance.h"
#include "driver/ReedsShepp.h"

namespace vm {

/// How the car planner searches and what it prefers.
struct PlannerSettings {
  /// Metres driven per search step; longer than a lattice cell's diagonal.
  double step = 0.8;
  /// Side of a cell of the search lattice, metres.
  double latticeCell = 0.5;
  int headingBins = 72;
  /// Steering choices per step, as shares of full lock.
  std::vector<double> steers{-1.0, -0.5, 0.0, 0.5, 1.0};
  bool allowReverse = true;
  /// Cost factor of a metre in reverse.
  double reverseFactor = 1.6;
  /// Cost of a change between forward and reverse, metres.
  double switchCost = 4;
  /// Cost of turning the wheel, metres per share of lock changed.
  double steerChangeCost = 0.4;
  /// Extra cost per metre driven with less than `comfortClearance` to spare.
  double closenessCost = 0.5;
  double comfortClearance = 0.5;
  /// Spacing of the collision checks along a step and of the returned path, metres.
  double sampleSpacing = 0.2;
  /// The search tries a direct Reeds-Shepp path to the goal from nodes this close.
  double analyticRange = 30;
  /// Search steps before giving up. A count, not a time limit, so that a plan is the same on every run.
  int maxExpansions = 40000;
  /// Weight of the estimate of the distance left (above 1: faster, less optimal).
  double heuristicWeight = 1.3;
};

/// What the planner returns: poses of the car's rear axle about `sampleSpacing` apart.
struct PlannedPath {
  bool found = false;
  std::vector<PathSample> samples;
  int expansions = 0;
};

/// The clearance the grid distance of a car's plans keeps: a little under half its width,
/// so that the estimate never calls a way closed that the car's axle can take.
double distanceClearance(const CarGeometry& car);

/// A car's rear axle on a layer of a floor map.
struct MapPose {
  Pose2 pose;
  int layer = 0;
};

/// Hybrid A* over a floor map: the search moves the car along short arcs forward
/// and back at a few steering angles, keeps the cheapest way into each cell of a
/// position and heading lattice, is guided by the grid distance to the goal and the
/// free-space Reeds-Shepp length, and finishes with a direct Reeds-Shepp path once one
/// fits. A move follows the ground from layer to layer up and down ramps. The result
/// ends exactly at the goal pose, on the goal's layer.
class HybridAStar {
 public:
  HybridAStar(const FloorMap& map, const CarFootprint& footprint, const CarGeometry& car,
              PlannerSettings settings = {});

  /// `toGoal`, when given, is the grid distance to this goal on this map, computed once for many plans.
  PlannedPath plan(const MapPose& start, const MapPose& goal, const GridDistance* toGoal = nullptr) const;

  /// Every sample of the path, driven from `start`, stands on joined ground and fits its layer;
  /// `endLayer` receives the layer of the last one.
  bool pathFits(const MapPose& start, const std::vector<PathSample>& samples, int* endLayer = nullptr) const;

 private:
  /// The layer and ground height after moving from `layer` at `height` to `p`; false when it does not fit.
  bool moveTo(int& layer, double& height, const Pose2& p, Facing facing, double* spare) const;

  const FloorMap& map_;
  const CarFootprint& footprint_;
  CarGeometry car_;
  PlannerSettings settings_;
};

}  // namespace vm
