// Cost of one simulated second of game frames in a world with the player's car
// and 20 AI cars driving their routes, each car with its rewind recorder
// (physics steps with their scene sync and events, AI driving, recorders, the
// frame loop), against the raw Bullet steps of one simulated second of the same
// world, in the same run. Prints the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "ratio_reporter.h"
#include "rewind/TimeKeeper.h"
#include "scenes/CarFactory.h"
#include "scenes/TrafficTestScene.h"

namespace vm {
namespace {

constexpr int kAICars = 20;
/// Each AI car loops its own circle of routes, 60 m apart, so no two cars meet.
constexpr float kSpacing = 60;
constexpr float kLoopRadius = 20;

void buildTraffic(Scene& scene, bool wheelMeshes) {
  addGround(scene);
  for (int i = 0; i < kAICars; ++i) {
    const Vec3 centre{static_cast<float>(i % 5) * kSpacing, 0, static_cast<float>(i / 5) * kSpacing};
    std::vector<Vec3> loop;
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 45.0f * kDegToRad;
      loop.push_back(centre + Vec3{kLoopRadius * std::sin(a), 0, kLoopRadius * std::cos(a)});
    }
    TrafficCarSpec plan;
    plan.name = "AICar " + std::to_string(i);
    plan.position = centre + Vec3{-kLoopRadius, 0, 0};
    plan.route = &addRoute(scene, "Route " + std::to_string(i), loop);
    plan.wheelMeshes = wheelMeshes;
    addTrafficCar(scene, plan);
  }
  CarSpec player;
  player.name = "PlayerCar";
  player.tag = "Player";
  player.position = {-kSpacing, 0, 0};
  player.withController = true;
  player.withWheelMeshes = wheelMeshes;
  buildCar(scene, player).car->addComponent<TimeKeeper>();
}

/// The traffic world, loaded and driving for two seconds, the player's recorder on.
struct TrafficRig {
  explicit TrafficRig(bool wheelMeshes = true) {
    engine.registerScene("Traffic", [wheelMeshes](Scene& s) { buildTraffic(s, wheelMeshes); });
    engine.loadScene("Traffic");
    engine.tick();
    TimeKeeper::state(engine).isRecording = true;
    engine.runFor(2);
  }
  Engine engine;
};

void GameSecond(benchmark::State& state) {
  TrafficRig rig;
  for (auto _ : state) rig.engine.runFor(1);
}
BENCHMARK(GameSecond)->Unit(benchmark::kMillisecond);

/// The same without the visible wheels, whose alignment casts a ray per wheel
/// every frame: shows how much of the game frame they take.
void GameSecondWithoutWheelMeshes(benchmark::State& state) {
  TrafficRig rig(false);
  for (auto _ : state) rig.engine.runFor(1);
}
BENCHMARK(GameSecondWithoutWheelMeshes)->Unit(benchmark::kMillisecond);

void BulletSecond(benchmark::State& state) {
  TrafficRig rig;
  PhysicsWorld& physics = rig.engine.physics();
  const auto stepsPerSecond = static_cast<int>(std::lround(1.0 / physics.fixedStep()));
  for (auto _ : state)
    for (int i = 0; i < stepsPerSecond; ++i) physics.stepBulletOnly();
}
BENCHMARK(BulletSecond)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vm

int main(int argc, char** argv) {
  return vm::runComparingBenchmarks(argc, argv, [](const vm::RatioReporter& reporter) {
    reporter.printRatio("one simulated second, game frames against raw Bullet steps", "GameSecond", "BulletSecond",
                        1.3);
    reporter.printRatio("the same without visible wheels", "GameSecondWithoutWheelMeshes", "BulletSecond", 1.3);
  });
}
