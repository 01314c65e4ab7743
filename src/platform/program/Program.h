#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "platform/settings/Settings.h"

namespace vm {

class PhysicsWorld;
class ResilientPrefsStore;

/// How a program runs; the program's settings fill it.
struct EngineConfig : FrameLoopConfig {
  /// Physics fixed step, seconds of scaled time.
  double fixedStep = EngineSettings{}.fixedStep;
  /// Services to use; the missing ones get their embedded defaults
  /// (an in-memory store, a recording link opener, the system clock, a web client,
  /// the rewarded-video simulator).
  Services services;
};

/// One running program: the engine with its physics world and its outside services
/// wired in. This is the one place that knows all three; the engine runs them through
/// its frame hooks and the game reaches them through the engine.
class Program final : public Engine {
 public:
  explicit Program(EngineConfig config = {});
  ~Program() override;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

 private:
  void startFrame(double unscaledSeconds) override;
  void beforeSceneLoad() override;
  void stepPhysics(double deltaTime) override;
  std::size_t answersOwed() const override;

  Services services_;
  ResilientPrefsStore* guard_ = nullptr;  // owned by services_
  std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace vm
