#pragma once

#include <vector>

#include "driver/FloorMap.h"
#include "driver/HybridAStar.h"
#include "driver/TrafficView.h"

namespace vm {

/// How far and how hard the car looks for a place to make way in.
struct RefugeSettings {
  /// Metres from the car's rear axle within which places are tried, and the spacing of the tries.
  double reach = 12;
  double spacing = 1;
  /// Directions the car may stand in there.
  int headings = 8;
  /// Room kept from every traffic course, metres, and from walls and obstacles.
  double trafficMargin = 0.4;
  double clearance = 0.15;
  /// Places tried with a plan, nearest first, and the search steps of each plan.
  int plansTried = 10;
  int expansions = 4000;
  /// Cost, in metres, of standing a radian askew of the car's present heading.
  double turnCost = 1.5;
};

/// Finds a place near the car, out of the course of every traffic car that will drive
/// on, and a way there: where a car stands braked for this one and this one cannot go on
/// without passing in front of it, it waits there until the other has driven past.
class RefugeFinder {
 public:
  RefugeFinder(const CarGeometry& car, PlannerSettings planner, RefugeSettings settings = {});

  /// The way from the rear axle at `from` to the nearest such place on `map` (with the
  /// standing traffic already on it); empty when none was found.
  std::vector<PathSample> find(const FloorMap& map, const MapPose& from, const std::vector<TrafficView>& traffic) const;

 private:
  CarGeometry car_;
  PlannerSettings planner_;
  RefugeSettings settings_;
};

}  // namespace vm
