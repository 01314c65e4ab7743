#pragma once

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "driver/CarFootprint.h"
#include "driver/HybridAStar.h"
#include "driver/LevelReader.h"

namespace vm {

/// A planned drive through the checkpoints still ahead and into the parking place.
struct RoutePlan {
  /// Rear-axle samples of the whole drive.
  std::vector<PathSample> samples;
  /// For each checkpoint leg, the sample at which the car's middle crosses the checkpoint,
  /// and the number of checkpoints passed once it has.
  struct Crossing {
    std::size_t sample = 0;
    int passedAfter = 0;
  };
  std::vector<Crossing> crossings;
  /// Every leg was planned; otherwise the drive ends where planning stopped.
  bool complete = false;
  /// Where the car will stand at the end, its body middle.
  Pose2 parkedMiddle;
  /// Metres the planned parking pose leaves between the wheels and the place's edge (negative: off it).
  double parkingMargin = 0;
};

/// Plans a level's remaining legs one after the other, each from where the last one
/// ends: first with a comfortable clearance, then, for a leg that finds no way, with
/// a tight one. A checkpoint or the place lies on the layer whose ground is nearest
/// below it. The grid distances to the goals are kept between plans on the same map.
/// With `planExpansions`, a plan's searches together take no more search steps than
/// that: the rest of a plan whose searches used them up is not searched.
class RoutePlanner {
 public:
  RoutePlanner(const CarGeometry& car, PlannerSettings settings, double clearance, double tightClearance,
               std::optional<int> planExpansions = std::nullopt)
      : car_(car),
        settings_(std::move(settings)),
        clearance_(clearance),
        tightClearance_(tightClearance),
        planExpansions_(planExpansions) {}

  /// From the car's middle `from`, through `gates[passed..]`, then into `place` at rule `rule`.
  /// `fromHeight` is the height of the ground under the car.
  RoutePlan plan(const FloorMap& map, const Pose2& from, double fromHeight, const std::vector<LevelBox>& gates,
                 int passed, const std::optional<LevelBox>& place, int rule) const;

 private:
  /// One leg between two body-middle poses on layers of the map; empty when no way was found.
  /// Its searches take their steps from `stepsLeft`.
  std::vector<PathSample> leg(const FloorMap& map, const Pose2& from, int fromLayer, const Pose2& to, int toLayer,
                              int& stepsLeft) const;

  /// The grid distance to a goal cell on the map planned on last, spread far enough for a
  /// way from `from`; kept for later plans to the same goal.
  const GridDistance& distanceTo(const FloorMap& map, double x, double y, int layer,
                                 const GridDistance::Place& from) const;

  CarGeometry car_;
  PlannerSettings settings_;
  double clearance_;
  double tightClearance_;
  std::optional<int> planExpansions_;
  mutable const FloorMap* cachedMap_ = nullptr;
  /// What the distances read of that map.
  mutable std::unique_ptr<DistanceLattice> lattice_;
  mutable std::map<std::tuple<int, int, int>, std::unique_ptr<GridDistance>> distances_;
};

}  // namespace vm
