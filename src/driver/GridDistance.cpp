#include "driver/GridDistance.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>

namespace vm {

GridDistance::GridDistance(const OccupancyGrid& grid, double goalX, double goalY, double clearance, double fromX,
                           double fromY)
    : grid_(grid),
      metres_(static_cast<std::size_t>(grid.cols()) * static_cast<std::size_t>(grid.rows()),
              static_cast<float>(unreachable())) {
  const int goalCol = grid.colOf(goalX), goalRow = grid.rowOf(goalY);
  const int fromCol = grid.colOf(fromX), fromRow = grid.rowOf(fromY);
  const std::size_t fromCell = grid.inside(fromCol, fromRow)
                                   ? static_cast<std::size_t>(fromRow) * static_cast<std::size_t>(grid.cols()) +
                                         static_cast<std::size_t>(fromCol)
                                   : SIZE_MAX;
  /// Metres beyond twice the way to `from` that the search still spreads.
  constexpr float kMargin = 30;
  float limit = static_cast<float>(unreachable());
  if (!grid.inside(goalCol, goalRow)) return;
  const int cols = grid.cols();
  auto index = [cols](int c, int r) { return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(c); };
  using Entry = std::pair<float, std::size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  metres_[index(goalCol, goalRow)] = 0;
  open.push({0.0f, index(goalCol, goalRow)});
  const float straight = static_cast<float>(grid.cellSize());
  const float diagonal = straight * std::sqrt(2.0f);
  constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  while (!open.empty()) {
    const auto [d, at] = open.top();
    open.pop();
    if (d > metres_[at]) continue;
    if (d > limit) {
      settled_ = limit;
      return;
    }
    if (at == fromCell) limit = 2 * d + kMargin;
    const int c = static_cast<int>(at % static_cast<std::size_t>(cols));
    const int r = static_cast<int>(at / static_cast<std::size_t>(cols));
    for (int k = 0; k < 8; ++k) {
      const int nc = c + kSteps[k][0], nr = r + kSteps[k][1];
      if (!grid.inside(nc, nr)) continue;
      if (grid.cellClearance(nc, nr) < clearance) continue;
      const float next = d + (k < 4 ? straight : diagonal);
      const std::size_t ni = index(nc, nr);
      if (next < metres_[ni]) {
        metres_[ni] = next;
        open.push({next, ni});
      }
    }
  }
}

double GridDistance::at(double x, double y) const {
  const int c = grid_.colOf(x), r = grid_.rowOf(y);
  if (!grid_.inside(c, r)) return unreachable();
  const float metres =
      metres_[static_cast<std::size_t>(r) * static_cast<std::size_t>(grid_.cols()) + static_cast<std::size_t>(c)];
  return metres >= unreachable() ? settled_ : metres;
}

}  // namespace vm
