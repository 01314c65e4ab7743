// Cost of the play scene with a level running: the player's car driving the
// level's checkpoint route, its AI traffic, every recorder, the parking test and
// the clock. Prints the cost of one frame, how many simulated seconds a wall
// second runs headless (a whole level, scene build included) and the peak
// resident memory of a level. A car that leaves the world fails the run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "level_drive.h"
#include "platform/core/Engine.h"

namespace vm {
namespace {

void PlaySceneFrame(benchmark::State& state) {
  Engine engine;
  LevelDrive drive(engine, 1, 1);
  drive.driveFor(3);  // recorders full, the car on its way
  for (auto _ : state)
    if (!drive.driveFor(engine.frameTime())) {
      failDriving(state, drive);
      break;
    }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["simulated_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * engine.frameTime(), benchmark::Counter::kIsRate);
}
BENCHMARK(PlaySceneFrame)->Unit(benchmark::kMicrosecond);

double peakMiB = 0;

void FullHeadlessLevel(benchmark::State& state) {
  // A whole level from the scene load: a minute of driving its route.
  const bool peakKnown = resetPeakResident();
  double simulated = 0;
  std::size_t reached = 0;
  std::size_t checkpoints = 0;
  for (auto _ : state) {
    Engine engine;
    LevelDrive drive(engine, 2, 4);
    if (!drive.driveFor(59)) {
      failDriving(state, drive);
      break;
    }
    simulated += engine.time().unscaledTime();
    reached = drive.checkpointsReached();
    checkpoints = drive.checkpointCount();
  }
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["checkpoints"] = static_cast<double>(reached);
  state.counters["of"] = static_cast<double>(checkpoints);
  if (peakKnown) peakMiB = residentMiB("VmHWM:");
}
BENCHMARK(FullHeadlessLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vm

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (vm::peakMiB > 0) std::printf("peak resident memory of a headless level: %.1f MiB\n", vm::peakMiB);
  benchmark::Shutdown();
  return vm::drivingFailed() ? 1 : 0;
}
