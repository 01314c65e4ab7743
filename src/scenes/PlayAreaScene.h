#pragma once

namespace vm {

class Engine;

/// Registers "PlayArea": the world, the thirty level slots from the level
/// files, the three player cars, the cameras and the play area's UI.
void registerPlayAreaScene(Engine& engine);

}  // namespace vm
