// Cost of the play scene with a level running: the player's car driving the
// level's checkpoint route, its AI traffic, every recorder, the parking test and
// the clock. Prints the cost of one frame, how many simulated seconds a wall
// second runs headless (a whole level, scene build included), the peak resident
// memory of a level, and the resident memory of twenty levels in a row in one
// run (after the twentieth against after the second shows whether playing
// leaks). A car that leaves the world fails the run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "level_drive.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

void PlaySceneFrame(benchmark::State& state) {
  Program engine;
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
double levelRate = 0;

void FullHeadlessLevel(benchmark::State& state) {
  // A whole level from the scene load: a minute of driving its route.
  const bool peakKnown = resetPeakResident();
  const auto started = std::chrono::steady_clock::now();
  double simulated = 0;
  std::size_t reached = 0;
  std::size_t checkpoints = 0;
  for (auto _ : state) {
    Program engine;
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
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (simulated > 0 && wall > 0) levelRate = simulated / wall;
}
BENCHMARK(FullHeadlessLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kSoakLevels = 20;
constexpr double kSecondsPerSoakLevel = 20;
double afterSecond = 0;
double afterLast = 0;

void TwentyLevelsInARow(benchmark::State& state) {
  std::size_t reached = 0;
  std::size_t checkpoints = 0;
  for (auto _ : state) {
    Program engine;
    for (int i = 0; i < kSoakLevels; ++i) {
      LevelDrive drive(engine, 1 + i / 10, 1 + i % 10);
      if (!drive.driveFor(kSecondsPerSoakLevel)) {
        failDriving(state, drive);
        return;
      }
      reached += drive.checkpointsReached();
      checkpoints += drive.checkpointCount();
      if (i == 1) afterSecond = residentMiB();
    }
    afterLast = residentMiB();
  }
  state.counters["checkpoints"] = static_cast<double>(reached);
  state.counters["of"] = static_cast<double>(checkpoints);
}
BENCHMARK(TwentyLevelsInARow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vm

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (vm::levelRate > 0)
    std::printf(
        "a whole headless level, scene build included: %.0f simulated seconds per wall second (target >= 1000)\n",
        vm::levelRate);
  if (vm::peakMiB > 0) std::printf("peak resident memory of a headless level: %.1f MiB\n", vm::peakMiB);
  if (vm::afterSecond > 0)
    std::printf("resident memory after level 2: %.2f MiB, after level 20: %.2f MiB, ratio %.3f (target <= 1.05)\n",
                vm::afterSecond, vm::afterLast, vm::afterLast / vm::afterSecond);
  benchmark::Shutdown();
  return vm::drivingFailed() ? 1 : 0;
}
