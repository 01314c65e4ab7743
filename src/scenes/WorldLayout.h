#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/math/Vec3.h"

namespace vm {

/// A straight ramp between two floors: from the centre of its low edge to the centre of its high edge.
struct Ramp {
  Vec3 from;
  Vec3 to;
  float width = 6;
};

/// The ground of the play scene: floors stacked at the heights the cars start
/// on, all over one footprint, and the ramps between them.
struct WorldLayout {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  /// Heights of the floors' top surfaces, lowest first.
  std::vector<float> floors;
  std::vector<Ramp> ramps;
};

/// Parses the world file's text; `fileName` names it in errors. Throws LevelDataError.
WorldLayout parseWorldLayout(std::string_view text, const std::string& fileName);
WorldLayout loadWorldLayout(const std::filesystem::path& file);

}  // namespace vm
