#pragma once

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/program/Program.h"
#include "scenes/CarFactory.h"
#include "vehicles/VehicleController.h"

namespace vm {

/// The player's car (with its VehicleController, engine off) on flat ground, driven
/// through the engine's driving input.
class DrivingTest : public testing::Test {
 protected:
  explicit DrivingTest(float heading = 0) {
    Scene& scene = *engine.activeScene();
    scene.createObject("Ground").addComponent<PlaneCollider>();
    CarPlan plan;
    plan.name = "PlayerCar";
    plan.tag = "Player";
    plan.heading = heading;
    plan.withController = true;
    parts = buildCar(scene, plan);
    engine.runFor(1);  // settle on the springs
  }

  VehicleController& controller() { return *parts.controller; }
  Transform& car() { return parts.car->transform(); }
  /// Holds the pedals and the wheel as given for `seconds`.
  void drive(float throttle, float brake, float steer, double seconds) {
    engine.input().setDriving({throttle, brake, steer, 0});
    engine.runFor(seconds);
  }
  float speedKmh() { return controller().speedKmh(); }

  Program engine;
  CarParts parts;
};

}  // namespace vm
