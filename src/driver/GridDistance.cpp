#include "driver/GridDistance.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace vm {

namespace {

/// Metres beyond twice the way to `from` that the search still spreads.
constexpr float kMargin = 30;
/// The search visits every `kStride`-th cell each way: a coarse estimate is enough and four times cheaper.
constexpr int kStride = 2;
/// Largest rise between neighbouring lattice cells the search follows, metres.
constexpr double kStep = 0.3 * kStride;

/// The lattice cell nearest a cell.
int onLattice(int cell) { return (cell + kStride / 2) / kStride * kStride; }
/// Lattice cells along `cells` cells of the grid.
int latticeCells(int cells) { return (cells + kStride - 1) / kStride; }

}  // namespace

DistanceLattice::DistanceLattice(const FloorMap& map, double clearance)
    : map_(map), clearance_(clearance), layers_(map.layers()) {
  if (layers_ == 0) return;
  const OccupancyGrid& shape = map.grid(0);
  cols_ = latticeCells(shape.cols());
  cells_ = static_cast<std::size_t>(cols_) * static_cast<std::size_t>(latticeCells(shape.rows()));
  heights_.assign(cells_ * static_cast<std::size_t>(layers_), std::numeric_limits<float>::quiet_NaN());
  roomy_.assign(cells_, 0);
  for (int r = 0; r < shape.rows(); r += kStride)
    for (int c = 0; c < shape.cols(); c += kStride) {
      const std::size_t cell = cellOf(c, r);
      for (int layer = 0; layer < layers_; ++layer) {
        if (const auto h = map.ownHeight(layer, c, r))
          heights_[cell * static_cast<std::size_t>(layers_) + static_cast<std::size_t>(layer)] = static_cast<float>(*h);
        if (map.grid(layer).cellClearance(c, r) >= clearance) roomy_[cell] |= static_cast<std::uint8_t>(1u << layer);
      }
    }
}

std::size_t DistanceLattice::cellOf(int col, int row) const {
  return static_cast<std::size_t>(row / kStride) * static_cast<std::size_t>(cols_) +
         static_cast<std::size_t>(col / kStride);
}

GridDistance::GridDistance(const FloorMap& map, Place goal, double clearance, std::optional<Place> from)
    : own_(std::make_unique<DistanceLattice>(map, clearance)), lattice_(*own_), map_(map) {
  search(goal, from);
}

GridDistance::GridDistance(const DistanceLattice& lattice, Place goal, std::optional<Place> from)
    : lattice_(lattice), map_(lattice.map()) {
  search(goal, from);
}

