#pragma once

// Private to the physics sources: what PhysicsWorld is made of. Nothing outside
// src/platform/physics/*.cpp includes this file.

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayQueries.h"
#include "platform/physics/SceneSync.h"
#include "platform/physics/WorldStepper.h"

namespace vm {

class Engine;

/// The pieces of one engine's physics: the Bullet world and the parts that work on it.
struct PhysicsWorld::Impl {
  Impl(Engine& engine, double stepSeconds);
  ~Impl();

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::unique_ptr<btOverlapFilterCallback> pairFilter;

  ContactTracker contacts;
  PhysicsRegistry registry{world, contacts};
  // The ray queries sync the scene before a cast, and the sync gives each car's
  // vehicle its ray caster: each holds the other, so one is bound before it is built.
  RayQueries rays;
  SceneSync sync;
  WorldStepper stepper;
};

}  // namespace vm
