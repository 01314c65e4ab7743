#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/program/Program.h"

namespace vm {

/// Writes down every contact event its object receives, as "enter Tag", "exit Tag" or "hit Tag".
class ContactJournal : public Component {
  VM_COMPONENT(ContactJournal)
 public:
  std::vector<std::string> events;
  std::vector<Collider*> others;

  void OnTriggerEnter(const Contact& c) override { note("enter", c); }
  void OnTriggerExit(const Contact& c) override { note("exit", c); }
  void OnCollisionEnter(const Contact& c) override { note("hit", c); }

 private:
  void note(const std::string& what, const Contact& c) {
    events.push_back(what + " " + *c.otherTag);
    others.push_back(c.other);
  }
};

/// A fresh engine with an empty loaded scene and helpers to put bodies in it; time
/// passes through the real frame loop.
class PhysicsTest : public testing::Test {
 protected:
  explicit PhysicsTest(EngineConfig config = {}) : engine(std::move(config)) {
    engine.registerScene("Physics", [](Scene&) {});
    engine.loadScene("Physics");
    engine.tick();
  }

  SceneObject& object(const std::string& name, Vec3 position = {}, SceneObject* parent = nullptr) {
    SceneObject& o = engine.createObject(name, parent);
    o.transform().setPosition(position);
    return o;
  }

  /// An infinite ground plane at height `y`.
  SceneObject& plane(float y = 0, const std::string& tag = "Untagged") {
    SceneObject& o = object("Ground", {0, y, 0});
    o.setTag(tag);
    o.addComponent<PlaneCollider>();
    return o;
  }

  /// A box of `size`; static when `mass` is 0.
  SceneObject& box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, float mass = 0,
                   bool trigger = false) {
    SceneObject& o = object(name, position);
    o.setTag(name);
    auto& b = o.addComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    if (mass > 0) o.addComponent<RigidBody>().mass = mass;
    return o;
  }

  void Simulate(double seconds) { engine.runFor(seconds); }
  void SimulateSingleStep() { engine.physics().stepOnce(); }
  PhysicsWorld& physics() { return engine.physics(); }

  Program engine;
};

}  // namespace vm
