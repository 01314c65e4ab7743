#include "driver/KeptFloor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"

namespace vm {

namespace {

using Cell = KeptFloor::Cell;

/// The layer whose ground at the cell is the highest between `bottom` and `top`, or -1.
int surfaceLayer(const Cell& cell, int layers, double top, double bottom) {
  int best = -1;
  double bestHeight = 0;
  for (int layer = 0; layer < layers; ++layer) {
    const float h = cell.height[static_cast<std::size_t>(layer)];
    if (h == h && h <= top && h >= bottom && (best < 0 || h > bestHeight)) {
      best = layer;
      bestHeight = h;
    }
  }
  return best;
}

constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

/// The level survey's steps. A node standing on ground of the kept survey (its mark that
/// ground's layer there) takes each step from the cell's table; any other node (a start
/// off the kept ground) asks the probe, as does every node where the level's cells do
/// not fall on the kept survey's cells one for one. Ground of the kept survey that the
/// map holds already is known without reading the map: two grounds of one cell lie
/// farther apart than the survey's "same ground".
class KeptSteps {
 public:
  KeptSteps(const KeptFloor& kept, const KeptFloorProbe& probe)
      : cells_(kept.cells), probe_(probe), step_(kept.settings.maxStep), probeHeight_(kept.settings.probeHeight) {}

  /// Lays the level's cells on the kept survey's and marks the start.
  void start(const OccupancyGrid& level, FloorNode& first) {
    level_ = &level;
    placed_.assign(static_cast<std::size_t>(level.cols()) * static_cast<std::size_t>(level.rows()), 0);
    const OccupancyGrid& shape = probe_.shape();
    colOffset_ = shape.colOf(level.centerX(0));
    rowOffset_ = shape.rowOf(level.centerY(0));
    // The probe would find each cell's ground at the same cell of the kept survey, from
    // the cell's middle and from that middle as the ray across starts it.
    auto same = [](double at, int kept, auto of) { return of(at) == kept && of(static_cast<float>(at)) == kept; };
    for (int c = 0; c < level.cols() && aligned_; ++c)
      aligned_ = same(level.centerX(c), c + colOffset_, [&](double x) { return shape.colOf(x); });
    for (int r = 0; r < level.rows() && aligned_; ++r)
      aligned_ = same(level.centerY(r), r + rowOffset_, [&](double z) { return shape.rowOf(z); });
    first.mark = -1;
    if (!aligned_ || !shape.inside(first.col + colOffset_, first.row + rowOffset_)) return;
    const Cell& cell = cells_[keptIndex(first.col, first.row)];
    for (int layer = 0; layer < FloorScan::kMaxLayers; ++layer)
      if (static_cast<double>(cell.height[static_cast<std::size_t>(layer)]) == first.height) first.mark = layer;
  }

  bool asksKnownWays() const { return false; }
  void reached(const FloorNode& node) {
    if (node.mark < 0) return;
    placed_[levelIndex(node.col, node.row)] |= static_cast<std::uint8_t>(1u << node.mark);
    // The node's steps read the cells beside it once it leaves the frontier: the rows
    // above and below, far off in memory, are fetched meanwhile.
    const OccupancyGrid& kept = probe_.shape();
    for (int dr : {-1, 1})
      if (kept.inside(node.col + colOffset_, node.row + rowOffset_ + dr))
        __builtin_prefetch(&cells_[keptIndex(node.col, node.row + dr)]);
  }

  bool ground(const FloorNode& at, int direction, int col, int row, double& height, int& mark) const {
    if (at.mark < 0) {
      int layer = -1;
      if (!probe_.groundLayer(level_->centerX(col), level_->centerY(row), at.height, step_ + 1.0, height, layer) ||
          std::abs(height - at.height) > step_)
        return false;
      mark = aligned_ ? layer : -1;
      return true;
    }
    // Known ground goes no further than ground not found.
    const unsigned layer = stepOf(at, direction) & 7u;
    if (layer == KeptFloor::kNoGround || (placed_[levelIndex(col, row)] >> layer & 1u) != 0) return false;
    const std::size_t to = keptIndex(col, row);
    if (probe_.covered(static_cast<int>(layer), to)) return false;
    height = cells_[to].height[layer];
    mark = static_cast<int>(layer);
    return true;
  }

