#pragma once

#include <cstdint>
#include <random>

#include "scenes/LevelLayout.h"

namespace vm {

/// How a run's seed varies a level's traffic, so that runs on different seeds meet
/// the traffic at different moments: each car cruises a few per cent faster or slower
/// than its level says, and a car that drives from the start starts a little way along
/// its route's first leg (short of the radius within which its first waypoint counts as
/// reached, so it drives on from there rather than turning back). Cars that wait for the
/// player keep their place. The draws come from a source of the level's own, seeded from
/// the run's seed and the level, in the level's order of cars: the same seed gives the
/// same traffic however the level was reached, and another level's cars take nothing
/// from it.
class TrafficVariation {
 public:
  /// Greatest change of a car's speeds, as a share of them.
  static constexpr double kSpeedSpread = 0.04;
  /// Greatest start along the first leg, as a share of the car's reach radius.
  static constexpr double kStartSpreadOfReach = 0.9;

  TrafficVariation(std::uint64_t seed, int mode, int level);

  /// `car` as this run drives it. Call once per car, in the level's order.
  LevelTrafficCar vary(const LevelTrafficCar& car);

 private:
  /// A number in [0, 1), the same on every standard library.
  double unit();

  std::mt19937_64 random_;
};

}  // namespace vm
