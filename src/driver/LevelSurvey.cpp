#include "driver/LevelSurvey.h"

#include <algorithm>

#include "driver/LevelReader.h"
#include "platform/core/Engine.h"

namespace vm {

FloorMap surveyLevel(Engine& engine, const FloorScanSettings& settings, double border) {
  const LevelReader level(engine);
  const Vec3 start = *level.carPosition();
  double minX = start.x, maxX = start.x, minZ = start.z, maxZ = start.z;
  auto include = [&](Vec3 p) {
    minX = std::min(minX, static_cast<double>(p.x));
    maxX = std::max(maxX, static_cast<double>(p.x));
    minZ = std::min(minZ, static_cast<double>(p.z));
    maxZ = std::max(maxZ, static_cast<double>(p.z));
  };
  for (const LevelBox& gate : level.checkpoints()) include(gate.center);
  if (const auto place = level.parkingPlace()) include(place->center);
  return FloorScan(engine.physics(), settings)
      .scan(start, minX - border, minZ - border, maxX + border, maxZ + border);
}

}  // namespace vm
