#include "driver/OccupancyGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vm {

namespace {

/// One pass of the exact 1-D squared distance transform (Felzenszwalb and Huttenlocher).
void distanceTransform1d(const std::vector<double>& f, std::vector<double>& d, std::vector<int>& v,
                         std::vector<double>& z) {
  const int n = static_cast<int>(f.size());
  const double inf = std::numeric_limits<double>::infinity();
  int k = 0;
  v[0] = 0;
  z[0] = -inf;
  z[1] = inf;
  for (int q = 1; q < n; ++q) {
    double s;
    while (true) {
      const int p = v[static_cast<std::size_t>(k)];
      s = ((f[static_cast<std::size_t>(q)] + q * q) - (f[static_cast<std::size_t>(p)] + p * p)) / (2.0 * (q - p));
      if (s > z[static_cast<std::size_t>(k)] || k == 0) break;
      --k;
    }
    if (s <= z[static_cast<std::size_t>(k)]) {
      v[static_cast<std::size_t>(k)] = q;
      z[static_cast<std::size_t>(k)] = -inf;
    } else {
      ++k;
      v[static_cast<std::size_t>(k)] = q;
      z[static_cast<std::size_t>(k)] = s;
    }
    z[static_cast<std::size_t>(k) + 1] = inf;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<std::size_t>(k) + 1] < q) ++k;
    const int p = v[static_cast<std::size_t>(k)];
    d[static_cast<std::size_t>(q)] = (q - p) * (q - p) + f[static_cast<std::size_t>(p)];
  }
}

}  // namespace

OccupancyGrid::OccupancyGrid(double originX, double originY, double cellSize, int cols, int rows)
    : originX_(originX),
      originY_(originY),
      cellSize_(cellSize),
      cols_(cols),
      rows_(rows),
      blocked_(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0),
      clearance_(blocked_.size(), std::numeric_limits<float>::infinity()) {
  int exponent = 0;
  perCell_ = cellSize > 0 && std::frexp(cellSize, &exponent) == 0.5 ? 1 / cellSize : 0;
}

void OccupancyGrid::setBlocked(int col, int row, bool blocked) {
  if (inside(col, row)) blocked_[index(col, row)] = blocked ? 1 : 0;
}

void OccupancyGrid::setAllBlocked(bool blocked) { std::fill(blocked_.begin(), blocked_.end(), blocked ? 1 : 0); }

void OccupancyGrid::updateClearance() {
  // Only free cells have a clearance, and the nearest blocked cell of one inside the
  // bounds of the free cells lies within one cell beyond those bounds: the transform
  // covers them and a ring round them, blocked (the grid's edge counts as blocked).
  int c0 = cols_, c1 = -1, r0 = rows_, r1 = -1;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      if (blocked_[index(c, r)] == 0) {
        c0 = std::min(c0, c), c1 = std::max(c1, c);
        r0 = std::min(r0, r), r1 = std::max(r1, r);
      }
  if (c1 < 0) return;
  // Down each column, the cells to its nearest blocked cell (two sweeps over the rows, as
  // the grid lies in memory), squared: whole cells squared are exact, so this is what the
  // 1-D transform finds down a column.
  const int w = c1 - c0 + 3, h = r1 - r0 + 3;
  const auto at = [w](int c, int r) {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c);
  };
  std::vector<int> cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) cells[at(c, r)] = blocked(c0 - 1 + c, r0 - 1 + r) ? 0 : cells[at(c, r - 1)] + 1;
  for (int r = h - 2; r >= 0; --r)
    for (int c = 0; c < w; ++c) cells[at(c, r)] = std::min(cells[at(c, r)], cells[at(c, r + 1)] + 1);
  std::vector<double> grid(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) grid[i] = static_cast<double>(cells[i]) * cells[i];
  const int n = std::max(w, h);
  std::vector<double> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n));
  std::vector<int> v(static_cast<std::size_t>(n));
  std::vector<double> z(static_cast<std::size_t>(n) + 1);
  for (int r = 0; r < h; ++r) {
    f.resize(static_cast<std::size_t>(w));
    d.resize(static_cast<std::size_t>(w));
    for (int c = 0; c < w; ++c) f[static_cast<std::size_t>(c)] = grid[static_cast<std::size_t>(r * w + c)];
    distanceTransform1d(f, d, v, z);
    for (int c = 0; c < w; ++c) grid[static_cast<std::size_t>(r * w + c)] = d[static_cast<std::size_t>(c)];
  }
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      clearance_[index(c, r)] = static_cast<float>(std::sqrt(grid[at(c - c0 + 1, r - r0 + 1)]) * cellSize_);
}

}  // namespace vm
