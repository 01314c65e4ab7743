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
  /// Check every level file against the world and exit.
  bool checkLevels = false;
  std::optional<std::uint64_t> frames;
  std::optional<double> seconds;
  std::string scene = "Startup";
  std::optional<std::string> prefsPath;
  std::optional<std::string> settingsFile;
  std::vector<std::string> overrides;
  std::optional<std::uint64_t> seed;
  std::optional<double> frameTime;
};

}  // namespace vm
