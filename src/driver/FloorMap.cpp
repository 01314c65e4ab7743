/*
 * Keeps, for each layer, a table of own ground heights beside an occupancy grid, and turns the
 * heights into free and blocked cells. Heights are written and cleared first, which leaves the
 * grids as they were; `finish` then derives each layer's blocked flags and clearances from them.
 * `seamCells` supplies the cells a layer borrows, reading own heights alone, so the order in which
 * layers are finished does not matter.
 */
#include "driver/FloorMap.h"

#include <cmath>
#include <deque>
#include <limits>

namespace vm {

namespace {

// NaN rather than 0 marks missing ground, since 0 is a valid height; it is tested with `h != h`.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

}  // namespace

FloorMap::FloorMap(const OccupancyGrid& grid) : shape_(grid), grids_{grid} {
  own_.emplace_back(static_cast<std::size_t>(grid.cols()) * static_cast<std::size_t>(grid.rows()), kNone);
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.cols(); ++c)
      if (!grid.blocked(c, r)) own_[0][cell(c, r)] = 0;
}

FloorMap::FloorMap(const OccupancyGrid& shape, int layers)
    : shape_(shape.originX(), shape.originY(), shape.cellSize(), shape.cols(), shape.rows()) {
  for (int i = 0; i < layers; ++i) addLayer();
}

// Growing the vectors may move their elements, so references from `grid` or `ownHeights` must not
// be kept across this call.
int FloorMap::addLayer() {
  OccupancyGrid grid(shape_.originX(), shape_.originY(), shape_.cellSize(), shape_.cols(), shape_.rows());
  grid.setAllBlocked(true);
  grids_.push_back(std::move(grid));
  own_.emplace_back(static_cast<std::size_t>(shape_.cols()) * static_cast<std::size_t>(shape_.rows()), kNone);
  return layers() - 1;
}

// Cells outside the grid are ignored, but `layer` is not checked and must already exist.
void FloorMap::setOwnHeight(int layer, int col, int row, double height) {
  if (shape_.inside(col, row)) own_[static_cast<std::size_t>(layer)][cell(col, row)] = static_cast<float>(height);
}

void FloorMap::clearOwnHeight(int layer, int col, int row) {
  if (shape_.inside(col, row)) own_[static_cast<std::size_t>(layer)][cell(col, row)] = kNone;
}

std::vector<std::uint8_t> FloorMap::seamCells(int layer) const {
  // Spread from the layer's own ground into ground of other layers that joins it, a few metres deep.
  constexpr double kJoin = 0.3;
  // With 0.25 m cells this is 3.0 / 0.25 = 12 steps.
  const int depth = static_cast<int>(std::ceil(3.0 / shape_.cellSize()));
  const std::vector<float>& own = own_[static_cast<std::size_t>(layer)];
  std::vector<std::uint8_t> seam(own.size(), 0);
  struct Reach {
    int col, row, steps;
    double height;
  };
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // Ground of another layer beside the cell that joins `height`: only such cells spread.
  auto borders = [&](int c, int r, double height) {
    for (const auto& step : kSteps) {
      const int nc = c + step[0], nr = r + step[1];
      if (!shape_.inside(nc, nr) || ownHeight(layer, nc, nr)) continue;
      for (int other = 0; other < layers(); ++other)
        if (const auto h = other == layer ? std::nullopt : ownHeight(other, nc, nr);
            h && std::abs(*h - height) <= kJoin)
          return true;
    }
    return false;
  };
  std::deque<Reach> open;
  for (int r = 0; r < shape_.rows(); ++r)
    for (int c = 0; c < shape_.cols(); ++c)
      if (auto h = ownHeight(layer, c, r); h && borders(c, r, *h)) open.push_back({c, r, 0, *h});
  while (!open.empty()) {
    const Reach at = open.front();
    open.pop_front();
    // A cell at the full depth is already marked; it just spreads no further.
    if (at.steps >= depth) continue;
    for (const auto& step : kSteps) {
      const int c = at.col + step[0], r = at.row + step[1];
      if (!shape_.inside(c, r) || ownHeight(layer, c, r) || seam[cell(c, r)]) continue;
      for (int other = 0; other < layers(); ++other) {
        const auto h = other == layer ? std::nullopt : ownHeight(other, c, r);
        // The join is measured from the neighbouring cell, not the starting one, so a ramp rising
        // 0.1 m per cell is followed although it climbs past 0.3 m in total.
        if (!h || std::abs(*h - at.height) > kJoin) continue;
        seam[cell(c, r)] = 1;
        open.push_back({c, r, at.steps + 1, *h});
        break;
      }
    }
  }
  return seam;
}

void FloorMap::finish() {
  for (int layer = 0; layer < layers(); ++layer) {
    OccupancyGrid& grid = grids_[static_cast<std::size_t>(layer)];
    const std::vector<std::uint8_t> seam = seamCells(layer);
    const std::vector<float>& own = own_[static_cast<std::size_t>(layer)];
    for (int r = 0; r < grid.rows(); ++r)
      for (int c = 0; c < grid.cols(); ++c) {
        const float h = own[cell(c, r)];
        grid.setBlocked(c, r, h != h && !seam[cell(c, r)]);
      }
    grid.updateClearance();
  }
}

// The gap has no upper limit. With floors at 0 and 3, height 1.4 gives layer 0 (gaps 1.4 and 1.6);
// a tie at 1.5 keeps the lower index.
std::optional<int> FloorMap::layerAt(double x, double y, double height) const {
  const int col = shape_.colOf(x), row = shape_.rowOf(y);
  std::optional<int> best;
  double bestGap = std::numeric_limits<double>::infinity();
  for (int layer = 0; layer < layers(); ++layer) {
    if (auto h = ownHeight(layer, col, row); h && std::abs(*h - height) < bestGap) {
      bestGap = std::abs(*h - height);
      best = layer;
    }
  }
  return best;
}

}  // namespace vm
