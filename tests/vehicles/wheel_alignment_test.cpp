#include <gtest/gtest.h>

#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/program/Program.h"
#include "scenes/CarFactory.h"
#include "vehicles/WheelAlignment.h"

namespace vm {
namespace {

/// A bare wheel collider (radius 0.35, suspension 0.2) on a holder object and a
/// mesh object that follows it.
struct WheelRig {
  SceneObject* holder;
  WheelCollider* wheel;
  SceneObject* mesh;
};

WheelRig wheelAt(Engine& engine, Vec3 position, float meshScale = 1) {
  SceneObject& holder = engine.createObject("Wheel");
  holder.transform().setPosition(position);
  auto& wheel = holder.addComponent<WheelCollider>();
  SceneObject& mesh = engine.createObject("Wheel Mesh");
  mesh.transform().setLocalScale({meshScale, meshScale, meshScale});
  mesh.addComponent<WheelAlignment>().wheelSource = &wheel;
  return {&holder, &wheel, &mesh};
}

TEST(Alignment, TheMeshSitsOnTheGroundOrHangsAtFullSuspension) {
  enum class Ground { Plane, None, TriggerOnly, TriggerAbovePlane };
  struct Case {
    Ground ground;
    float holderY;
    float meshScale;
    float expectedY;
  };
  const Case cases[] = {
      {Ground::Plane, 0.4f, 1, 0.35f},             // ray reaches the plane: one radius above it
      {Ground::None, 5, 1, 4.8f},                  // nothing within reach: one suspension distance below
      {Ground::Plane, 0.8f, 1, 0.6f},              // plane just out of reach (0.55)
      {Ground::Plane, 0.8f, 2, 0.7f},              // twice the scale reaches it (1.1), twice the radius above
      {Ground::None, 5, 2, 4.6f},                  // and hangs twice as low
      {Ground::TriggerOnly, 0.4f, 1, 0.2f},        // a trigger volume is no ground
      {Ground::TriggerAbovePlane, 0.4f, 1, 0.2f},  // nor is one that hides the ground
  };
  for (const Case& c : cases) {
    Program engine;
    if (c.ground == Ground::Plane || c.ground == Ground::TriggerAbovePlane)
      engine.createObject("Ground").addComponent<PlaneCollider>();
    if (c.ground == Ground::TriggerOnly || c.ground == Ground::TriggerAbovePlane) {
      SceneObject& zone = engine.createObject("Zone");
      zone.transform().setPosition({0, 0.05f, 0});
      auto& box = zone.addComponent<BoxCollider>();
      box.size = {4, 0.1f, 4};
      box.isTrigger = true;
    }
    const WheelRig rig = wheelAt(engine, {0, c.holderY, 0}, c.meshScale);
    engine.tick();
    EXPECT_NEAR(rig.mesh->transform().position().y, c.expectedY, 1e-4f)
        << "ground " << static_cast<int>(c.ground) << ", holder " << c.holderY << ", scale " << c.meshScale;
    EXPECT_NEAR(rig.mesh->transform().position().x, 0, 1e-5f);
  }
}

TEST(Alignment, TheMeshTurnsWithTheSteeringAndTheColliderLosesItsRoll) {
  Program engine;
  const WheelRig rig = wheelAt(engine, {0, 3, 0});
  rig.holder->transform().setLocalEulerAngles({5, 30, 15});
  rig.wheel->steerAngle = 20;
  engine.tick();
  const Vec3 camber = rig.holder->transform().localEulerAngles();
  EXPECT_NEAR(camber.x, 5, 1e-3f);
  EXPECT_NEAR(camber.y, 30, 1e-3f);
  EXPECT_NEAR(camber.z, 0, 1e-3f);

  engine.tick();
  const Quat collider = rig.holder->transform().rotation();
  const Quat expected = collider * Quat::euler(0, 20, collider.z);
  EXPECT_LT(angleBetween(rig.mesh->transform().rotation(), expected), 0.01f);
}

/// Each frame one physics step, so a wheel's spin is the car's speed over its radius.
EngineConfig oneStepPerFrame() {
  EngineConfig config;
  config.fixedStep = config.frameTime;
  return config;
}

TEST(Alignment, AWheelAt60RpmSpinsItsMesh360DegreesASecond) {
  Program engine(oneStepPerFrame());
  engine.createObject("Ground").addComponent<PlaneCollider>();
  CarPlan plan;
  const CarParts car = buildCar(*engine.activeScene(), plan);
  car.body->setKinematic(true);
  auto* mesh = car.car->findDescendant("Wheel Mesh FL")->getComponent<WheelAlignment>();
  // 60 rpm on a 0.35 m wheel is 2.2 m/s; the car is carried along at that speed.
  const float speed = 2 * 3.14159265f * 0.35f;
  engine.tick();
  const float start = mesh->wheelRotation();
  for (int frame = 1; frame <= 60; ++frame) {
    car.car->transform().setPosition({0, 0, speed * static_cast<float>(frame) / 60.0f});
    engine.tick();
  }
  EXPECT_NEAR(car.wheels[0]->rpm(), 60, 0.5f);
  EXPECT_NEAR(mesh->wheelRotation() - start, 360, 6);
}

TEST(Alignment, WithoutAWheelColliderItSwitchesItselfOffWithAWarning) {
  Program engine;
  auto log = std::make_shared<CaptureLogSink>();
  engine.log().addSink(log);
  auto& alignment = engine.createObject("Wheel Mesh").addComponent<WheelAlignment>();
  engine.tick();
  EXPECT_FALSE(alignment.enabled());
  EXPECT_TRUE(log->contains("wheel alignment on Wheel Mesh has no wheel collider; disabled"));
}

}  // namespace
}  // namespace vm