  bool blocked(const FloorNode& at, int direction, int col, int row, double height) const {
    if (at.mark >= 0) return (stepOf(at, direction) & KeptFloor::kOpen) == 0;
    const Vec3 probe{0, static_cast<float>(probeHeight_), 0};
    const Vec3 from{static_cast<float>(level_->centerX(at.col)), static_cast<float>(at.height),
                    static_cast<float>(level_->centerY(at.row))};
    const Vec3 to{static_cast<float>(level_->centerX(col)), static_cast<float>(height),
                  static_cast<float>(level_->centerY(row))};
    return probe_.solidBetween(from + probe, to + probe);
  }

 private:
  std::size_t levelIndex(int col, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(level_->cols()) + static_cast<std::size_t>(col);
  }
  std::size_t keptIndex(int col, int row) const { return probe_.index(col + colOffset_, row + rowOffset_); }
  unsigned stepOf(const FloorNode& at, int direction) const {
    const std::uint16_t steps = cells_[keptIndex(at.col, at.row)].steps[static_cast<std::size_t>(at.mark)];
    return (steps >> (4 * direction)) & 15u;
  }

  const std::vector<Cell>& cells_;
  const KeptFloorProbe& probe_;
  const OccupancyGrid* level_ = nullptr;
  double step_, probeHeight_;
  int colOffset_ = 0, rowOffset_ = 0;
  bool aligned_ = true;
  /// Per cell of the level, a bit for each layer of the kept survey whose ground the map holds.
  std::vector<std::uint8_t> placed_;
};

}  // namespace

KeptFloorProbe::KeptFloorProbe(const KeptFloor& kept, const std::vector<ObstacleFootprint>& obstacles)
    : cells_(kept.cells), layers_(kept.map->layers()), settings_(kept.settings), shape_(kept.map->grid(0)) {
  covered_.assign(cells_.size(), 0);
  for (const ObstacleFootprint& f : obstacles) cover(f);
}

bool KeptFloorProbe::groundUnder(double x, double z, double fromHeight, double depth, double& height) const {
  int layer = -1;
  return groundLayer(x, z, fromHeight, depth, height, layer);
}

bool KeptFloorProbe::groundLayer(double x, double z, double fromHeight, double depth, double& height,
                                 int& layer) const {
  const int c = shape_.colOf(x), r = shape_.rowOf(z);
  if (!shape_.inside(c, r)) return false;
  const Cell& cell = cells_[index(c, r)];
  layer = surfaceLayer(cell, layers_, fromHeight + settings_.headroom, fromHeight - depth);
  if (layer < 0 || covered(layer, index(c, r))) return false;
  height = cell.height[static_cast<std::size_t>(layer)];
  return true;
}

bool KeptFloorProbe::solidBetween(Vec3 from, Vec3 to) const {
  const int c = shape_.colOf(from.x), r = shape_.rowOf(from.z);
  const int tc = shape_.colOf(to.x), tr = shape_.rowOf(to.z);
  if (!shape_.inside(c, r) || !shape_.inside(tc, tr)) return true;
  const Cell& cell = cells_[index(c, r)];
  const double ground = from.y - settings_.probeHeight;
  const int layer = surfaceLayer(cell, layers_, ground + settings_.maxStep, ground - settings_.maxStep);
  const int direction = tc > c ? 0 : tc < c ? 1 : tr > r ? 2 : 3;
  if (layer < 0) return true;
  return (cell.ways[static_cast<std::size_t>(layer)] >> direction & 1u) == 0;
}

void KeptFloorProbe::cover(const ObstacleFootprint& f) {
  const double cell = shape_.cellSize();
  const double reach = std::hypot(f.halfA, f.halfB) + cell;
  const int c0 = std::max(0, shape_.colOf(f.center.x - reach)),
            c1 = std::min(shape_.cols() - 1, shape_.colOf(f.center.x + reach));
  const int r0 = std::max(0, shape_.rowOf(f.center.z - reach)),
            r1 = std::min(shape_.rows() - 1, shape_.rowOf(f.center.z + reach));
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const double dx = shape_.centerX(c) - f.center.x, dz = shape_.centerY(r) - f.center.z;
      if (std::abs(dx * f.ax + dz * f.az) > f.halfA + cell / 2 || std::abs(dx * f.bx + dz * f.bz) > f.halfB + cell / 2)
        continue;
      const Cell& ground = cells_[index(c, r)];
      for (int layer = 0; layer < layers_; ++layer) {
        const float h = ground.height[static_cast<std::size_t>(layer)];
        if (h == h && f.top > h + settings_.maxStep && f.bottom < h + settings_.headroom)
          covered_[index(c, r)] |= static_cast<std::uint8_t>(1u << layer);
      }
    }
  }
}

