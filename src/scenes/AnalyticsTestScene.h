#pragma once

namespace vm {

class Engine;

/// Registers "AnalyticsTest": the lasting sound object "ForSound" (its music
/// and click sources and the audio listener) and an analytics manager without
/// a cross-promotion list. The scene the lasting objects are tried on.
void registerAnalyticsTestScene(Engine& engine);

}  // namespace vm
