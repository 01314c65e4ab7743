#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/Engine.h"

namespace vm::test {

/// Runs fixed frames for `seconds` of unscaled game time, a millisecond of wall
/// time apart, so that work on other threads (web requests, service checks) gets
/// real time to finish while the game's clock stays the fixed frame clock.
inline void runPaced(Engine& engine, double seconds) {
  const double until = engine.time().unscaledTime() + seconds - 1e-9;
  while (engine.time().unscaledTime() < until && !engine.quitRequested()) {
    engine.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

/// Runs paced frames until `done` holds or `maxSeconds` of game time have passed; true when it held.
inline bool runPacedUntil(Engine& engine, const std::function<bool()>& done, double maxSeconds) {
  const double until = engine.time().unscaledTime() + maxSeconds;
  while (!done()) {
    if (engine.time().unscaledTime() >= until) return false;
    engine.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace vm::test
