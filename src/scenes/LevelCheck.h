#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scenes/LevelLayout.h"
#include "scenes/WorldLayout.h"

namespace vm {

/// One check made on a level: its name, whether it passed, what was measured,
/// and on failure the field it blames ("level-1-4.json: level 1-4: parking.heading: ...").
struct LevelCheckItem {
  std::string check;
  bool passed = true;
  std::string detail;
};

/// Everything checked on one level file.
struct LevelCheckReport {
  std::string file;
  int mode = 0;
  int level = 0;
  std::vector<LevelCheckItem> items;
  bool passed() const;
};

/// Checks one level against the world: the start pose stands on ground, the
/// checkpoints float over reachable ground in a drivable order, the parking
/// place lies on reachable ground, fits the level's car and faces so that its
/// heading rule can be met, and no obstacle overlaps a checkpoint or the place.
LevelCheckReport checkLevel(const WorldLayout& world, const LevelLayout& level, const std::string& fileName);

/// Loads the world and every level file under `assets` and checks each; a file
/// that does not load gets a report with its refusal. Also fails levels that
/// share one checkpoint route.
std::vector<LevelCheckReport> checkLevelFiles(const std::filesystem::path& assets,
                                              const std::function<void(const LevelCheckReport&)>& onChecked = {});

/// How far a start pose's wheels may hang above the ground they settle on:
/// the start heights of one floor differ by up to 0.45 m, and the car drops onto its springs from there.
inline constexpr float kMaxStartDrop = 0.45f;

}  // namespace vm
