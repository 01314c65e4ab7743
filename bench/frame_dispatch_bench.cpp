// Cost of the frame loop's dispatch: 1,000 objects with three updating
// components each. Prints the cost per component per frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/Describe.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

/// A component with a trivial Update, so the figure is the dispatch itself.
class Ticker : public Component {
  VM_COMPONENT(Ticker)
 public:
  void Update() override { ++ticks; }
  long ticks = 0;
};

VM_DEFINE_COMPONENT(Ticker)
void Ticker::describe(Describe<Ticker>&) {}

constexpr int kObjects = 1000;
constexpr int kComponentsPerObject = 3;

void FrameDispatch(benchmark::State& state) {
  Program engine;
  engine.registerScene("Bench", [](Scene& s) {
    SceneObject& root = s.createObject("root");
    for (int i = 0; i < kObjects; ++i) {
      SceneObject& o = s.createObject("o" + std::to_string(i), i % 2 ? &root : nullptr);
      for (int c = 0; c < kComponentsPerObject; ++c) o.addComponent<Ticker>();
    }
  });
  engine.loadScene("Bench");
  engine.tick();
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) engine.tick();
  const double elapsedNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
  const double dispatches = static_cast<double>(state.iterations()) * kObjects * kComponentsPerObject;
  state.counters["ns_per_component"] = elapsedNs / dispatches;
}
BENCHMARK(FrameDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vm

BENCHMARK_MAIN();
