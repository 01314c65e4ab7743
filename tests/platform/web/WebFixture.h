#pragma once

#include <chrono>
#include <memory>
#include <thread>

#include "platform/program/Program.h"
#include "platform/web/WebClient.h"

namespace vm::test {

/// An engine whose web client has `config`.
inline std::unique_ptr<Engine> engineWithWeb(const WebClientConfig& config) {
  EngineConfig engineConfig;
  engineConfig.services.web = std::make_unique<WebClient>(config);
  return std::make_unique<Program>(std::move(engineConfig));
}

/// Runs frames until `request` is done (the worker needs real time, so frames
/// are spaced a millisecond apart); gives up after 30 seconds of wall time.
inline bool runUntilDone(Engine& engine, const WebRequest& request) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!request.done() && std::chrono::steady_clock::now() < deadline) {
    engine.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return request.done();
}

}  // namespace vm::test
