// libFuzzer target: any bytes on the automation protocol's input (NUL bytes, bytes that
// are not UTF-8, endless lines, requests of every shape) get one JSON reply a line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/automation/DriveSession.h"
#include "platform/program/Program.h"

namespace {

/// A "frame" of this target only moves the clock on by a minute: a valid step or wait
/// of a day takes a few calls, not millions of frames.
constexpr double kSecondsPerFrame = 60;

/// A session over an engine without game scenes: the protocol's own checks and ops
/// run, and no input can start a level (that is the other drive target's work).
vm::DriveSession& session() {
  static auto* engine = new vm::Program();
  static auto* drive = [] {
    auto* d = new vm::DriveSession(*engine);
    d->setFrameRunner([] { engine->time().beginFrame(kSecondsPerFrame); });
    return d;
  }();
  return *drive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vm::DriveSession& drive = session();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  std::string line;
  bool tooLong = false;
  for (int n = 0; n < 16 && vm::readDriveLine(in, line, tooLong); ++n) {
    if (line.size() > vm::DriveSession::kMaxLineBytes) __builtin_trap();
    const std::string reply = tooLong ? vm::tooLongLineReply() : drive.handleLine(line);
    const nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
    if (parsed.is_discarded() || !parsed.contains("ok")) __builtin_trap();
    if (parsed["ok"] == false && parsed["error"].get<std::string>().size() > 500) __builtin_trap();
  }
  return 0;
}