ObstacleFootprint footprintOf(const BoxCollider& box) {
  const Transform& t = box.object().transform();
  const Vec3 scale = t.lossyScale();
  const Vec3 half{std::abs(box.size.x * scale.x) / 2, std::abs(box.size.y * scale.y) / 2,
                  std::abs(box.size.z * scale.z) / 2};
  ObstacleFootprint f;
  f.center = t.transformPoint(box.center);
  const Vec3 right = t.right(), up = t.up(), forward = t.forward();
  // The vertical reach of the box, whatever its tilt.
  const double reach = std::abs(right.y) * half.x + std::abs(up.y) * half.y + std::abs(forward.y) * half.z;
  f.bottom = f.center.y - reach;
  f.top = f.center.y + reach;
  const double ra = std::hypot(right.x, right.z), rb = std::hypot(forward.x, forward.z);
  if (ra > 1e-6) f.ax = right.x / ra, f.az = right.z / ra;
  if (rb > 1e-6) f.bx = forward.x / rb, f.bz = forward.z / rb;
  // A tilted box covers more of the ground than its upright size.
  f.halfA = half.x * ra + std::abs(up.x * f.ax + up.z * f.az) * half.y;
  f.halfB = half.z * rb + std::abs(up.x * f.bx + up.z * f.bz) * half.y;
  return f;
}

void KeptFloor::keep(FloorMap world, const FloorWays& ways, const FloorScanSettings& with) {
  map = std::move(world);
  settings = with;
  const OccupancyGrid& shape = map->grid(0);
  const int layers = map->layers();
  auto at = [&](int c, int r) {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(shape.cols()) + static_cast<std::size_t>(c);
  };
  cells.assign(static_cast<std::size_t>(shape.cols()) * static_cast<std::size_t>(shape.rows()), {});
  for (int r = 0; r < shape.rows(); ++r) {
    for (int c = 0; c < shape.cols(); ++c) {
      Cell& cell = cells[at(c, r)];
      cell.height.fill(std::numeric_limits<float>::quiet_NaN());
      for (int layer = 0; layer < layers; ++layer)
        if (const auto h = map->ownHeight(layer, c, r))
          cell.height[static_cast<std::size_t>(layer)] = static_cast<float>(*h);
      cell.ways = ways.bits(c, r);
    }
  }
  // Each step as the probe answers it for a survey standing on the cell's ground: the
  // ground it finds beside it (the highest up to headroom above, then only within a step)
  // and whether the way there is free at bumper height, looked up on the ground nearest
  // the ray's start.
  for (int r = 0; r < shape.rows(); ++r) {
    for (int c = 0; c < shape.cols(); ++c) {
      Cell& cell = cells[at(c, r)];
      cell.steps.fill(0);
      for (int layer = 0; layer < layers; ++layer) {
        const float own = cell.height[static_cast<std::size_t>(layer)];
        if (own != own) continue;
        const double from = own;
        const double ground = static_cast<float>(own + static_cast<float>(settings.probeHeight)) - settings.probeHeight;
        const int wayLayer = surfaceLayer(cell, layers, ground + settings.maxStep, ground - settings.maxStep);
        std::uint16_t steps = 0;
        for (int direction = 0; direction < 4; ++direction) {
          const int nc = c + kSteps[direction][0], nr = r + kSteps[direction][1];
          unsigned step = kNoGround;
          if (shape.inside(nc, nr)) {
            const Cell& next = cells[at(nc, nr)];
            const int reached = surfaceLayer(next, layers, from + settings.headroom, from - (settings.maxStep + 1.0));
            if (reached >= 0 && std::abs(next.height[static_cast<std::size_t>(reached)] - from) <= settings.maxStep)
              step = static_cast<unsigned>(reached);
          }
          if (wayLayer >= 0 && (cell.ways[static_cast<std::size_t>(wayLayer)] >> direction & 1u) != 0) step |= kOpen;
          steps = static_cast<std::uint16_t>(steps | step << (4 * direction));
        }
        cell.steps[static_cast<std::size_t>(layer)] = steps;
      }
    }
  }
}

FloorMap surveyKept(const KeptFloor& kept, const std::vector<ObstacleFootprint>& obstacles, Vec3 start, double minX,
                    double minZ, double maxX, double maxZ) {
  const KeptFloorProbe probe(kept, obstacles);
  KeptSteps steps(kept, probe);
  return FloorScan(probe, kept.settings).scan(steps, start, minX, minZ, maxX, maxZ);
}

}  // namespace vm
