#pragma once

namespace vm {

class Engine;

/// Registers "Loading": the animated label and the component that turns the
/// chosen mode and level into the play scene's parameters.
void registerLoadingScene(Engine& engine);

}  // namespace vm
