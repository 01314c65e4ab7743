#pragma once

namespace vm {

class Engine;

/// Registers "ChooseMode": the menu with its mode, sub-mode and level panels,
/// the settings panel, the exit dialog, the marketing poster, the
/// cross-promotion slots, and the lasting "ForSound" and "GogleAds" objects.
void registerChooseModeScene(Engine& engine);

}  // namespace vm
