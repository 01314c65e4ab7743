#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace vm {

class Driver;
class Engine;

/// Which level a game plays, how it is stepped and where the car starts.
struct ParkingGameSettings {
  /// Folder of the game's data files (levels, world).
  std::filesystem::path assetsDir;
  int mode = 1;
  int subMode = 1;
  int level = 1;
  /// Seconds of game time one frame lasts.
  double frameTime = 1.0 / 60.0;
  /// Frames one `step` runs with the same controls.
  int framesPerStep = 3;
  /// The start pose moved from the level's own: metres to the car's right and ahead, and degrees of heading.
  double startRight = 0;
  double startAhead = 0;
  double startTurn = 0;
};

/// The controls of one step, each in -1..1. A throttle against the engaged gear
/// presses the drive/reverse button first (forward for a positive throttle,
/// reverse for a negative one); a throttle of 0 keeps the gear.
struct ParkingAction {
  float steer = 0;
  float throttle = 0;
  float brake = 0;
};

/// How the level stands.
struct ParkingStatus {
  bool won = false;
  bool lost = false;
  bool crashed = false;
  int checkpointsPassed = 0;
  int checkpointCount = 0;
  /// The level clock, seconds.
  double levelTime = 0;
  bool ended() const { return won || lost || crashed; }
};

/// Everything needed to bring a game back to a moment of its run: the seed, the
/// settings and every step taken since the reset. Restoring replays them.
struct ParkingSnapshot {
  std::uint64_t seed = 1;
  ParkingGameSettings settings;
  /// One entry per step; a step the built-in driver drove is marked in `byDriver`.
  std::vector<ParkingAction> actions;
  std::vector<bool> byDriver;
};

/// One headless game of a level, as an environment steps it: a fresh engine per
/// reset (a fresh run of the program, so a seed replays exactly), the play scene
/// opened straight away, the player's car driven through the player's own controls.
/// Not thread-safe; several games may run on several threads at once.
class ParkingGame {
 public:
  ParkingGame();
  ~ParkingGame();
  ParkingGame(const ParkingGame&) = delete;
  ParkingGame& operator=(const ParkingGame&) = delete;

  /// Starts the level of `settings` afresh on seed `seed`: runs frames until the
  /// player's car takes input, then moves it by the start offset. Throws
  /// std::invalid_argument for a level that does not exist or an offset that puts
  /// the car off the ground, std::runtime_error when the level does not open.
  void reset(std::uint64_t seed, const ParkingGameSettings& settings);
  /// Runs one step with `action`; stops early at the frame the level ends.
  void step(const ParkingAction& action);
  /// Runs one step with the built-in driver at the controls; returns what it did,
  /// as an action of this game (its throttle signed by the gear it drove in).
  ParkingAction driverStep();

  ParkingStatus status() const;
  /// The state hash of the drive protocol's `hash` op: 16 hexadecimal digits.
  std::string hash() const;
  /// Steps taken since the reset.
  std::size_t steps() const { return snapshot_.actions.size(); }

  ParkingSnapshot snapshot() const { return snapshot_; }
  /// Brings the game to the moment of `snapshot`: a reset on its seed and settings,
  /// then its steps replayed, no observation read between them.
  void restore(const ParkingSnapshot& snapshot);

  /// The running engine; nullptr before the first reset.
  Engine* engine() const { return engine_.get(); }

 private:
  void runStepFrames();
  void shiftFor(float throttle);
  void applyStartOffset();

  std::unique_ptr<Engine> engine_;
  ParkingSnapshot snapshot_;
  /// The built-in driver, once a step has asked for it.
  Ref<Driver> driver_;
  /// The drive/reverse button's pivot while it shows drive, as the level starts.
  Vec2 drivePivot_;
};

}  // namespace vm
