#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vm {

/// Longest headless run `--seconds` may ask for: one day of unscaled time.
inline constexpr double kMaxRunSeconds = 86'400;

/// What the command line asked for.
struct ProgramOptions {
  bool headless = false;
  bool drive = false;
  /// Print the per-class frame-time report on standard error on exit.
  bool profile = false;
  std::optional<std::uint64_t> frames;
  std::optional<double> seconds;
  std::string scene = "Startup";
  std::optional<std::string> prefsPath;
  std::optional<std::string> settingsFile;
  std::vector<std::string> overrides;
  std::optional<std::uint64_t> seed;
  std::optional<double> frameTime;
  /// Windowed: write a PNG of the window after `afterFrames` frames, then exit.
  std::optional<std::string> screenshot;
  std::uint64_t afterFrames = 1;
  /// Windowed: print frame-time percentiles on exit.
  bool fpsReport = false;
};

}  // namespace vm
