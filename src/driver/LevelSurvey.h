#pragma once

#include "driver/FloorScan.h"

namespace vm {

class Engine;

/// The floor of the level open in the play scene as the player's car finds it, over the
/// rectangle round its start, checkpoints and parking place, `border` metres wider each
/// way: the engine's survey of the world (`WorldFloor`) with the level's obstacles on it.
FloorMap surveyLevel(Engine& engine, const FloorScanSettings& settings, double border);

}  // namespace vm
