#include <gtest/gtest.h>

#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "play/PlayArea.h"
#include "scenes/SceneCatalog.h"
#include "state/LevelTable.h"
#include "state/Loading.h"
#include "state/PrefsKeys.h"
#include "state/StateHash.h"
#include "vehicles/VehicleController.h"

namespace vm {
namespace {

namespace keys = prefs_keys;

/// A fresh run with `seed` in the play scene at `mode`-`level` of sub-mode 1, as the loading screen leaves it.
std::unique_ptr<Engine> playLevel(std::uint64_t seed, int mode, int level) {
  EngineConfig config;
  config.seed = seed;
  auto engine = std::make_unique<Program>(std::move(config));
  registerGameScenes(*engine);
  chooseLevel(engine->prefs(), mode, 1, level);
  engine->loadScene("PlayArea");
  return engine;
}

/// Six seconds of level 2-4 with scripted driving.
std::uint64_t scriptedDrive(std::uint64_t seed) {
  auto engine = playLevel(seed, 2, 4);
  engine->runFor(1);
  engine->input().setDriving({1, 0, 0.3f, 0});
  engine->runFor(3);
  engine->input().setDriving({0, 1, -0.5f, 0});
  engine->runFor(2);
  return stateHash(*engine);
}

/// Level 1-1 driven for two seconds, its route passed, then parked until the win is scored
/// (the score draws its factor from the seeded random source).
std::string scriptedWin(std::uint64_t seed) {
  auto engine = playLevel(seed, 1, 1);
  engine->tick();
  PlayArea& area = *PlayArea::shared(*engine).instance;
  engine->input().setDriving({1, 0, 0.2f, 0});
  engine->runFor(2);
  engine->input().setDriving({0, 0, 0, 0});
  while (!area.complete()) area.EnableDisable();
  SceneObject& car = area.playerController()->object();
  SceneObject& place = *area.parkingPlace();
  car.transform().setPosition(place.transform().position() + Vec3{0, 0.05f, 0});
  car.transform().setRotation(Quat::angleAxis(90, Vec3::up()));
  car.getComponent<RigidBody>()->setVelocity({});
  engine->runFor(3);
  EXPECT_TRUE(area.gameOver()) << "the car parked and the level was won";
  EXPECT_GT(engine->prefs().getInt(keys::bestScoreKey(1, 1, 1)), 0) << "the win was scored";
  return stateHashText(*engine);
}

TEST(Determinism, ASeededHeadlessRunEndsInTheSameStateEveryTime) {
  const std::uint64_t first = scriptedDrive(7);
  EXPECT_EQ(scriptedDrive(7), first);
  EXPECT_EQ(scriptedDrive(7), first);
}

// The pinned hash of a seeded run that wins level 1-1. A change here is a change of
// behaviour (physics, driving, rewind recording, scoring, saved keys): if it is meant,
// pin the new value and say in the commit what changed.
TEST(Determinism, ASeededWinningRunEndsInThePinnedState) {
  const std::string hash = scriptedWin(7);
  EXPECT_EQ(scriptedWin(7), hash);
  EXPECT_EQ(hash, "9ba07e8fc7dd18fd");
}

}  // namespace
}  // namespace vm
