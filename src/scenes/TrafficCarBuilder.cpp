/*
 * Turns a description of traffic into objects in the scene. The route is laid out first, because
 * trafficCarPlan stores a pointer to it and addTrafficCar passes that on to the driver. The plan
 * and the returned parts only point at scene objects.
 */
#include "scenes/TrafficCarBuilder.h"

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Renderer.h"
#include "rewind/TimeKeeper_AI.h"
#include "scenes/LevelLayout.h"
#include "state/Tags.h"
#include "vehicles/AITrigger.h"
#include "vehicles/DrawGizmo.h"

namespace vm {

namespace {

const Color kTrafficColour = Color::rgba8(200, 40, 40);

}  // namespace

SceneObject& addRoute(Scene& scene, const std::string& name, const std::vector<Vec3>& waypoints, SceneObject* parent) {
  SceneObject& group = scene.createObject(name, parent);
  // Without waypoints the group is still returned, but it stays where it was created and gets no
  // children and no DrawGizmo.
  if (waypoints.empty()) return group;
  group.transform().setPosition(waypoints.front());
  for (std::size_t i = 1; i < waypoints.size(); ++i) {
    // The group itself is the first waypoint, so children count from 1: four waypoints give the
    // group and children 1 to 3. The group is placed before they exist, so its move cannot shift
    // them.
    SceneObject& point = scene.createObject(name + " " + std::to_string(i), &group);
    point.transform().setPosition(waypoints[i]);
  }
  group.addComponent<DrawGizmo>();
  return group;
}

TrafficCarParts addTrafficCar(Scene& scene, const TrafficCarPlan& plan, SceneObject* parent) {
  CarPlan carPlan;
  carPlan.name = plan.name;
  carPlan.tag = tags::kAICar;
  carPlan.position = plan.position;
  carPlan.heading = plan.heading;
  carPlan.withWheelMeshes = plan.wheelMeshes;
  TrafficCarParts out;
  out.parts = buildCar(scene, carPlan, parent);
  SceneObject& car = *out.parts.car;
  car.addComponent<Renderer>().material.color = kTrafficColour;

  // In front of the car, so that it holds for what lies ahead of it.
  out.trigger = &scene.createObject("AITrigger", &car);
  // Adding half of each length makes the volume begin where the body ends: with the default depth
  // of 3 m its centre is 1.5 m ahead of the front.
  out.trigger->transform().setLocalPosition(
      {0, carPlan.bodyClearance + plan.triggerSize.y / 2, carPlan.bodySize.z / 2 + plan.triggerSize.z / 2});
  auto& volume = out.trigger->addComponent<BoxCollider>();
  volume.size = plan.triggerSize;
  volume.isTrigger = true;
  out.trigger->addComponent<AITrigger>();

  AICarDriving& driver = car.addComponent<AICarDriving>();
  AICarDriving::Setup setup;
  for (std::size_t i = 0; i < 4; ++i) setup.wheels[i] = out.parts.wheels[i];
  setup.centerOfMass = out.parts.centerOfMass;
  setup.route = plan.route;
  setup.loop = plan.loop;
  setup.topSpeed = plan.topSpeed;
  setup.turnSpeed = plan.turnSpeed;
  setup.reachDistance = plan.reachDistance;
  setup.motorTorque = plan.motorTorque;
  setup.brakeTorque = plan.brakeTorque;
  setup.runnable = plan.runnable;
  driver.setUp(setup);
  out.driver = &driver;
  out.recorder = &car.addComponent<TimeKeeper_AI>();
  return out;
}

TrafficCarPlan trafficCarPlan(const LevelTrafficCar& level, SceneObject& route) {
  // Torques, trigger size and wheel meshes are not set here and keep the plan's defaults.
  TrafficCarPlan plan;
  plan.name = level.name;
  plan.position = level.start;
  plan.heading = level.heading;
  plan.route = &route;
  plan.loop = level.loop ? AICarDriving::Loop::Yes : AICarDriving::Loop::No;
  plan.topSpeed = level.topSpeed;
  plan.turnSpeed = level.turnSpeed;
  plan.reachDistance = level.distance;
  plan.runnable = level.runnable;
  return plan;
}

}  // namespace vm
