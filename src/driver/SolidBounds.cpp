/*
 * Gathers an axis-aligned box round each solid, files the boxes by the grid cells they cover in x
 * and z, and answers whether the box round a straight way meets one of them. The adding overloads
 * turn a collider into world bounds, `file` builds the cell lists from them, and `mayMeet` reads
 * those lists. A box added after filing is not in the lists until `file` runs again.
 */
#include "driver/SolidBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace vm {

namespace {

/// Side of a cell of the grid the boxes are filed by, metres.
constexpr float kCell = 4;
/// Cells of the grid each way at most: a world wider than that gets wider cells.
constexpr int kMostCells = 1024;

}  // namespace

void SolidBounds::add(const Box& box) {
  const Vec3 room{kRoom, kRoom, kRoom};
  boxes_.push_back({box.min - room, box.max + room});
}

// A turned box reaches farthest at its corners, so all eight are transformed; the three bits of
// `corner` pick the side on x, y and z.
void SolidBounds::add(const Transform& transform, const BoxCollider& box) {
  const float big = std::numeric_limits<float>::max();
  // Starts inside out, so that the first corner sets both bounds.
  Box bounds{{big, big, big}, {-big, -big, -big}};
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local{box.center.x + (corner & 1 ? 0.5f : -0.5f) * box.size.x,
                     box.center.y + (corner & 2 ? 0.5f : -0.5f) * box.size.y,
                     box.center.z + (corner & 4 ? 0.5f : -0.5f) * box.size.z};
    const Vec3 p = transform.transformPoint(local);
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
  }
  add(bounds);
}

void SolidBounds::add(const Transform& transform, const MeshCollider& mesh) {
  // Without a vertex the bounds would stay inside out and stretch the grid's extent in `file`.
  if (mesh.vertices.empty()) return;
  const float big = std::numeric_limits<float>::max();
  Box bounds{{big, big, big}, {-big, -big, -big}};
  for (const Vec3& v : mesh.vertices) {
    const Vec3 p = transform.transformPoint(v);
    bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
    bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
  }
  add(bounds);
}

// Positions outside the grid go to its border cells: with the origin at 0, x = 9 gives column 2
// and x = -3 gives column 0.
int SolidBounds::colOf(float x) const {
  return std::clamp(static_cast<int>(std::floor((x - originX_) / kCell)), 0, cols_ - 1);
}
int SolidBounds::rowOf(float z) const {
  return std::clamp(static_cast<int>(std::floor((z - originZ_) / kCell)), 0, rows_ - 1);
}

void SolidBounds::file() {
  if (boxes_.empty()) return;
  float maxX = boxes_.front().max.x, maxZ = boxes_.front().max.z;
  originX_ = boxes_.front().min.x;
  originZ_ = boxes_.front().min.z;
  for (const Box& b : boxes_) {
    originX_ = std::min(originX_, b.min.x);
    originZ_ = std::min(originZ_, b.min.z);
    maxX = std::max(maxX, b.max.x);
    maxZ = std::max(maxZ, b.max.z);
  }
  // At least one column, so that the upper limit in `colOf` never drops below 0; a width of 10 m
  // gives ceil(2.5) = 3 columns.
  cols_ = std::clamp(static_cast<int>(std::ceil((maxX - originX_) / kCell)), 1, kMostCells);
  rows_ = std::clamp(static_cast<int>(std::ceil((maxZ - originZ_) / kCell)), 1, kMostCells);
  // Cells beyond the grid's last row and column are filed with it: `colOf` and `rowOf` clamp.
  std::vector<std::vector<std::uint32_t>> cells(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_));
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    for (int r = rowOf(boxes_[i].min.z); r <= rowOf(boxes_[i].max.z); ++r)
      for (int c = colOf(boxes_[i].min.x); c <= colOf(boxes_[i].max.x); ++c)
        cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c)].push_back(
            static_cast<std::uint32_t>(i));
  // Flattens the cells into one list with running offsets: cells holding 2, 0 and 1 boxes give
  // starts 0, 2, 2, 3. The extra last entry lets `mayMeet` read `starts_[cell + 1]` for the final
  // cell too.
  starts_.assign(1, 0);
  filed_.clear();
  for (const auto& cell : cells) {
    filed_.insert(filed_.end(), cell.begin(), cell.end());
    starts_.push_back(static_cast<std::uint32_t>(filed_.size()));
  }
}

bool SolidBounds::mayMeet(Vec3 from, Vec3 to) const {
  if (starts_.empty()) return !boxes_.empty();  // not filed: every way may meet a box
  const Vec3 lo{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)};
  const Vec3 hi{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)};
  for (int r = rowOf(lo.z); r <= rowOf(hi.z); ++r) {
    for (int c = colOf(lo.x); c <= colOf(hi.x); ++c) {
      const std::size_t cell =
          static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c);
      // A box over several cells may be tested more than once, which costs time but cannot change
      // the answer.
      for (std::uint32_t i = starts_[cell]; i < starts_[cell + 1]; ++i) {
        const Box& b = boxes_[filed_[i]];
        // Height is compared only here, since the cells divide just x and z; boxes that merely
        // touch count as meeting.
        if (lo.x <= b.max.x && hi.x >= b.min.x && lo.y <= b.max.y && hi.y >= b.min.y && lo.z <= b.max.z &&
            hi.z >= b.min.z)
          return true;
      }
    }
  }
  return false;
}

}  // namespace vm
