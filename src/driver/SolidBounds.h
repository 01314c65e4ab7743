#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vec3.h"

namespace vm {

class BoxCollider;
class MeshCollider;
class Transform;

/// Where the solids of a world may stand: a box round each one, a little larger than the
/// solid, filed by the cells of a coarse grid over the ground plane. A straight way that
/// meets none of the boxes meets none of the solids, so a ray cast along it can be spared.
class SolidBounds {
 public:
  /// Room each box keeps round its solid, metres: more than the physics world's margins.
  static constexpr float kRoom = 0.1f;

  void add(const Transform& transform, const BoxCollider& box);
  void add(const Transform& transform, const MeshCollider& mesh);
  /// Files the boxes added; call once after the last `add`.
  void file();

  /// Some box meets the box round the straight way from `from` to `to`.
  bool mayMeet(Vec3 from, Vec3 to) const;

 private:
  struct Box {
    Vec3 min, max;
  };
  void add(const Box& box);
  int colOf(float x) const;
  int rowOf(float z) const;

  std::vector<Box> boxes_;
  float originX_ = 0, originZ_ = 0;
  int cols_ = 0, rows_ = 0;
  /// Per cell of the grid, the boxes over it: `filed_[starts_[cell] .. starts_[cell + 1])`.
  std::vector<std::uint32_t> starts_, filed_;
};

}  // namespace vm
