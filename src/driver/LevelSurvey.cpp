/*
 * Finds the rectangle a level's survey has to cover and passes it to `WorldFloor`, along with the
 * car's position and the level's obstacle sets, to get the map.
 */
#include "driver/LevelSurvey.h"

#include <algorithm>

#include "driver/LevelReader.h"
#include "driver/WorldFloor.h"
#include "platform/core/Engine.h"
#include "play/PlayArea.h"

namespace vm {

FloorMap surveyLevel(Engine& engine, const FloorScanSettings& settings, double border) {
  const LevelReader level(engine);
  // The player's car must already be in place, as its position is read without a test.
  const Vec3 start = *level.carPosition();
  double minX = start.x, maxX = start.x, minZ = start.z, maxZ = start.z;
  auto include = [&](Vec3 p) {
    minX = std::min(minX, static_cast<double>(p.x));
    maxX = std::max(maxX, static_cast<double>(p.x));
    minZ = std::min(minZ, static_cast<double>(p.z));
    maxZ = std::max(maxZ, static_cast<double>(p.z));
  };
  // Only centres are included, so the border has to make room for the boxes themselves. A car at x
  // 0 and a gate at x 30 with a border of 10 give -10 to 40.
  for (const LevelBox& gate : level.checkpoints()) include(gate.center);
  if (const auto place = level.parkingPlace()) include(place->center);
  std::vector<const SceneObject*> obstacleSets;
  if (const PlayArea* area = level.playArea())
    for (const Ref<SceneObject>& set : area->obstacleSets()) obstacleSets.push_back(set.get());
  return WorldFloor(engine, settings)
      .mapFor(start, {minX - border, minZ - border, maxX + border, maxZ + border}, obstacleSets);
}

}  // namespace vm
