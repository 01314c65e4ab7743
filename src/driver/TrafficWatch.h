#pragma once

#include <vector>

#include "driver/CarFootprint.h"
#include "driver/FloorMap.h"
#include "driver/LevelReader.h"
#include "driver/ReedsShepp.h"

namespace vm {

/// Decides whether a traffic car is in the way of the path ahead: each moving car's
/// course is projected a few seconds ahead at its present velocity and compared, with
/// room to spare, with the stretch of path the player's car is about to drive; a standing
/// car only counts when the path runs into it.
class TrafficWatch {
 public:
  explicit TrafficWatch(const CarGeometry& car) : car_(car) {}

  /// True when some car of `traffic` is on or will cross `path` within `lookMetres` after sample `from`.
  bool blocked(const std::vector<TrafficView>& traffic, const std::vector<PathSample>& path, std::size_t from,
               double lookMetres) const;

  /// Blocks the cells under each traffic car (plus `margin`) on the layer it drives on, in a
  /// copy of `map`, for planning around stopped cars.
  FloorMap withTraffic(const FloorMap& map, const std::vector<TrafficView>& traffic, double margin) const;

 private:
  CarGeometry car_;
};

}  // namespace vm
