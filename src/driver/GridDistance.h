#pragma once

#include <optional>
#include <vector>

#include "driver/FloorMap.h"

namespace vm {

/// Metres from every cell of every layer to one goal cell, moving between neighbouring
/// cells of a lattice of every second cell (eight neighbours, Dijkstra) whose ground joins up and that leave
/// `clearance` metres to the nearest obstacle, up and down ramps from layer to layer. The planner's estimate of the
/// distance left: it sees walls, which a straight line or a free-space car path does not.
///
/// The search spreads from the goal only until it has gone twice as far as the way to
/// `from`, plus a margin: a search from `from` rarely strays beyond, and a cell not
/// reached is at least that far, which `at` then reports.
class GridDistance {
 public:
  struct Place {
    double x = 0, y = 0;
    int layer = 0;
  };
  /// Without `from`, the search spreads over every cell it can reach.
  GridDistance(const FloorMap& map, Place goal, double clearance, std::optional<Place> from = std::nullopt);

  /// Metres from the point's cell on `layer` to the goal, or a lower bound of them for a cell
  /// the search did not reach; `unreachable()` when no way leads there.
  double at(int layer, double x, double y) const;
  static constexpr double unreachable() { return 1e9; }
  /// A search from (x, y) on `layer` would have stopped no later than this one: what it
  /// reports there is what a search of its own would.
  bool covers(int layer, double x, double y) const;

 private:
  const FloorMap& map_;
  /// Lattice cells of a layer.
  std::size_t cells_ = 0;
  /// Per layer, then per cell of the lattice.
  std::vector<float> metres_;
  /// Distance up to which the search settled every cell.
  float settled_ = static_cast<float>(unreachable());
};

}  // namespace vm
