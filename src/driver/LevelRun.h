#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vm {

class Engine;

/// How one level ended when the built-in driver played it.
struct LevelResult {
  int mode = 0;
  int subMode = 0;
  int level = 0;
  /// "win", "loss" or "timeout".
  std::string result = "timeout";
  /// The level clock at the end, seconds.
  double time = 0;
  int stars = 0;
  int score = 0;
  int crashes = 0;
  int rewindsUsed = 0;
  /// The car's heading when the level was won (whole degrees), or -1.
  int parkingHeading = -1;
  /// `stateHashText` of the run at its end.
  std::string hash;
  /// Seconds of game time the level took, loading screen included.
  double simulatedSeconds = 0;
};

/// The result as one JSON object, the line `--autoplay` prints.
nlohmann::json toJson(const LevelResult& result);

/// Chooses the level as the menu does (`chooseLevel`) and loads "Loading", which
/// sets the level up and opens the play scene. The campaign's one way into a level.
void enterLevel(Engine& engine, int mode, int subMode, int level);

/// Runs frames until the play scene has handed the player's car over, at most a few
/// seconds of game time; false when it did not open.
bool openPlayArea(Engine& engine);

/// Lets the built-in driver play the level that `enterLevel` (or the menu) opened:
/// waits for the play scene, puts a `Driver` into it (unless one is there) and runs frames until the win or
/// the loss panel shows, or `limitSeconds` of level time have passed.
LevelResult playLevel(Engine& engine, int mode, int subMode, int level, double limitSeconds);

}  // namespace vm
