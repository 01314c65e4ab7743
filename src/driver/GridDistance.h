#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "driver/FloorMap.h"

namespace vm {

/// What the grid distance reads of a floor map, on its lattice of every second cell only,
/// side by side: each layer's own ground height there and whether it leaves `clearance`
/// metres to the nearest obstacle. Worked out once for every distance on one map.
class DistanceLattice {
 public:
  /// Reads `map`, which must outlive the lattice.
  DistanceLattice(const FloorMap& map, double clearance);

  const FloorMap& map() const { return map_; }
  double clearance() const { return clearance_; }
  /// Lattice cells along a row and in a layer.
  int cols() const { return cols_; }
  std::size_t cells() const { return cells_; }
  /// The lattice cell of a grid cell on the lattice.
  std::size_t cellOf(int col, int row) const;
  /// A layer's own ground height at a lattice cell, NaN where it holds none.
  float height(std::size_t cell, int layer) const {
    return heights_[cell * static_cast<std::size_t>(layers_) + static_cast<std::size_t>(layer)];
  }
  /// The layer's ground at a lattice cell leaves the clearance.
  bool roomy(std::size_t cell, int layer) const { return (roomy_[cell] >> layer & 1u) != 0; }

 private:
  const FloorMap& map_;
  double clearance_;
  int layers_ = 0, cols_ = 0;
  std::size_t cells_ = 0;
  std::vector<float> heights_;
  std::vector<std::uint8_t> roomy_;
};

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
  /// The same on a lattice worked out already, which must outlive the distance.
  GridDistance(const DistanceLattice& lattice, Place goal, std::optional<Place> from = std::nullopt);

  /// Metres from the point's cell on `layer` to the goal, or a lower bound of them for a cell
  /// the search did not reach; `unreachable()` when no way leads there.
  double at(int layer, double x, double y) const;
  static constexpr double unreachable() { return 1e9; }
  /// A search from (x, y) on `layer` would have stopped no later than this one: what it
  /// reports there is what a search of its own would.
  bool covers(int layer, double x, double y) const;

 private:
  /// Spreads from the goal.
  void search(Place goal, std::optional<Place> from);

  /// The lattice of the map when the distance works it out itself.
  std::unique_ptr<DistanceLattice> own_;
  const DistanceLattice& lattice_;
  const FloorMap& map_;
  /// Lattice cells of a layer.
  std::size_t cells_ = 0;
  /// Per layer, then per cell of the lattice.
  std::vector<float> metres_;
  /// Distance up to which the search settled every cell.
  float settled_ = static_cast<float>(unreachable());
};

}  // namespace vm
