#pragma once

#include <vector>

namespace vm {

class Engine;

/// What a level asks of a driver, measured on the built-in driver's plan of it from the
/// start pose (no traffic in the way): how far, how many times between forward and
/// reverse, how tight, and how much traffic and how many floors lie on the way.
struct LevelMeasures {
  /// The plan reached the parking place; the other figures are of the plan as far as it went.
  bool planned = false;
  double routeMetres = 0;
  /// Changes between forward and reverse along the plan.
  int directionChanges = 0;
  /// The least room between the car's body and a wall or obstacle anywhere along the plan, metres.
  double narrowestMetres = 0;
  /// The room the parked car leaves between its body and the bay's neighbours, metres.
  double bayMetres = 0;
  /// Points where the plan crosses a traffic car's lane.
  int trafficCrossings = 0;
  /// Floors the route climbs or descends, checkpoint to checkpoint.
  int floorsClimbed = 0;
  /// The difficulty score combining them (`difficultyScore`).
  double score = 0;
};

/// Measures the level open in the engine's play scene, its player's car in place.
LevelMeasures measureLevel(Engine& engine);

/// The fixed combination of a level's measures into one difficulty figure (see docs/levels.md).
double difficultyScore(const LevelMeasures& m);

/// Spearman's rank correlation of `x` and `y` (ties take their mean rank); 0 for fewer than two pairs.
double rankCorrelation(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace vm
