#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/SceneCatalog.h"
#include "state/LevelTable.h"
#include "state/PrefsKeys.h"

namespace vm {
namespace {

namespace keys = prefs_keys;

/// FNV-1a over the exact bits of every active object's pose.
std::uint64_t stateHash(Engine& engine) {
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&](float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      hash ^= (bits >> (8 * i)) & 0xffu;
      hash *= 1099511628211ull;
    }
  };
  engine.walkActive([&](SceneObject& o) {
    const Vec3 p = o.transform().position();
    const Quat q = o.transform().rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(v);
  });
  return hash;
}

/// Six seconds of level 2-4 with scripted driving, from a fresh run.
std::uint64_t scriptedRun(std::uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  Engine engine(std::move(config));
  registerGameScenes(engine);
  PrefsStore& prefs = engine.prefs();
  prefs.setInt(keys::kMode, 2);
  prefs.setInt(keys::kSubMode, 1);
  prefs.setInt(keys::kLevel, 4);
  const LevelParameters level = *levelParameters(2, 4);
  prefs.setInt(keys::kMyCar, level.car);
  prefs.setFloat(keys::kTargetTime, level.targetTime);
  engine.loadScene("PlayArea");
  engine.runFor(1);
  engine.input().setDriving({1, 0, 0.3f, 0});
  engine.runFor(3);
  engine.input().setDriving({0, 1, -0.5f, 0});
  engine.runFor(2);
  return stateHash(engine);
}

TEST(Determinism, ASeededHeadlessRunEndsInTheSameStateEveryTime) {
  const std::uint64_t first = scriptedRun(7);
  EXPECT_EQ(scriptedRun(7), first);
  EXPECT_EQ(scriptedRun(7), first);
}

}  // namespace
}  // namespace vm
