#pragma once

#include "app/velmarsh/ProgramOptions.h"

namespace vm {

/// A longer frame (a stall, a dragged window) counts as this much game time, so the game does not jump.
inline constexpr double kLongestFrame = 0.1;

/// Runs the game in a window as `options` say; returns the process's exit status
/// (0 done, 1 saved state unusable or a screenshot not written, 2 bad settings or
/// arguments, or no window could be opened).
int runWindowed(const ProgramOptions& options);

}  // namespace vm
