#pragma once

#include <optional>

#include "platform/math/Vec3.h"

namespace vm {

/// Where a level's car starts: a world position and a heading about the vertical axis.
struct StartPose {
  Vec3 position;
  float heading = 0;
};

/// The start pose of `level` (1..10) of `mode` (1..3); nullopt outside those ranges.
std::optional<StartPose> startPose(int mode, int level);

}  // namespace vm
