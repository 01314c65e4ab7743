#include "platform/program/Program.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/ResilientPrefsStore.h"
#include "platform/program/DefaultServices.h"

namespace vm {

namespace {

FrameLoopConfig loopOf(const EngineConfig& config) {
  FrameLoopConfig loop = config;
  if (loop.assetsDir.empty()) loop.assetsDir = defaultAssetsDir();
  return loop;
}

}  // namespace

Program::Program(EngineConfig config) : Engine(loopOf(config)), services_(std::move(config.services)) {
  guard_ = &completeServices(services_, log(), mainThread());
  physics_ = std::make_unique<PhysicsWorld>(*this, config.fixedStep);
  wire({physics_.get(), &services_, services_.prefs.get(), guard_});
}

Program::~Program() {
  // Everything goes through OnDisable while the physics world and the services still exist.
  closeScenes();
  physics_.reset();
  services_.web.reset();  // joins the web worker: no thread outlives the program
  guard_->finish();
}

void Program::startFrame(double unscaledSeconds) {
  guard_->retryIfDue();
  services_.ads->deliver(unscaledSeconds);  // the advertising service's handlers, on this thread
}

void Program::beforeSceneLoad() { guard_->checkpoint(); }  // a load is a pause the player expects

void Program::stepPhysics(double deltaTime) { physics_->advance(deltaTime); }

std::size_t Program::answersOwed() const { return services_.answersOwed(); }

}  // namespace vm
