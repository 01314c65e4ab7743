#pragma once

#include <vector>

#include "scenes/LevelLayout.h"
#include "scenes/WorldLayout.h"

namespace vm {

class PlayArea;
class Scene;

/// Builds the fixed surroundings: ground patches, ramps, walls and pillars, kerbs and painted marks.
void buildWorld(Scene& scene, const WorldLayout& world);

/// Builds the thirty level slots, all inactive, and hands their roots to the
/// play area: per slot an obstacle set (obstacles, the parking place, the AI
/// traffic with its routes, recorders and wake-up volumes, varied by the run's
/// seed as TrafficVariation says) and a checkpoint root holding the route's
/// "CheckPoint" volumes.
void buildLevelSlots(Scene& scene, const std::vector<LevelLayout>& levels, PlayArea& area);

}  // namespace vm
