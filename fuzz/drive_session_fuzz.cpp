// libFuzzer target: a few automation requests sent inside a loaded level (fields
// set, operations called, frames stepped) always get JSON replies, never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/automation/DriveSession.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"

namespace {

using nlohmann::json;

/// Lines one input may send; enough for a set, a call and a step in a row.
constexpr int kLinesPerInput = 8;
/// Frames a step may run here: longer runs are valid but only slow the fuzzer.
constexpr double kMostFramesPerStep = 3;
/// Inputs between fresh level loads, so that no state lasts for ever.
constexpr int kInputsPerLevel = 2000;

vm::DriveSession& session() {
  static vm::Engine* engine = [] {
    auto* e = new vm::Program();
    vm::registerGameScenes(*e);
    return e;
  }();
  static auto* drive = new vm::DriveSession(*engine);
  return *drive;
}

void loadLevel(vm::DriveSession& drive) {
  for (const char* key : {"Mode", "SubMode", "Level", "My_Car"})
    drive.handleLine(json{{"op", "prefs.set"}, {"key", key}, {"kind", "int"}, {"value", 1}}.dump());
  drive.handleLine(R"({"op":"load","scene":"PlayArea"})");
  drive.handleLine(R"({"op":"step","frames":2})");
}

/// Shortens a valid long step or wait to a few frames; values the session must
/// refuse are passed on unchanged.
std::string bounded(const std::string& line) {
  json request = json::parse(line, nullptr, false);
  if (!request.is_object()) return line;
  const auto op = request.find("op");
  if (op == request.end() || !op->is_string()) return line;
  const char* field = *op == "step" ? "frames" : *op == "wait" ? "seconds" : nullptr;
  if (!field || !request.contains(field) || !request[field].is_number()) return line;
  const double value = request[field].get<double>();
  const double most = *op == "step" ? kMostFramesPerStep : kMostFramesPerStep / 60;
  if (value <= most || value > 1e6) return line;
  request[field] = *op == "step" ? json(3) : json(most);
  return request.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int inputs = 0;
  vm::DriveSession& drive = session();
  if (inputs++ % kInputsPerLevel == 0) loadLevel(drive);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (int n = 0; n < kLinesPerInput && std::getline(lines, line); ++n) {
    const std::string reply = drive.handleLine(bounded(line));
    if (!json::accept(reply)) __builtin_trap();
  }
  return 0;
}
