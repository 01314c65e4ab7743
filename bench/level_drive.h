#pragma once

// A level of the play scene started headless as the loading screen would start
// it, and a simple driver for the benchmarks: it steers the player's car at the
// next checkpoint of the level's route, then at the parking place, where it
// brakes. It notices a car that left the world, so that a benchmark never times
// a car in free fall.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/LevelLayout.h"
#include "scenes/SceneCatalog.h"
#include "state/LevelTable.h"
#include "state/Loading.h"
#include "state/PrefsKeys.h"

namespace vm {

/// Drives the player's car of one level along its checkpoint route.
class LevelDrive {
 public:
  /// Registers the game's scenes, stores the level's choice as the menu would and
  /// loads the play scene; after one second the car's engine has started.
  LevelDrive(Engine& engine, int mode, int level)
      : engine_(engine), layout_(loadLevelLayout(levelFile(engine.assetsDir() / "levels", mode, level))) {
    registerGameScenes(engine);
    chooseLevel(engine.prefs(), mode, 1, level);
    engine.loadScene("PlayArea");
    engine.runFor(1);
    floor_ = layout_.parking.position.y;
    for (const PlacedBox& c : layout_.checkpoints) floor_ = std::min(floor_, c.position.y);
    floor_ -= kBelowTheLevel;
  }

  /// Drives for `seconds` of frames; false (with `problem()` saying where) once the car left the world.
  bool driveFor(double seconds) {
    const double until = engine_.time().unscaledTime() + seconds - 1e-9;
    while (engine_.time().unscaledTime() < until) {
      if (!steer()) return false;
      engine_.tick();
    }
    return steer();
  }

  /// Why driving stopped: the car left the world, or there is no car.
  const std::string& problem() const { return problem_; }
  /// Checkpoints the driver has reached so far.
  std::size_t checkpointsReached() const { return next_; }
  std::size_t checkpointCount() const { return layout_.checkpoints.size(); }

 private:
  /// Metres below the level's lowest checkpoint at which the car counts as off the world.
  static constexpr float kBelowTheLevel = 10;
  /// A target counts as reached within this many metres, across the ground.
  static constexpr float kReach = 2.5f;
  /// Speed the driver keeps, km/h, and the steer angle in degrees that is full lock.
  static constexpr float kCruise = 25;
  static constexpr float kFullLock = 30;

  bool steer() {
    // Looked up once: a search of the scene every frame would cost more than the driving.
    if (!car_ || !car_->activeInHierarchy()) car_ = engine_.findWithTag("Player");
    SceneObject* car = car_.get();
    if (!car) {
      problem_ = "no player's car in level " + std::to_string(layout_.mode) + "-" + std::to_string(layout_.level);
      return false;
    }
    const Vec3 at = car->transform().position();
    if (at.y < floor_) {
      char text[160];
      std::snprintf(text, sizeof text, "the car left the world in level %d-%d at %.1f s (y = %.1f m)", layout_.mode,
                    layout_.level, engine_.time().unscaledTime(), at.y);
      problem_ = text;
      return false;
    }
    const bool parking = next_ >= layout_.checkpoints.size();
    Vec3 target = parking ? layout_.parking.position : layout_.checkpoints[next_].position;
    target.y = at.y;
    if (!parking && distance(at, target) < kReach) ++next_;
    const Vec3 ahead = car->transform().inverseTransformPoint(target);
    const float bearing = std::atan2(ahead.x, ahead.z) * kRadToDeg;
    const RigidBody* body = car->getComponent<RigidBody>();
    const float kmh = body ? body->velocity().length() * 3.6f : 0;
    DrivingAxes axes;
    axes.steer = std::clamp(bearing / kFullLock, -1.0f, 1.0f);
    // Slow for sharp turns and for the parking place; stop on it.
    const float wanted = parking && distance(at, target) < kReach ? 0 : kCruise * (std::abs(bearing) > 45 ? 0.4f : 1);
    axes.throttle = kmh < wanted ? 0.6f : 0;
    axes.brake = kmh > wanted + 5 ? 1 : 0;
    engine_.input().setDriving(axes);
    return true;
  }

  Engine& engine_;
  LevelLayout layout_;
  Ref<SceneObject> car_;
  float floor_ = 0;
  std::size_t next_ = 0;
  std::string problem_;
};

/// Whether a benchmark of this program stopped driving because the car left the world.
inline bool& drivingFailed() {
  static bool failed = false;
  return failed;
}

/// Ends the benchmark with `drive`'s problem; the program then exits with status 1.
inline void failDriving(benchmark::State& state, const LevelDrive& drive) {
  drivingFailed() = true;
  state.SkipWithError(drive.problem().c_str());
}

/// Resident memory of this process, MiB: now (VmRSS) or its peak (VmHWM).
inline double residentMiB(const char* field = "VmRSS:") {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
  return 0;
}

/// Starts a new peak of resident memory from the current one (Linux); false where that is not possible.
inline bool resetPeakResident() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear);
}

}  // namespace vm
