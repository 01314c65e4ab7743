// The built-in driver's campaign: all thirty levels in sub-mode 1 through the loading
// screen, one engine, as `velmarsh --headless --campaign` plays them. Prints the wall
// time of the whole campaign and how many simulated seconds a wall second runs (aim:
// 450 or more on one core), with the planning and floor survey included. Each of the
// three runs is a fresh engine, so it surveys the world once; each run prints its own
// row, then their median (the fastest row is the least disturbed by other work).
#include <benchmark/benchmark.h>

#include "driver/LevelRun.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"

namespace vm {
namespace {

/// Level seconds before a level counts as a timeout: the end-to-end tests' limit, past
/// the longest level's two-star time.
constexpr double kLimit = 240;

void Campaign(benchmark::State& state) {
  double simulated = 0;
  int wins = 0;
  for (auto _ : state) {
    Program engine;
    registerGameScenes(engine);
    wins = 0;
    for (int i = 0; i < 30; ++i) {
      enterLevel(engine, i / 10 + 1, 1, i % 10 + 1);
      const LevelResult r = playLevel(engine, i / 10 + 1, 1, i % 10 + 1, kLimit);
      simulated += r.simulatedSeconds;
      wins += r.result == "win" ? 1 : 0;
    }
  }
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["levels_won"] = wins;
}
BENCHMARK(Campaign)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();

}  // namespace
}  // namespace vm

BENCHMARK_MAIN();
