/*
 * Works out from layout data alone where a car can stand and drive. GroundMap lists the surface
 * heights over a point; ReachGrid samples them at cells kCell apart, marks those blocked by low
 * headroom or by solids, and then floods from a start across neighbours of similar height. FlatBox
 * supplies the rotated box tests that both use. Call floodFrom() before reached(), which finds
 * nothing until then; marks are not cleared, so a later flood adds to the earlier one.
 */
#include "scenes/GroundMap.h"
#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace vm {

namespace {

/// The point (dx, dz) from a box's centre in the box's own axes: across, along.
std::pair<float, float> toLocal(float dx, float dz, float heading) {
  // At heading 90 the offset (1, 0) gives across 0 and along 1, so it lies straight ahead.
  const float h = heading * kDegToRad;
  const float c = std::cos(h), s = std::sin(h);
  // Heading h faces (sin h, cos h); its right hand is (cos h, -sin h).
  return {dx * c - dz * s, dx * s + dz * c};
}

/// Half the box's extent when projected on the unit axis (ax, az).
float projectedRadius(const FlatBox& b, float ax, float az) {
  const float h = b.heading * kDegToRad;
  const float rightX = std::cos(h), rightZ = -std::sin(h), fwdX = std::sin(h), fwdZ = std::cos(h);
  // Adding both absolute projections reaches the farthest corner. Half extents 1 and 2 at heading
  // 45 on the axis (1, 0) give 0.71 + 1.41 = 2.12.
  return b.halfWidth * std::abs(rightX * ax + rightZ * az) + b.halfLength * std::abs(fwdX * ax + fwdZ * az);
}

}  // namespace

FlatBox FlatBox::of(const PlacedBox& box) {
  // The values follow the declaration order of the fields. The position is the box's centre in
  // height too: y 0.5 with size 1 spans 0 to 1.
  return {box.position.x,
          box.position.z,
          box.size.x / 2,
          box.size.z / 2,
          box.heading,
          box.position.y - box.size.y / 2,
          box.position.y + box.size.y / 2};
}

bool FlatBox::contains(float px, float pz, float margin) const {
  const auto [across, along] = toLocal(px - x, pz - z, heading);
  // Points exactly on an edge count as inside.
  return std::abs(across) <= halfWidth + margin && std::abs(along) <= halfLength + margin;
}

bool FlatBox::overlaps(const FlatBox& o) const {
  // Boxes that merely touch, one standing on the other, do not overlap.
  if (top <= o.bottom || o.top <= bottom) return false;
  for (const FlatBox* b : {this, &o}) {
    const float h = b->heading * kDegToRad;
    // Each box adds its right and forward directions; a gap along one of these four axes is enough
    // to prove the boxes apart.
    const float axes[2][2] = {{std::cos(h), -std::sin(h)}, {std::sin(h), std::cos(h)}};
    for (const auto& axis : axes) {
      const float gap = std::abs((o.x - x) * axis[0] + (o.z - z) * axis[1]);
      if (gap >= projectedRadius(*this, axis[0], axis[1]) + projectedRadius(o, axis[0], axis[1])) return false;
    }
  }
  return true;
}

// The world is kept by reference and must outlive the map; the ramps and raised boxes are copies.
// A null level just adds no parking place.
GroundMap::GroundMap(const WorldLayout& world, const LevelLayout* level) : world_(world) {
  for (const Ramp& r : world.ramps) {
    const Vec3 d = r.to - r.from;
    // The length is horizontal and leaves out the rise, since callers ask by x and z.
    ramps_.push_back({r, std::sqrt(d.x * d.x + d.z * d.z)});
  }
  for (const PlacedBox& kerb : world.kerbs) raised_.push_back(FlatBox::of(kerb));
  if (level) raised_.push_back(FlatBox::of(level->parking));
}

std::vector<float> GroundMap::surfacesAt(float x, float z) const {
  std::vector<float> heights;
  for (const GroundPatch& g : world_.grounds)
    if (x >= g.minX && x <= g.maxX && z >= g.minZ && z <= g.maxZ) heights.push_back(world_.floors[g.floor]);
  for (const Slope& s : ramps_) {
    // A ramp without horizontal length has no direction, and the division below would be by zero.
    if (s.length <= 0) continue;
    const Vec3 d = s.ramp.to - s.ramp.from;
    const float ux = d.x / s.length, uz = d.z / s.length;
    const float dx = x - s.ramp.from.x, dz = z - s.ramp.from.z;
    // Along runs from the ramp's foot, across from its middle line. A ramp that rises 2 over a
    // length of 10 adds 1 at along 5.
    const float along = dx * ux + dz * uz, across = dx * uz - dz * ux;
    if (along >= 0 && along <= s.length && std::abs(across) <= s.ramp.width / 2)
      heights.push_back(s.ramp.from.y + d.y * along / s.length);
  }
  for (const FlatBox& b : raised_)
    if (b.contains(x, z)) heights.push_back(b.top);
  return heights;
}

