#pragma once

#include <vector>

#include "driver/CarFootprint.h"
#include "driver/FloorMap.h"
#include "driver/ReedsShepp.h"
#include "driver/TrafficView.h"

namespace vm {

/// What the traffic asks of the car on the stretch of path ahead.
struct TrafficVerdict {
  /// The cars on the stretch or about to drive across it, by their place in the traffic list: wait for them.
  std::vector<std::size_t> inTheWay;
  /// A car waited for stands braked for this very car, in its trigger, and will not
  /// move while this car stays: waiting cannot end, this car has to make way.
  bool deadlock = false;

  bool yield() const { return !inTheWay.empty(); }
};

/// Decides whether a traffic car is in the way of the path ahead. A car that drives, or
/// stands braked for a car in front of it, is followed along its route a few seconds
/// ahead (anywhere between half its speed and its top speed) and compared, with room to
/// spare, with the stretch of path the player's car is about to drive; a car that stays
/// where it is (parked, waiting to be woken, at the end of its route) only counts when the
/// path runs into it.
class TrafficWatch {
 public:
  explicit TrafficWatch(const CarGeometry& car) : car_(car) {}

  /// The verdict on `lookMetres` of `path` after sample `from`, the car's rear axle standing at `rearAxle`.
  TrafficVerdict verdict(const std::vector<TrafficView>& traffic, const std::vector<PathSample>& path, std::size_t from,
                         double lookMetres, const Pose2& rearAxle) const;

  /// The car's body at `rearAxle` keeps `margin` from the course of every car that drives
  /// on (its body and trigger included), the car standing now at `now` for telling which cars do.
  bool outOfTheWay(const std::vector<TrafficView>& traffic, const Pose2& rearAxle, const Pose2& now,
                   double margin) const;

  /// Blocks the cells under each traffic car (plus `margin`) on the layer it drives on, in a
  /// copy of `map`, for planning around stopped cars.
  FloorMap withTraffic(const FloorMap& map, const std::vector<TrafficView>& traffic, double margin) const;

 private:
  CarGeometry car_;
};

}  // namespace vm
