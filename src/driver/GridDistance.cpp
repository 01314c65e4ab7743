#include "driver/GridDistance.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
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

}  // namespace

GridDistance::GridDistance(const FloorMap& map, Place goal, double clearance, std::optional<Place> from) : map_(map) {
  if (map.layers() == 0) return;
  const OccupancyGrid& shape = map.grid(0);
  const int cols = shape.cols();
  cells_ = static_cast<std::size_t>(cols) * static_cast<std::size_t>(shape.rows());
  metres_.assign(cells_ * static_cast<std::size_t>(map.layers()), static_cast<float>(unreachable()));
  auto node = [&](int layer, int c, int r) {
    return static_cast<std::size_t>(layer) * cells_ + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
           static_cast<std::size_t>(c);
  };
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

  // An entry is its metres and its node in one number that orders as the pair does (metres
  // first, then the node): the bits of a float that is not negative order as its value.
  auto entry = [](float metres, std::size_t n) {
    return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(metres)) << 32 | static_cast<std::uint64_t>(n);
  };
  std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> open;
  metres_[node(goal.layer, goalCol, goalRow)] = 0;
  open.push(entry(0.0f, node(goal.layer, goalCol, goalRow)));
  const float straight = static_cast<float>(shape.cellSize() * kStride);
  const float diagonal = straight * std::sqrt(2.0f);
  constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  while (!open.empty()) {
    const std::uint64_t top = open.top();
    open.pop();
    const float reached = std::bit_cast<float>(static_cast<std::uint32_t>(top >> 32));
    const std::size_t at = static_cast<std::size_t>(top & 0xFFFFFFFFu);
    if (reached > metres_[at]) continue;
    if (reached > limit) {
      settled_ = limit;
      return;
    }
    if (at == fromNode) limit = 2 * reached + kMargin;
    const int layer = static_cast<int>(at / cells_);
    const std::size_t inLayer = at % cells_;
    const int c = static_cast<int>(inLayer % static_cast<std::size_t>(cols));
    const int r = static_cast<int>(inLayer / static_cast<std::size_t>(cols));
    const auto here = map.ownHeight(layer, c, r);
    if (!here) continue;
    for (int k = 0; k < 8; ++k) {
      const int nc = c + kSteps[k][0] * kStride, nr = r + kSteps[k][1] * kStride;
      double height = 0;
      const auto next = map.continueOnCell(layer, *here, nc, nr, kStep, height);
      if (!next || map.grid(*next).cellClearance(nc, nr) < clearance) continue;
      const float metres = reached + (k < 4 ? straight : diagonal);
      const std::size_t n = node(*next, nc, nr);
      if (metres < metres_[n]) {
        metres_[n] = metres;
        open.push(entry(metres, n));
      }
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
              static_cast<std::size_t>(r) * static_cast<std::size_t>(shape.cols()) + static_cast<std::size_t>(c)];
  return metres >= unreachable() ? settled_ : metres;
}

}  // namespace vm
