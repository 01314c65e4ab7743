#pragma once

#include <cstdint>
#include <filesystem>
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
  /// Show the debug log lines on standard error (the log file always has them).
  bool verbose = false;
  /// Check every level file against the world and exit.
  bool checkLevels = false;
  /// With `checkLevels`: the file the levels' lines are also written to, as one document.
  std::filesystem::path levelsJson;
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
  /// The built-in driver plays the level of `mode`, `subMode` and `level`.
  bool autoplay = false;
  /// The built-in driver plays all thirty levels in sub-mode 1.
  bool campaign = false;
  int mode = 1;
  int subMode = 1;
  int level = 1;
  /// Autoplay: write the driver's run as automation requests that drive it again.
  std::optional<std::string> recordDrive;
  /// Seconds of level time after which an autoplayed level counts as a timeout.
  double timeLimit = 300;
};

}  // namespace vm
