#pragma once

#include "platform/math/Vec3.h"

namespace vm {

struct Mat4;

/// The six planes bounding what a view-projection matrix sees, to leave out boxes it cannot see.
class ViewFrustum {
 public:
  explicit ViewFrustum(const Mat4& viewProjection);

  /// False only when the box from `low` to `high` lies wholly outside one of the planes (so a box
  /// beside a corner of the view may be kept though it is unseen: never the other way round).
  bool sees(Vec3 low, Vec3 high) const;

 private:
  /// Each plane as a, b, c, d: a point p is inside when a p.x + b p.y + c p.z + d >= 0.
  float planes_[6][4] = {};
};

}  // namespace vm
