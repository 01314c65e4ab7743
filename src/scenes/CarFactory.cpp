/*
 * Assembles one car as a tree of scene objects from the measurements in a plan, and returns
 * pointers to the parts that callers wire up. Every part is placed in the car's local space, so
 * the plan's position and heading carry the whole tree. The wheels are made before the optional
 * controller, which is handed them.
 */
#include "scenes/CarFactory.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/VehicleController.h"
#include "vehicles/WheelAlignment.h"

namespace vm {

namespace {

struct WheelPlace {
  const char* suffix;
  float side;  // -1 left, +1 right
  float axle;  // +1 front, -1 rear
};

// This order is the index order of CarParts::wheels and of the controller's wheels, so 0 and 1
// must stay the front pair.
constexpr WheelPlace kWheelPlaces[4] = {{"FL", -1, 1}, {"FR", 1, 1}, {"RL", -1, -1}, {"RR", 1, -1}};

/// Gap between the chassis box and the top of the wheels' suspension rays; the
/// rays must start outside the chassis.
constexpr float kRayClearance = 0.02f;

}  // namespace

CarParts buildCar(Scene& scene, const CarPlan& plan, SceneObject* parent) {
  CarParts parts;
  SceneObject& car = scene.createObject(plan.name, parent);
  parts.car = &car;
  car.setTag(plan.tag);
  car.transform().setPositionAndRotation(plan.position, Quat::euler(0, plan.heading, 0));

  auto& chassis = car.addComponent<BoxCollider>();
  chassis.size = plan.bodySize;
  // The centre is half the height above the bottom: 0.45 + 0.8 / 2 = 0.85 with the default plan.
  chassis.center = {0, plan.bodyClearance + plan.bodySize.y / 2, 0};

  auto& body = car.addComponent<RigidBody>();
  body.mass = plan.mass;
  body.drag = 0.05f;
  body.setCenterOfMass(plan.centerOfMass);
  parts.body = &body;

  SceneObject& com = scene.createObject("COM", &car);
  com.transform().setLocalPosition(plan.centerOfMass);
  parts.centerOfMass = &com;

  for (std::size_t i = 0; i < 4; ++i) {
    const WheelPlace& place = kWheelPlaces[i];
    SceneObject& holder = scene.createObject(std::string("Wheel ") + place.suffix, &car);
    // With the default plan, FL lands at (-0.75, 0.43, 1.25).
    holder.transform().setLocalPosition(
        {place.side * plan.track / 2, plan.bodyClearance - kRayClearance, place.axle * plan.wheelBase / 2});
    auto& wheel = holder.addComponent<WheelCollider>();
    wheel.radius = plan.wheelRadius;
    wheel.suspensionDistance = plan.suspensionDistance;
    parts.wheels[i] = &wheel;
    if (plan.withWheelMeshes) {
      SceneObject& mesh = scene.createObject(std::string("Wheel Mesh ") + place.suffix, &car);
      // The mesh hangs on the car, not on the holder, so it needs the holder's local position as
      // its start.
      mesh.transform().setLocalPosition(holder.transform().localPosition());
      mesh.addComponent<WheelAlignment>().wheelSource = &wheel;
    }
  }

  if (plan.withController) {
    auto& controller = car.addComponent<VehicleController>();
    for (std::size_t i = 0; i < 4; ++i) controller.wheels[i] = parts.wheels[i];
    parts.controller = &controller;
  }
  return parts;
}

}  // namespace vm
