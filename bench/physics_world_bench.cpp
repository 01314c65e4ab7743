// Cost of one physics step with raycast cars driving in circles on a ground
// plane: 1 car and 20 cars. The step is the game's (scene sync, Bullet, the
// wheels, write-back and contact events). Prints the cost per car per step.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/program/Program.h"
#include "scenes/CarFactory.h"

namespace vm {
namespace {

void CarsStep(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  Program engine;
  Scene& scene = *engine.activeScene();
  scene.createObject("Ground").addComponent<PlaneCollider>();
  for (int i = 0; i < cars; ++i) {
    CarPlan plan;
    plan.name = "Car" + std::to_string(i);
    plan.position = {static_cast<float>(i % 5) * 40.0f, 0, static_cast<float>(i / 5) * 40.0f};
    plan.withWheelMeshes = false;
    const CarParts parts = buildCar(scene, plan);
    for (std::size_t w = 0; w < 4; ++w) {
      parts.wheels[w]->motorTorque = 120;
      if (w < 2) parts.wheels[w]->steerAngle = 15;
    }
  }
  PhysicsWorld& physics = engine.physics();
  for (int i = 0; i < 100; ++i) physics.stepOnce();  // settle and get going
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) physics.stepOnce();
  const double elapsedUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
  state.counters["us_per_car_step"] = elapsedUs / (static_cast<double>(state.iterations()) * cars);
}
BENCHMARK(CarsStep)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vm

BENCHMARK_MAIN();
