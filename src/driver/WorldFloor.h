#pragma once

#include <vector>

#include "driver/KeptFloor.h"

namespace vm {

class Engine;
class SceneObject;

/// A rectangle of the ground plane, metres.
struct GroundArea {
  double minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

/// The floor of the world a level is played in, surveyed once per engine and kept across
/// levels and plans: the world is the same in every level, only the level's obstacle set
/// changes. The survey of a level's area then asks the kept survey instead of casting
/// rays: its ground, the ways between cells it found free, and the level's obstacles
/// laid on them. The world survey starts on the lowest piece of ground, so the maps do not
/// depend on the level played first. A world whose static colliders changed since (another
/// scene, a test world) is surveyed again.
class WorldFloor {
 public:
  WorldFloor(Engine& engine, FloorScanSettings settings) : engine_(engine), settings_(settings) {}

  /// The map of `area` for a car standing at `start`, the level's obstacles under
  /// `levelObstacles` (the roots of every level's obstacle set) included.
  FloorMap mapFor(Vec3 start, GroundArea area, const std::vector<const SceneObject*>& levelObstacles);

  /// What an engine keeps of its world's survey.
  using Kept = KeptFloor;
  static const Kept& kept(Engine& engine);

 private:
  Engine& engine_;
  FloorScanSettings settings_;
};

}  // namespace vm
