#pragma once

namespace vm {

class Engine;

/// Registers "Startup", the first scene: the loading label, the no-internet
/// panel, the start-up and crash-reporting components and the lasting
/// `AnalyticsManager` with the cross-promotion list.
void registerStartupScene(Engine& engine);

}  // namespace vm
