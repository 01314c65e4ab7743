// Cost of one recorder frame at a full window (append one sample, drop the
// oldest) with the game's window of 200 and with a window of 20,000, in the
// same run: dropping the oldest must not depend on the window's length. Also
// prints the memory one recorder holds at a window of 200.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "ratio_reporter.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/program/Program.h"
#include "rewind/TimeKeeper.h"
#include "rewind/TimeKeeper_AI.h"
#include "vehicles/AICarDriving.h"

namespace vm {
namespace {

/// An AI car and the player's car with their recorders in a loaded scene, both recording.
struct RecorderRig {
  explicit RecorderRig(int listLimit) {
    engine.registerScene("Bench", [this, listLimit](Scene& s) {
      SceneObject& car = s.createObject("AICar");
      car.setTag("AICar");
      car.addComponent<BoxCollider>();
      car.addComponent<RigidBody>();
      car.addComponent<AICarDriving>();
      keeper = &car.addComponent<TimeKeeper_AI>(RecorderSettings{listLimit});
      SceneObject& playerCar = s.createObject("PlayerCar");
      playerCar.setTag("Player");
      playerCar.addComponent<BoxCollider>();
      playerCar.addComponent<RigidBody>();
      player = &playerCar.addComponent<TimeKeeper>(RecorderSettings{listLimit});
    });
    engine.loadScene("Bench");
    engine.tick();
    TimeKeeper::state(engine).isRecording = true;
  }

  /// Runs `frames` recorder frames of both recorders, outside the frame loop.
  void record(int frames) {
    for (int i = 0; i < frames; ++i) {
      keeper->Update();
      player->Update();
    }
  }

  Program engine;
  TimeKeeper_AI* keeper = nullptr;
  TimeKeeper* player = nullptr;
};

void RecorderFrame(benchmark::State& state) {
  RecorderRig rig(static_cast<int>(state.range(0)));
  rig.record(static_cast<int>(state.range(0)) + 10);
  Transform& pose = rig.keeper->transform();
  float x = 0;
  for (auto _ : state) {
    pose.setPosition({x, 0, 0});  // a moving car, as in play
    rig.keeper->Update();
    x += 0.01f;
  }
  benchmark::DoNotOptimize(rig.keeper->samples().size());
  state.counters["samples"] = static_cast<double>(rig.keeper->samples().size());
}
BENCHMARK(RecorderFrame)->Arg(200)->Arg(20000)->Unit(benchmark::kNanosecond);

void printMemory() {
  RecorderRig rig(200);
  rig.record(1000);
  std::printf("memory per recorder at a window of 200, full (limit 16384 bytes): AI car %zu bytes, player %zu bytes\n",
              rig.keeper->memoryBytes(),
              sizeof(TimeKeeper) + sizeof(TimeKeeperState) + TimeKeeper::state(rig.engine).samples.storageBytes());
}

}  // namespace
}  // namespace vm

int main(int argc, char** argv) {
  return vm::runComparingBenchmarks(argc, argv, [](const vm::RatioReporter& reporter) {
    reporter.printRatio("recorder frame, long window against the game's", "RecorderFrame/20000", "RecorderFrame/200",
                        1.5);
    vm::printMemory();
  });
}
