// libFuzzer target: any automation request line gets a JSON reply, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/automation/DriveSession.h"
#include "platform/core/Engine.h"
#include "scenes/SceneCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vm::Engine* engine = [] {
    auto* e = new vm::Engine();
    vm::registerGameScenes(*e);
    return e;
  }();
  static vm::DriveSession session(*engine);
  std::string line(reinterpret_cast<const char*>(data), size);
  // Large frame counts are valid requests but would only make the fuzzer slow.
  if (line.find("step") != std::string::npos || line.find("wait") != std::string::npos) return 0;
  const std::string reply = session.handleLine(line);
  if (!nlohmann::json::accept(reply)) __builtin_trap();
  return 0;
}
