#include "platform/physics/PhysicsWorld.h"

namespace vm {

PhysicsWorld::PhysicsWorld(Engine& engine, double fixedStep) : engine_(engine), fixedStep_(fixedStep) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::advance(double scaledSeconds) {
  pending_ += scaledSeconds;
  // A little slack keeps 0.02 s steps from slipping a frame on float sums.
  while (pending_ + 1e-9 >= fixedStep_) {
    pending_ -= fixedStep_;
    ++steps_;
  }
  (void)engine_;
}

}  // namespace vm
