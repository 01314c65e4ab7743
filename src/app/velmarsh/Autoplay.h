#pragma once

#include "app/velmarsh/ProgramOptions.h"

namespace vm {

class Engine;

/// `--autoplay`: the built-in driver plays the level the options name; one JSON line
/// on standard output. Returns the exit status (0 the level was won, 3 it was not).
int runAutoplay(Engine& engine, const ProgramOptions& options);

/// `--campaign`: the built-in driver plays all thirty levels in sub-mode 1, one JSON
/// line each, a progress bar on standard error when it is a terminal, and a closing
/// table. Returns 0 when every level was won, else 3.
int runCampaign(Engine& engine, const ProgramOptions& options);

}  // namespace vm
