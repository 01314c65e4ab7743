#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "driver/OccupancyGrid.h"

namespace vm {

/// The drivable ground of a level as layers of one grid: where floors lie above one
/// another (a multi-storey car park), each floor gets its own layer, and a ramp passes
/// from one layer to the next where its ground meets the next layer's. Each layer's grid
/// also counts as free the cells that only other layers hold (a ramp's low end, a car's
/// nose over the opening in a floor) where their ground joins the layer's own within a
/// few metres, so that a car can stand across the seam; a car's
/// axle may only move between cells whose ground heights join up.
class FloorMap {
 public:
  FloorMap() = default;
  /// One flat layer at height 0 from a plain grid.
  explicit FloorMap(const OccupancyGrid& grid);
  /// `layers` empty layers over the geometry of `shape`, every cell blocked.
  FloorMap(const OccupancyGrid& shape, int layers);

  int layers() const { return static_cast<int>(grids_.size()); }
  const OccupancyGrid& grid(int layer) const { return grids_[static_cast<std::size_t>(layer)]; }
  /// A layer's grid, for marking cars as obstacles; call `finish` afterwards.
  OccupancyGrid& grid(int layer) { return grids_[static_cast<std::size_t>(layer)]; }

  /// The ground height a layer holds itself at a cell.
  std::optional<double> ownHeight(int layer, int col, int row) const {
    if (!shape_.inside(col, row)) return std::nullopt;
    const float h = own_[static_cast<std::size_t>(layer)][cell(col, row)];
    if (h != h) return std::nullopt;  // NaN: no ground of this layer here
    return h;
  }
  /// A layer's own ground heights, row by row, NaN where it holds none.
  const std::vector<float>& ownHeights(int layer) const { return own_[static_cast<std::size_t>(layer)]; }
  /// Records that `layer` holds ground at `height` at a cell (used while surveying).
  void setOwnHeight(int layer, int col, int row, double height);
  /// Takes a cell's ground away from a layer.
  void clearOwnHeight(int layer, int col, int row);
  /// Adds an empty layer; returns its index.
  int addLayer();
  /// Frees each layer's own cells and the cells only other layers hold, and computes the clearances.
  void finish();

  /// The layer a car moving from ground `fromHeight` on `layer` continues on at (x, y), and the
  /// ground height there; nullopt when no layer's ground there joins within `step` metres.
  std::optional<int> continueOn(int layer, double fromHeight, double x, double y, double step, double& height) const {
    return continueOnCell(layer, fromHeight, shape_.colOf(x), shape_.rowOf(y), step, height);
  }
  /// The same for a cell.
  std::optional<int> continueOnCell(int layer, double fromHeight, int col, int row, double step, double& height) const {
    if (!shape_.inside(col, row)) return std::nullopt;
    // Stay on the layer while its own ground joins; else pass to the layer whose own ground
    // does. Borrowed cells never carry the axle: their obstacles belong to another floor.
    const std::size_t at = cell(col, row);
    if (const float h = own_[static_cast<std::size_t>(layer)][at]; h == h && std::abs(h - fromHeight) <= step) {
      height = h;
      return layer;
    }
    for (int other = 0; other < layers(); ++other) {
      if (other == layer) continue;
      if (const float h = own_[static_cast<std::size_t>(other)][at]; h == h && std::abs(h - fromHeight) <= step) {
        height = h;
        return other;
      }
    }
    return std::nullopt;
  }
  /// The layer whose own ground at (x, y) lies nearest `height`, if any holds ground there.
  std::optional<int> layerAt(double x, double y, double height) const;

 private:
  std::size_t cell(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(grids_.front().cols()) +
           static_cast<std::size_t>(col);
  }
  /// The cells near a layer's own ground whose ground, held by other layers, joins it.
  std::vector<std::uint8_t> seamCells(int layer) const;

  OccupancyGrid shape_;
  std::vector<OccupancyGrid> grids_;
  /// Per layer and cell the layer's own ground height, NaN where it holds none.
  std::vector<std::vector<float>> own_;
};

}  // namespace vm
