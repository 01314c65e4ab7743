#include "app/velmarsh/Autoplay.h"

#include <fstream>
#include <iostream>

#include "app/velmarsh/DriveRecorder.h"
#include "driver/LevelRun.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "state/LevelTable.h"

namespace vm {

namespace {

/// Starts a recording of the level about to be entered: its choice and its load, then the driver's frames.
DriveRecorder& startRecording(Engine& engine, std::ostream& out, const ProgramOptions& options) {
  for (const auto& [key, value] :
       {std::pair{"Mode", options.mode}, {"SubMode", options.subMode}, {"Level", options.level}})
    out << nlohmann::json{{"op", "prefs.set"}, {"key", key}, {"kind", "int"}, {"value", value}}.dump() << '\n';
  out << R"({"op":"load","scene":"Loading"})" << '\n';
  SceneObject& holder = engine.createObject("DriveRecorder");
  engine.keepAcrossLoads(holder);
  DriveRecorder& recorder = holder.addComponent<DriveRecorder>();
  recorder.out = &out;
  return recorder;
}

}  // namespace

int runAutoplay(Engine& engine, const ProgramOptions& options) {
  std::ofstream recording;
  DriveRecorder* recorder = nullptr;
  if (options.recordDrive) {
    recording.open(*options.recordDrive);
    if (!recording) {
      std::cerr << "[error] --record-drive: cannot write " << *options.recordDrive << '\n';
      return 2;
    }
    recorder = &startRecording(engine, recording, options);
  }
  enterLevel(engine, options.mode, options.subMode, options.level);
  const LevelResult result = playLevel(engine, options.mode, options.subMode, options.level, options.timeLimit);
  if (recorder) recorder->finish();
  std::cout << toJson(result).dump() << '\n' << std::flush;
  return result.result == "win" ? 0 : 3;
}

}  // namespace vm
