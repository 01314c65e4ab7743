#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/core/Locale.h"

namespace vm {

/// How the engine's frame loop runs; the program's settings fill it.
struct FrameLoopConfig {
  /// Frame time of headless runs, seconds.
  double frameTime = 1.0 / 60.0;
  /// Seed of the run's random source; the same seed replays the same headless run.
  std::uint64_t seed = 1;
  /// Keep frames from running ahead of the wall clock: a frame that would end
  /// before its unscaled time has passed in real time waits for it. Headless
  /// runs that reach outside services (web requests, the analytics check) need
  /// it, since those take real time; tests that step frames by hand leave it off.
  bool realTime = false;
  Locale locale;
  /// Folder of the game's data files.
  std::filesystem::path assetsDir;
};

}  // namespace vm
