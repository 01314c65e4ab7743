// Cost of the frame loop's dispatch: 1,000 objects with three updating
// components each. Prints the cost per component per frame.
#include <benchmark/benchmark.h>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"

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
  Engine engine;
  engine.registerScene("Bench", [](Scene& s) {
    SceneObject& root = s.createObject("root");
    for (int i = 0; i < kObjects; ++i) {
      SceneObject& o = s.createObject("o" + std::to_string(i), i % 2 ? &root : nullptr);
      for (int c = 0; c < kComponentsPerObject; ++c) o.addComponent<Ticker>();
    }
  });
  engine.loadScene("Bench");
  engine.tick();
  for (auto _ : state) engine.tick();
  const double components = kObjects * kComponentsPerObject;
  // An inverted rate of (dispatches / 1e9) reads as nanoseconds per dispatch.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * components / 1e9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vm

BENCHMARK_MAIN();
