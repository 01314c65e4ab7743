// Cost of the play scene with a level running: the player's car, its AI
// traffic, every recorder, the parking test and the clock. Prints the cost of
// one frame and how many simulated seconds a wall second runs headless.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/SceneCatalog.h"
#include "state/LevelTable.h"
#include "state/PrefsKeys.h"

namespace vm {
namespace {

namespace keys = prefs_keys;

void startLevel(Engine& engine, int mode, int level) {
  registerGameScenes(engine);
  PrefsStore& prefs = engine.prefs();
  prefs.setInt(keys::kMode, mode);
  prefs.setInt(keys::kSubMode, 1);
  prefs.setInt(keys::kLevel, level);
  const LevelParameters p = *levelParameters(mode, level);
  prefs.setInt(keys::kMyCar, p.car);
  prefs.setFloat(keys::kTargetTime, p.targetTime);
  prefs.setInt(keys::kTurnAround, p.turnAround);
  engine.loadScene("PlayArea");
  engine.runFor(1);  // engine started, recorders full after a few seconds
  engine.input().setDriving({0.6f, 0, 0.1f, 0});
  engine.runFor(3);
}

void PlaySceneFrame(benchmark::State& state) {
  Engine engine;
  startLevel(engine, 1, 1);
  for (auto _ : state) engine.tick();
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["simulated_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * engine.frameTime(), benchmark::Counter::kIsRate);
}
BENCHMARK(PlaySceneFrame)->Unit(benchmark::kMicrosecond);

void FullHeadlessLevel(benchmark::State& state) {
  // A whole level from the scene load: a minute of driving.
  double simulated = 0;
  for (auto _ : state) {
    Engine engine;
    startLevel(engine, 2, 4);
    engine.runFor(60);
    simulated += engine.time().unscaledTime();
  }
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(FullHeadlessLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vm

BENCHMARK_MAIN();
