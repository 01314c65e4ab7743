#include <gtest/gtest.h>

#include "driver/TrafficParts.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/program/Program.h"
#include "vehicles/AITrigger.h"

namespace vm {
namespace {

/// A traffic car with a wheel and a trigger volume among its children, its body collider
/// not yet added: each change the scenes go through must show in the parts read after it.
TEST(TrafficParts, WhatTheScenesChangeIsFoundAgain) {
  Program engine;
  engine.registerScene("Road", [](Scene&) {});
  engine.loadScene("Road");
  engine.tick();
  SceneObject& car = engine.createObject("AICar");
  engine.createObject("Wheel", &car);
  SceneObject& trigger = engine.createObject("Trigger", &car);
  trigger.addComponent<AITrigger>();
  engine.tick();

  TrafficParts parts(engine);
  EXPECT_EQ(parts.of(car).trigger, &trigger);
  EXPECT_EQ(parts.of(car).box, nullptr);

  BoxCollider& body = car.addComponent<BoxCollider>();
  trigger.setActive(false);
  EXPECT_EQ(parts.of(car).box, &body);
  EXPECT_EQ(parts.of(car).trigger, nullptr) << "a trigger switched off holds no car";
  trigger.setActive(true);
  EXPECT_EQ(parts.of(car).trigger, &trigger);

  engine.destroy(trigger);
  SceneObject& another = engine.createObject("Trigger", &car);
  another.addComponent<AITrigger>();
  engine.tick();
  EXPECT_EQ(parts.of(car).trigger, &another);
  engine.destroy(body);
  engine.tick();
  EXPECT_EQ(parts.of(car).box, nullptr);
}

}  // namespace
}  // namespace vm
