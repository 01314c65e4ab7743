#pragma once

#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"

namespace vm {

/// The settings this run was started with (service addresses, ids, keys), kept
/// with the engine: every default until the program stores its own. Game code
/// reads its build settings here; the program writes them once, before the first scene.
inline Settings& runSettings(Engine& engine) { return engine.classState<Settings>(); }

}  // namespace vm