std::optional<float> GroundMap::groundBelow(float x, float z, float y) const {
  std::optional<float> best;
  for (float h : surfacesAt(x, z))
    if (h <= y && (!best || h > *best)) best = h;
  return best;
}

ReachGrid::ReachGrid(const GroundMap& ground, const std::vector<FlatBox>& solids, float halfWidth, float minX,
                     float minZ, float maxX, float maxZ)
    : minX_(minX), minZ_(minZ) {
  // The extra column puts cells on both borders: a span of 10 gives 20 steps and 21 columns.
  columns_ = static_cast<std::size_t>(std::ceil((maxX - minX) / kCell)) + 1;
  rows_ = static_cast<std::size_t>(std::ceil((maxZ - minZ) / kCell)) + 1;
  cells_.resize(columns_ * rows_);
  for (std::size_t row = 0; row < rows_; ++row) {
    for (std::size_t col = 0; col < columns_; ++col) {
      const float x = minX + static_cast<float>(col) * kCell, z = minZ + static_cast<float>(row) * kCell;
      Cell& cell = cells_[row * columns_ + col];
      cell.heights = ground.surfacesAt(x, z);
      cell.state.assign(cell.heights.size(), 0);
      for (std::size_t i = 0; i < cell.heights.size(); ++i) {
        // With this surface at 0, another at 0.3 does not block it, one at 1.5 does, and one at 2
        // is high enough to pass under.
        const float h = cell.heights[i];
        // A surface just overhead (the low end of a ramp above the street) leaves no room for the car.
        for (float above : cell.heights)
          if (above > h + kMaxStep && above < h + kHeadroom) cell.state[i] = 1;
        if (cell.state[i] != 0) continue;
        // Growing each solid by halfWidth lets the car be tested as a point. Solids no higher than
        // kMaxStep above the surface are driven over.
        for (const FlatBox& s : solids)
          if (s.top > h + ReachGrid::kMaxStep && s.bottom < h + kHeadroom && s.contains(x, z, halfWidth)) {
            cell.state[i] = 1;
            break;
          }
      }
    }
  }
}

std::optional<std::size_t> ReachGrid::cellIndex(float x, float z) const {
  const long col = std::lround((x - minX_) / kCell), row = std::lround((z - minZ_) / kCell);
  // Negative values are ruled out first, as the cast to an unsigned type would turn them into huge
  // indices.
  if (col < 0 || row < 0 || static_cast<std::size_t>(col) >= columns_ || static_cast<std::size_t>(row) >= rows_)
    return std::nullopt;
  return static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(col);
}

bool ReachGrid::floodFrom(float x, float y, float z) {
  const auto start = cellIndex(x, z);
  if (!start) return false;
  std::optional<std::size_t> layer;
  const Cell& first = cells_[*start];
  // Picks the highest surface no more than kMaxStep above y, so a start slightly below its floor
  // still finds it.
  for (std::size_t i = 0; i < first.heights.size(); ++i)
    if (first.heights[i] <= y + kMaxStep && (!layer || first.heights[i] > first.heights[*layer])) layer = i;
  if (!layer || first.state[*layer] != 0) return false;

  std::deque<std::pair<std::size_t, std::size_t>> open{{*start, *layer}};
  // Layers are marked when queued, not when taken out, so none enters the queue twice.
  cells_[*start].state[*layer] = 2;
  while (!open.empty()) {
    const auto [index, at] = open.front();
    open.pop_front();
    const float h = cells_[index].heights[at];
    const std::size_t col = index % columns_, row = index / columns_;
    const std::pair<long, long> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& [dc, dr] : steps) {
      const long c = static_cast<long>(col) + dc, r = static_cast<long>(row) + dr;
      if (c < 0 || r < 0 || static_cast<std::size_t>(c) >= columns_ || static_cast<std::size_t>(r) >= rows_) continue;
      const std::size_t next = static_cast<std::size_t>(r) * columns_ + static_cast<std::size_t>(c);
      Cell& cell = cells_[next];
      for (std::size_t i = 0; i < cell.heights.size(); ++i) {
        // Only the step between neighbours counts, so a ramp rising 0.2 per cell is climbed bit by
        // bit, while two floors 3 apart join only where such a ramp links them.
        if (cell.state[i] != 0 || std::abs(cell.heights[i] - h) > kMaxStep) continue;
        cell.state[i] = 2;
        open.emplace_back(next, i);
      }
    }
  }
  return true;
}

bool ReachGrid::reached(float x, float z, float low, float high) const {
  const auto index = cellIndex(x, z);
  if (!index) return false;
  const Cell& cell = cells_[*index];
  for (std::size_t i = 0; i < cell.heights.size(); ++i)
    if (cell.state[i] == 2 && cell.heights[i] >= low && cell.heights[i] <= high) return true;
  return false;
}

}  // namespace vm
