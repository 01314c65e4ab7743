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

constexpr WheelPlace kWheelPlaces[4] = {{"FL", -1, 1}, {"FR", 1, 1}, {"RL", -1, -1}, {"RR", 1, -1}};

/// Gap between the chassis box and the top of the wheels' suspension rays; the
/// rays must start outside the chassis.
constexpr float kRayClearance = 0.02f;

}  // namespace

CarParts buildCar(Scene& scene, const CarSpec& spec, SceneObject* parent) {
  CarParts parts;
  SceneObject& car = scene.createObject(spec.name, parent);
  parts.car = &car;
  car.setTag(spec.tag);
  car.transform().setPositionAndRotation(spec.position, Quat::euler(0, spec.heading, 0));

  auto& chassis = car.addComponent<BoxCollider>();
  chassis.size = spec.bodySize;
  chassis.center = {0, spec.bodyClearance + spec.bodySize.y / 2, 0};

  auto& body = car.addComponent<RigidBody>();
  body.mass = spec.mass;
  body.drag = 0.05f;
  body.setCenterOfMass(spec.centerOfMass);
  parts.body = &body;

  SceneObject& com = scene.createObject("COM", &car);
  com.transform().setLocalPosition(spec.centerOfMass);
  parts.centerOfMass = &com;

  for (std::size_t i = 0; i < 4; ++i) {
    const WheelPlace& place = kWheelPlaces[i];
    SceneObject& holder = scene.createObject(std::string("Wheel ") + place.suffix, &car);
    holder.transform().setLocalPosition(
        {place.side * spec.track / 2, spec.bodyClearance - kRayClearance, place.axle * spec.wheelBase / 2});
    auto& wheel = holder.addComponent<WheelCollider>();
    wheel.radius = spec.wheelRadius;
    wheel.suspensionDistance = spec.suspensionDistance;
    parts.wheels[i] = &wheel;
    if (spec.withWheelMeshes) {
      SceneObject& mesh = scene.createObject(std::string("Wheel Mesh ") + place.suffix, &car);
      mesh.transform().setLocalPosition(holder.transform().localPosition());
      mesh.addComponent<WheelAlignment>().wheelSource = &wheel;
    }
  }

  if (spec.withController) {
    auto& controller = car.addComponent<VehicleController>();
    for (std::size_t i = 0; i < 4; ++i) controller.wheels[i] = parts.wheels[i];
    parts.controller = &controller;
  }
  return parts;
}

}  // namespace vm
