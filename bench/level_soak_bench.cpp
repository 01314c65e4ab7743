// Twenty levels in a row in one run of the game, each driven along its route
// for twenty seconds: the resident memory after the twentieth level against
// that after the second shows whether playing leaks. Prints both and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "level_drive.h"
#include "platform/core/Engine.h"

namespace vm {
namespace {

constexpr int kLevels = 20;
constexpr double kSecondsPerLevel = 20;

double afterSecond = 0;
double afterLast = 0;

void TwentyLevelsInARow(benchmark::State& state) {
  std::size_t reached = 0;
  std::size_t checkpoints = 0;
  for (auto _ : state) {
    Engine engine;
    for (int i = 0; i < kLevels; ++i) {
      LevelDrive drive(engine, 1 + i / 10, 1 + i % 10);
      if (!drive.driveFor(kSecondsPerLevel)) {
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
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kLevels * (kSecondsPerLevel + 1), benchmark::Counter::kIsRate);
}
BENCHMARK(TwentyLevelsInARow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vm

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (vm::afterSecond > 0)
    std::printf("resident memory after level 2: %.2f MiB, after level 20: %.2f MiB, ratio %.3f (target <= 1.05)\n",
                vm::afterSecond, vm::afterLast, vm::afterLast / vm::afterSecond);
  benchmark::Shutdown();
  return vm::drivingFailed() ? 1 : 0;
}
