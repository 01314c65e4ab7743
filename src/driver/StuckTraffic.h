#pragma once

#include <map>
#include <vector>

#include "driver/TrafficView.h"

namespace vm {

/// Remembers since when each traffic car has stood though it is free to drive: one that
/// stands that way for long (nosed into a wall, say) is taken for stuck and counts as a
/// parked car until it moves again.
class StuckTraffic {
 public:
  /// Marks the cars of `traffic` that have stood so for `stuckSeconds` by the game time `now`.
  void mark(std::vector<TrafficView>& traffic, double now, double stuckSeconds);

 private:
  std::map<const SceneObject*, double> standingSince_;
};

}  // namespace vm
