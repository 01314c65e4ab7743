#pragma once

#include <functional>

#include "app/velmarsh/ProgramOptions.h"

namespace vm {

class Engine;
struct Settings;

/// Sets up the engine and its services as `options` say, loads the first scene
/// and hands the engine to `play`, whose result is the exit status; returns 1
/// or 2 before that for unusable saved state or bad settings or arguments.
int runGame(const ProgramOptions& options, const std::function<int(Engine&, const Settings&)>& play);

/// Runs the game headless as `options` say; returns the process's exit status
/// (0 done, 1 saved state unusable or a level check failed, 2 bad settings or arguments).
int runHeadless(const ProgramOptions& options);

}  // namespace vm
