#pragma once

#include "driver/FloorScan.h"

namespace vm {

class Engine;

/// The floor of the level open in the play scene, surveyed from the player's car over the
/// rectangle round its start, checkpoints and parking place, `border` metres wider each way.
FloorMap surveyLevel(Engine& engine, const FloorScanSettings& settings, double border);

}  // namespace vm
