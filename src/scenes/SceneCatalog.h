#pragma once

namespace vm {

class Engine;

/// Registers every scene of the game with `engine`: "Startup", "ChooseMode",
/// "Loading", "PlayArea" and the test scenes.
void registerGameScenes(Engine& engine);

}  // namespace vm
