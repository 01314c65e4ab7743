#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"
#include "state/LevelTable.h"
#include "state/Loading.h"
#include "state/PrefsKeys.h"
#include "support/ScriptFields.h"
#include "vehicles/AICarDriving.h"

namespace vm {
namespace {

namespace keys = prefs_keys;

struct LevelTraffic {
  std::string level;
  int cars = 0;
  /// Per car, the best speed reached and the target it drives at, km/h.
  std::vector<std::pair<float, float>> bestAndTarget;
};

/// Loads the play scene at `mode`-`level`, wakes every traffic car of the level
/// as its wake-up volume would, and follows their speeds for five seconds.
LevelTraffic driveLevelTraffic(int mode, int level) {
  Program engine;
  registerGameScenes(engine);
  chooseLevel(engine.prefs(), mode, 1, level);
  engine.loadScene("PlayArea");
  engine.tick();

  LevelTraffic out;
  out.level = std::to_string(mode) + "-" + std::to_string(level);
  std::vector<AICarDriving*> drivers = engine.findObjectsOfType<AICarDriving>();
  out.cars = static_cast<int>(drivers.size());
  for (AICarDriving* driver : drivers) {
    test::setScriptField(*driver, "IsRunnable", true);
    out.bestAndTarget.emplace_back(0.0f, driver->topSpeed());
  }
  const int frames = static_cast<int>(5.0 / engine.frameTime());
  for (int f = 0; f < frames; ++f) {
    engine.tick();
    for (std::size_t i = 0; i < drivers.size(); ++i) {
      // Along the ground only: a car settling on its springs at the start moves too.
      const Vec3 v = drivers[i]->object().getComponent<RigidBody>()->velocity();
      const float kmh = std::hypot(v.x, v.z) * 3.6f;
      out.bestAndTarget[i].first = std::max(out.bestAndTarget[i].first, kmh);
    }
  }
  return out;
}

TEST(LevelTraffic, EveryWokenTrafficCarOfEveryLevelReachesTwoThirdsOfItsTargetSpeedWithinFiveSeconds) {
  int levelsWithTraffic = 0;
  for (int mode = 1; mode <= kModes; ++mode) {
    for (int level = 1; level <= kLevelsPerMode; ++level) {
      const LevelTraffic traffic = driveLevelTraffic(mode, level);
      if (traffic.cars == 0) continue;
      ++levelsWithTraffic;
      for (const auto& [best, target] : traffic.bestAndTarget)
        EXPECT_GE(best, target * 2.0f / 3.0f) << "level " << traffic.level << ": best " << best << " km/h";
    }
  }
  EXPECT_GT(levelsWithTraffic, 0) << "the shipped levels carry traffic";
}

}  // namespace
}  // namespace vm
