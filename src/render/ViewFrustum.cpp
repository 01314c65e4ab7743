#include "render/ViewFrustum.h"

#include "render/Mat4.h"

namespace vm {

ViewFrustum::ViewFrustum(const Mat4& viewProjection) {
  // A point is seen where -w <= x, y, z <= w in clip space: each bound is the last row plus or minus another.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      float* plane = planes_[axis * 2 + side];
      const float sign = side == 0 ? 1.0f : -1.0f;
      for (int col = 0; col < 4; ++col) plane[col] = viewProjection.at(3, col) + sign * viewProjection.at(axis, col);
    }
}

bool ViewFrustum::sees(Vec3 low, Vec3 high) const {
  for (const float* plane : planes_) {
    // The box's corner furthest inside this plane: if even that is outside, the whole box is.
    const float x = plane[0] > 0 ? high.x : low.x;
    const float y = plane[1] > 0 ? high.y : low.y;
    const float z = plane[2] > 0 ? high.z : low.z;
    if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < 0) return false;
  }
  return true;
}

}  // namespace vm
