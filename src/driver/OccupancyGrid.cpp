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
      clearance_(blocked_.size(), std::numeric_limits<float>::infinity()) {}

void OccupancyGrid::setBlocked(int col, int row, bool blocked) {
  if (inside(col, row)) blocked_[index(col, row)] = blocked ? 1 : 0;
}

void OccupancyGrid::updateClearance() {
  if (cols_ == 0 || rows_ == 0) return;
  // The grid's edge counts as blocked: pad one ring of blocked cells around it.
  const int w = cols_ + 2, h = rows_ + 2;
  const double big = 1e12;
  std::vector<double> grid(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0);
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      grid[static_cast<std::size_t>(r + 1) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c + 1)] =
          blocked(c, r) ? 0.0 : big;
  const int n = std::max(w, h);
  std::vector<double> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n));
  std::vector<int> v(static_cast<std::size_t>(n));
  std::vector<double> z(static_cast<std::size_t>(n) + 1);
  for (int c = 0; c < w; ++c) {
    f.resize(static_cast<std::size_t>(h));
    d.resize(static_cast<std::size_t>(h));
    for (int r = 0; r < h; ++r) f[static_cast<std::size_t>(r)] = grid[static_cast<std::size_t>(r * w + c)];
    distanceTransform1d(f, d, v, z);
    for (int r = 0; r < h; ++r) grid[static_cast<std::size_t>(r * w + c)] = d[static_cast<std::size_t>(r)];
  }
  for (int r = 0; r < h; ++r) {
    f.resize(static_cast<std::size_t>(w));
    d.resize(static_cast<std::size_t>(w));
    for (int c = 0; c < w; ++c) f[static_cast<std::size_t>(c)] = grid[static_cast<std::size_t>(r * w + c)];
    distanceTransform1d(f, d, v, z);
    for (int c = 0; c < w; ++c) grid[static_cast<std::size_t>(r * w + c)] = d[static_cast<std::size_t>(c)];
  }
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      clearance_[index(c, r)] =
          static_cast<float>(std::sqrt(grid[static_cast<std::size_t>((r + 1) * w + (c + 1))]) * cellSize_);
}

double OccupancyGrid::clearance(double x, double y) const {
  const int c = colOf(x), r = rowOf(y);
  if (blocked(c, r)) return 0;
  return clearance_[index(c, r)];
}

}  // namespace vm
