#pragma once

namespace vm {

class Engine;

/// The physics of one engine. Advanced once per frame by the frame loop in
/// fixed steps of scaled time; contact events are delivered after each step.
class PhysicsWorld {
 public:
  PhysicsWorld(Engine& engine, double fixedStep);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Frame step 3: runs fixed steps until the world has caught up with `scaledSeconds` more.
  void advance(double scaledSeconds);
  double fixedStep() const { return fixedStep_; }
  /// Fixed steps run since the world was made.
  unsigned long long steps() const { return steps_; }

 private:
  Engine& engine_;
  double fixedStep_;
  double pending_ = 0;
  unsigned long long steps_ = 0;
};

}  // namespace vm
