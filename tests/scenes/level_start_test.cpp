#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "play/PlayArea.h"
#include "scenes/SceneCatalog.h"
#include "state/LevelTable.h"
#include "state/Loading.h"
#include "state/PrefsKeys.h"
#include "state/StartPoses.h"
#include "vehicles/VehicleController.h"

namespace vm {
namespace {

namespace keys = prefs_keys;

// What the level check answers from the data, the physics must agree with: the
// car put at every start pose settles on all four wheels where it was put,
// without touching a wall or an obstacle.
TEST(LevelStart, TheCarOfEveryLevelSettlesOnAllFourWheelsWhereItStarts) {
  for (int mode = 1; mode <= kModes; ++mode) {
    for (int level = 1; level <= kLevelsPerMode; ++level) {
      const std::string name = std::to_string(mode) + "-" + std::to_string(level);
      Program engine;
      registerGameScenes(engine);
      chooseLevel(engine.prefs(), mode, 1, level);
      engine.loadScene("PlayArea");
      engine.runFor(1.5);

      PlayArea& area = *PlayArea::shared(engine).instance;
      EXPECT_FALSE(area.gameOver()) << "level " << name << " crashed while standing still";
      VehicleController& controller = *area.PlayerController;
      for (const auto& wheel : controller.wheels) EXPECT_TRUE(wheel->isGrounded()) << "level " << name;
      const Vec3 start = startPose(mode, level)->position;
      const Vec3 now = controller.object().transform().position();
      EXPECT_LT(std::hypot(now.x - start.x, now.z - start.z), 0.2) << "level " << name << " rolled away";
      // Start heights stand up to 0.45 m over their floor; the car drops onto it, never through it.
      EXPECT_LE(now.y, start.y + 0.01) << "level " << name;
      EXPECT_GE(now.y, start.y - 0.5) << "level " << name;
    }
  }
}

}  // namespace
}  // namespace vm
