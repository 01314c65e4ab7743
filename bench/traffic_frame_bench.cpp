// Cost of one simulated second of game frames in a world with the player's car
// and AI cars driving their routes, each car with its rewind recorder (physics
// steps with their scene sync and events, AI driving, recorders, the frame
// loop), against the raw Bullet steps of one simulated second of the same
// world, in turn in the same run. Prints the ratio at 20 AI cars, the same with
// every wheel mesh read each frame as a window's drawing does, and a table of
// the cost per car from 1 to 100 AI cars. Times are the thread's CPU time, taken
// in turn, so that other work on the machine disturbs the ratio little.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/program/Program.h"
#include "rewind/TimeKeeper.h"
#include "scenes/CarFactory.h"
#include "scenes/TrafficTestScene.h"
#include "vehicles/WheelAlignment.h"

namespace vm {
namespace {

constexpr int kCarCounts[] = {1, 5, 20, 50, 100};
constexpr int kComparedCars = 20;
/// Each AI car loops its own circle of routes, 60 m apart in rows of ten, so no two cars meet.
constexpr float kSpacing = 60;
constexpr float kLoopRadius = 20;
constexpr int kRow = 10;

void buildTraffic(Scene& scene, int aiCars, bool wheelMeshes) {
  addGround(scene);
  for (int i = 0; i < aiCars; ++i) {
    const Vec3 centre{static_cast<float>(i % kRow) * kSpacing, 0, static_cast<float>(i / kRow) * kSpacing};
    std::vector<Vec3> loop;
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 45.0f * kDegToRad;
      loop.push_back(centre + Vec3{kLoopRadius * std::sin(a), 0, kLoopRadius * std::cos(a)});
    }
    TrafficCarPlan plan;
    plan.name = "AICar " + std::to_string(i);
    plan.position = centre + Vec3{-kLoopRadius, 0, 0};
    plan.route = &addRoute(scene, "Route " + std::to_string(i), loop);
    plan.wheelMeshes = wheelMeshes;
    addTrafficCar(scene, plan);
  }
  CarPlan player;
  player.name = "PlayerCar";
  player.tag = "Player";
  player.position = {-kSpacing, 0, 0};
  player.withController = true;
  player.withWheelMeshes = wheelMeshes;
  buildCar(scene, player).car->addComponent<TimeKeeper>();
}

/// Milliseconds of game frames and of raw Bullet steps per simulated second, by benchmark run name.
struct SideBySide {
  double game = 0;
  double bullet = 0;
};
std::map<std::string, SideBySide>& results() {
  static std::map<std::string, SideBySide> byName;
  return byName;
}

/// The traffic world, loaded and driving for two seconds, the player's recorder on.
struct TrafficRig {
  explicit TrafficRig(int aiCars, bool wheelMeshes = true) {
    engine.registerScene("Traffic", [=](Scene& s) { buildTraffic(s, aiCars, wheelMeshes); });
    engine.loadScene("Traffic");
    engine.tick();
    TimeKeeper::state(engine).isRecording = true;
    engine.runFor(2);
  }
  Program engine;
};

int aiCarsOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

std::string at(const char* name, int cars) { return std::string(name) + "/" + std::to_string(cars); }

/// CPU time of this thread, seconds: what the game and Bullet cost, whatever else the machine runs.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// One way of spending one simulated second of the traffic world.
using SimulatedSecond = void (*)(TrafficRig&);

void gameFrames(TrafficRig& rig) { rig.engine.runFor(1); }

/// Game frames with every wheel mesh's pose read after each frame, as drawing it would.
void gameFramesPosingWheelMeshes(TrafficRig& rig) {
  const auto frames = static_cast<int>(std::lround(1.0 / rig.engine.frameTime()));
  const auto meshes = rig.engine.findObjectsOfType<WheelAlignment>();
  for (int f = 0; f < frames; ++f) {
    rig.engine.tick();
    for (WheelAlignment* mesh : meshes) benchmark::DoNotOptimize(mesh->transform().position());
  }
}

void bulletSteps(TrafficRig& rig) {
  PhysicsWorld& physics = rig.engine.physics();
  const auto steps = static_cast<int>(std::lround(1.0 / physics.fixedStep()));
  for (int i = 0; i < steps; ++i) physics.stepBulletOnly();
}

/// A simulated second of `game` and one of raw Bullet steps in turn, each in its own
/// world: both meet the same load of the machine. Counters: milliseconds of each
/// per simulated second, and their ratio.
void sideBySide(benchmark::State& state, const char* name, SimulatedSecond game, bool wheelMeshes) {
  TrafficRig gameRig(aiCarsOf(state), wheelMeshes);
  TrafficRig bulletRig(aiCarsOf(state));
  double gameSeconds = 0;
  double bulletSeconds = 0;
  for (auto _ : state) {
    double t = threadSeconds();
    game(gameRig);
    gameSeconds += threadSeconds() - t;
    t = threadSeconds();
    bulletSteps(bulletRig);
    bulletSeconds += threadSeconds() - t;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["game_ms"] = gameSeconds * 1e3 / n;
  state.counters["bullet_ms"] = bulletSeconds * 1e3 / n;
  state.counters["ratio"] = gameSeconds / bulletSeconds;
  results()[at(name, aiCarsOf(state))] = {gameSeconds * 1e3 / n, bulletSeconds * 1e3 / n};
}

void GameAgainstBullet(benchmark::State& state) { sideBySide(state, "GameAgainstBullet", gameFrames, true); }
void PosingWheelMeshesAgainstBullet(benchmark::State& state) {
  sideBySide(state, "PosingWheelMeshesAgainstBullet", gameFramesPosingWheelMeshes, true);
}
void WithoutWheelMeshesAgainstBullet(benchmark::State& state) {
  sideBySide(state, "WithoutWheelMeshesAgainstBullet", gameFrames, false);
}

BENCHMARK(GameAgainstBullet)->Arg(1)->Arg(5)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(PosingWheelMeshesAgainstBullet)->Arg(kComparedCars)->Unit(benchmark::kMillisecond);
BENCHMARK(WithoutWheelMeshesAgainstBullet)->Arg(kComparedCars)->Unit(benchmark::kMillisecond);

void printRatio(const char* label, const std::string& name) {
  const auto it = results().find(name);
  if (it == results().end()) return;
  std::printf("%s: %s = %.3f (target <= 1.30)\n", label, name.c_str(), it->second.game / it->second.bullet);
}

void printScaling() {
  std::printf("\ncost per car per simulated second (the player's car and the AI cars), CPU time:\n");
  std::printf("%8s %12s %12s %8s\n", "AI cars", "game ms", "Bullet ms", "ratio");
  for (int cars : kCarCounts) {
    const auto it = results().find(at("GameAgainstBullet", cars));
    if (it == results().end()) continue;
    const double perCar = 1.0 / (cars + 1);
    std::printf("%8d %12.4f %12.4f %8.3f\n", cars, it->second.game * perCar, it->second.bullet * perCar,
                it->second.game / it->second.bullet);
  }
}

}  // namespace
}  // namespace vm

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  vm::printRatio("one simulated second, game frames against raw Bullet steps",
                 vm::at("GameAgainstBullet", vm::kComparedCars));
  vm::printRatio("the same with every wheel mesh read each frame",
                 vm::at("PosingWheelMeshesAgainstBullet", vm::kComparedCars));
  vm::printRatio("the same without visible wheels", vm::at("WithoutWheelMeshesAgainstBullet", vm::kComparedCars));
  vm::printScaling();
  benchmark::Shutdown();
  return 0;
}
