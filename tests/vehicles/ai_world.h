#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/program/Program.h"
#include "scenes/TrafficTestScene.h"
#include "vehicles/AICarDriving.h"

namespace vm {

/// An engine whose physics never steps: what the driver did in a frame is all
/// that changed, so its steering and torques can be read exactly.
inline EngineConfig stillPhysics() {
  EngineConfig config;
  config.fixedStep = 1e9;
  return config;
}

/// Signed change of a heading in degrees, in (-180, 180].
inline float headingChange(float before, float after) { return std::remainder(after - before, 360.0f); }

/// One AI car on flat ground with a route through `waypoints`, in a scene named "AI".
/// Returns the car built when the scene loads (on the first tick).
inline void registerOneCarScene(Engine& engine, std::vector<Vec3> waypoints, TrafficCarPlan plan,
                                TrafficCarParts* out) {
  engine.registerScene("AI", [waypoints, plan, out](Scene& s) {
    addGround(s);
    TrafficCarPlan withRoute = plan;
    withRoute.route = &addRoute(s, "Route", waypoints);
    *out = addTrafficCar(s, withRoute);
  });
  engine.loadScene("AI");
}

/// Every wheel has these torques.
inline ::testing::AssertionResult wheelsAre(const TrafficCarParts& car, float brake, float motor) {
  for (std::size_t i = 0; i < 4; ++i) {
    const WheelCollider* w = car.parts.wheels[i];
    if (w->brakeTorque != brake || w->motorTorque != motor) {
      return ::testing::AssertionFailure() << "wheel " << i << ": brake " << w->brakeTorque << ", motor "
                                           << w->motorTorque << "; expected brake " << brake << ", motor " << motor;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vm