void GridDistance::search(Place goal, std::optional<Place> from) {
  const FloorMap& map = map_;
  const DistanceLattice& lattice = lattice_;
  if (map.layers() == 0) return;
  const OccupancyGrid& shape = map.grid(0);
  const int layers = map.layers();
  cells_ = lattice.cells();
  metres_.assign(cells_ * static_cast<std::size_t>(layers), static_cast<float>(unreachable()));
  auto node = [&](int layer, int c, int r) { return static_cast<std::size_t>(layer) * cells_ + lattice.cellOf(c, r); };
  const int goalCol = onLattice(shape.colOf(goal.x)), goalRow = onLattice(shape.rowOf(goal.y));
  const auto goalHeight = map.ownHeight(goal.layer, goalCol, goalRow);
  if (!goalHeight) return;
  std::size_t fromNode = SIZE_MAX;
  if (from) {
    const int fromCol = onLattice(shape.colOf(from->x)), fromRow = onLattice(shape.rowOf(from->y));
    if (shape.inside(fromCol, fromRow) && from->layer >= 0 && from->layer < map.layers())
      fromNode = node(from->layer, fromCol, fromRow);
  }
  float limit = static_cast<float>(unreachable());
  const float straight = static_cast<float>(shape.cellSize() * kStride);
  const float diagonal = straight * std::sqrt(2.0f);
  // A bucket queue: bucket k holds the nodes reached between k and k + 1 bucket widths. No
  // step is shorter than a bucket is wide, so a node of one bucket never shortens the way
  // to another node of it: each bucket's nodes are final when its turn comes, in any order,
  // and the metres found are those of a search in order of metres. The width is a power of
  // two, so a node's bucket is its metres scaled exactly.
  const float perBucket = std::exp2(-std::floor(std::log2(straight)));
  auto bucketOf = [&](float metres) { return static_cast<std::size_t>(metres * perBucket); };
  std::vector<std::vector<std::uint32_t>> buckets(1);
  std::vector<std::uint8_t> done(metres_.size(), 0);
  const std::size_t goalNode = node(goal.layer, goalCol, goalRow);
  metres_[goalNode] = 0;
  buckets[0].push_back(static_cast<std::uint32_t>(goalNode));
  constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  // Neighbours are stepped on the lattice itself: a lattice cell lies inside the grid
  // exactly when the grid cell it stands for does.
  const int cols = lattice.cols(), rows = latticeCells(shape.rows());
  for (std::size_t bucket = 0; bucket < buckets.size(); ++bucket) {
    // Every node of the bucket within the limit is settled before the search stops.
    bool beyondLimit = false;
    for (std::size_t i = 0; i < buckets[bucket].size(); ++i) {
      const std::size_t at = buckets[bucket][i];
      const float reached = metres_[at];
      if (done[at] || bucketOf(reached) != bucket) continue;  // settled already, or since reached sooner
      done[at] = 1;
      if (reached > limit) {
        beyondLimit = true;
        continue;
      }
      if (at == fromNode) limit = 2 * reached + kMargin;
      const int layer = static_cast<int>(at / cells_);
      const std::size_t inLayer = at % cells_;
      const int c = static_cast<int>(inLayer % static_cast<std::size_t>(cols));
      const int r = static_cast<int>(inLayer / static_cast<std::size_t>(cols));
      const float own = lattice.height(inLayer, layer);
      if (own != own) continue;
      const double here = own;
      for (int k = 0; k < 8; ++k) {
        const int nc = c + kSteps[k][0], nr = r + kSteps[k][1];
        if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
        // The way goes on where the ground joins, on this layer first (as a car's axle moves).
        const std::size_t to =
            static_cast<std::size_t>(nr) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(nc);
        int next = -1;
        for (int l = -1; l < layers && next < 0; ++l) {
          const int candidate = l < 0 ? layer : l;
          if (l == layer) continue;
          const float h = lattice.height(to, candidate);
          if (h == h && std::abs(h - here) <= kStep) next = candidate;
        }
        if (next < 0 || !lattice.roomy(to, next)) continue;
        const float metres = reached + (k < 4 ? straight : diagonal);
        const std::size_t n = static_cast<std::size_t>(next) * cells_ + to;
        if (metres < metres_[n]) {
          metres_[n] = metres;
          const std::size_t into = bucketOf(metres);
          if (into >= buckets.size()) buckets.resize(into + 1);
          buckets[into].push_back(static_cast<std::uint32_t>(n));
        }
      }
    }
    std::vector<std::uint32_t>().swap(buckets[bucket]);
    if (beyondLimit) {
      settled_ = limit;
      return;
    }
  }
}

bool GridDistance::covers(int layer, double x, double y) const {
  const double metres = at(layer, x, y);
  return metres < settled_ && 2 * metres + kMargin <= settled_;
}

double GridDistance::at(int layer, double x, double y) const {
  if (metres_.empty()) return unreachable();
  const OccupancyGrid& shape = map_.grid(0);
  const int c = onLattice(shape.colOf(x)), r = onLattice(shape.rowOf(y));
  if (!shape.inside(c, r) || layer < 0 || layer >= map_.layers()) return unreachable();
  const float metres =
      metres_[static_cast<std::size_t>(layer) * cells_ +
              static_cast<std::size_t>(r / kStride) * static_cast<std::size_t>(latticeCells(shape.cols())) +
              static_cast<std::size_t>(c / kStride)];
  return metres >= unreachable() ? settled_ : metres;
}

}  // namespace vm
