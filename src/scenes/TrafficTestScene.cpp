#include "scenes/TrafficTestScene.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/WheelCollider.h"
#include "rewind/TimeKeeper.h"
#include "rewind/TimeKeeper_AI.h"
#include "vehicles/AITrigger.h"
#include "vehicles/DrawGizmo.h"

namespace vm {

SceneObject& addGround(Scene& scene) {
  SceneObject& ground = scene.createObject("Ground");
  ground.addComponent<PlaneCollider>();
  return ground;
}

SceneObject& addRoute(Scene& scene, const std::string& name, const std::vector<Vec3>& waypoints) {
  SceneObject& group = scene.createObject(name);
  if (waypoints.empty()) return group;
  group.transform().setPosition(waypoints.front());
  for (std::size_t i = 1; i < waypoints.size(); ++i) {
    SceneObject& point = scene.createObject(name + " " + std::to_string(i), &group);
    point.transform().setPosition(waypoints[i]);
  }
  group.addComponent<DrawGizmo>();
  return group;
}

TrafficCar addTrafficCar(Scene& scene, const TrafficCarSpec& plan) {
  CarSpec carSpec;
  carSpec.name = plan.name;
  carSpec.tag = "AICar";
  carSpec.position = plan.position;
  carSpec.heading = plan.heading;
  carSpec.withWheelMeshes = plan.wheelMeshes;
  TrafficCar out;
  out.parts = buildCar(scene, carSpec);
  SceneObject& car = *out.parts.car;

  // In front of the car, so that it holds for what lies ahead of it.
  out.trigger = &scene.createObject("AITrigger", &car);
  out.trigger->transform().setLocalPosition(
      {0, carSpec.bodyClearance + plan.triggerSize.y / 2, carSpec.bodySize.z / 2 + plan.triggerSize.z / 2});
  auto& volume = out.trigger->addComponent<BoxCollider>();
  volume.size = plan.triggerSize;
  volume.isTrigger = true;
  out.trigger->addComponent<AITrigger>();

  AICarDriving& driver = car.addComponent<AICarDriving>();
  for (std::size_t i = 0; i < 4; ++i) driver.WC[i] = out.parts.wheels[i];
  driver.COM = out.parts.centerOfMass;
  driver.PathGroup = plan.route;
  driver.CurrentLoop = plan.loop;
  driver.TopSpeed = plan.topSpeed;
  driver.TurnSpeed = plan.turnSpeed;
  driver.distance = plan.reachDistance;
  driver.maxTorque = plan.motorTorque;
  driver.deaccelarationSpeed = plan.brakeTorque;
  driver.IsRunnable = plan.runnable;
  out.driver = &driver;
  out.recorder = &car.addComponent<TimeKeeper_AI>();
  return out;
}

void registerTrafficTestScene(Engine& engine) {
  engine.registerScene("TrafficTest", [](Scene& scene) {
    addGround(scene);
    // A loop of eight waypoints on a circle of 25 m, driven clockwise seen from above.
    std::vector<Vec3> loop;
    constexpr float kRadius = 25;
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(i) * 45.0f * kDegToRad;
      loop.push_back({kRadius * std::sin(angle), 0, kRadius * std::cos(angle)});
    }
    SceneObject& route = addRoute(scene, "AIPath", loop);

    TrafficCarSpec ai;
    ai.position = {-kRadius, 0, 0};
    ai.route = &route;
    ai.loop = AICarDriving::Loop::Yes;
    addTrafficCar(scene, ai);

    CarSpec player;
    player.name = "PlayerCar";
    player.tag = "Player";
    player.position = {0, 0, -8};
    player.withController = true;
    buildCar(scene, player).car->addComponent<TimeKeeper>();
  });
}

}  // namespace vm
