#pragma once

#include "app/velmarsh/ProgramOptions.h"

namespace vm {

/// Runs the game headless as `options` say; returns the process's exit status
/// (0 done, 1 saved state unusable or a level check failed, 2 bad settings or arguments).
int runHeadless(const ProgramOptions& options);

}  // namespace vm
