/*
 * Plays levels with the built-in driver and turns the outcome into the exit status. JSON results
 * go to standard output, while progress, the table and errors go to standard error, so the two can
 * be split. A single run enters its level directly and can record it; a campaign opens levels
 * through CampaignFlow, where a win decides how the next level is reached.
 */
#include "app/velmarsh/Autoplay.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/velmarsh/CampaignFlow.h"
#include "app/velmarsh/DriveRecorder.h"
#include "driver/LevelRun.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "state/LevelTable.h"

namespace vm {

namespace {

void printProgress(int done, int total, const LevelResult& last) {
  constexpr int kWidth = 30;
  // Integer division rounds down: 10 of 40 fills 300 / 40 = 7 of the 30 cells. `total` must not be
  // zero.
  const int filled = done * kWidth / total;
  std::fprintf(stderr, "\r[%s%s] %2d/%d  last: %d-%d %s   ", std::string(static_cast<std::size_t>(filled), '#').c_str(),
               std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), done, total, last.mode, last.level,
               last.result.c_str());
  if (done == total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

void printTable(const std::vector<LevelResult>& results) {
  std::fprintf(stderr, "level  result   time    stars  crashes\n");
  int wins = 0;
  for (const LevelResult& r : results) {
    std::fprintf(stderr, "%d-%-3d  %-7s  %6.2f  %5d  %7d\n", r.mode, r.level, r.result.c_str(), r.time, r.stars,
                 r.crashes);
    wins += r.result == "win" ? 1 : 0;
  }
  std::fprintf(stderr, "won %d of %zu levels\n", wins, results.size());
}

/// Starts a recording of the level about to be entered: its choice and its load, then the driver's frames.
DriveRecorder& startRecording(Engine& engine, std::ostream& out, const ProgramOptions& options) {
  for (const auto& [key, value] :
       {std::pair{"Mode", options.mode}, {"SubMode", options.subMode}, {"Level", options.level}})
    out << nlohmann::json{{"op", "prefs.set"}, {"key", key}, {"kind", "int"}, {"value", value}}.dump() << '\n';
  out << R"({"op":"load","scene":"Loading"})" << '\n';
  SceneObject& holder = engine.createObject("DriveRecorder");
  // Entering the level loads scenes, and the holder has to outlive those loads to record the
  // frames that follow.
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
    // Opened before any play, so an unwritable path ends the run at once with its own status, 2.
    recording.open(*options.recordDrive);
    if (!recording) {
      std::cerr << "[error] --record-drive: cannot write " << *options.recordDrive << '\n';
      return 2;
    }
    recorder = &startRecording(engine, recording, options);
  }
  enterLevel(engine, options.mode, options.subMode, options.level);
  const LevelResult result = playLevel(engine, options.mode, options.subMode, options.level, options.timeLimit);
  // The recorder counts frames and writes the count when the input changes, so the frames since
  // the last change are still pending here and would be lost without this call.
  if (recorder) recorder->finish();
  std::cout << toJson(result).dump() << '\n' << std::flush;
  return result.result == "win" ? 0 : 3;
}

int runCampaign(Engine& engine, const ProgramOptions& options) {
  const bool terminal = isatty(STDERR_FILENO) != 0;
  std::vector<LevelResult> results;
  CampaignFlow flow(engine);
  if (!flow.reachMenu(60)) {
    std::cerr << "[error] campaign: the start-up did not reach the menu\n";
    return 3;
  }
  for (int i = 0; i < kLevelObjects; ++i) {
    // Index kLevelsPerMode, for example, gives mode 2, level 1.
    const int mode = i / kLevelsPerMode + 1, level = i % kLevelsPerMode + 1;
    if (terminal) std::fputs("\r\033[K", stderr);  // the level's log lines go above the bar
    // The first pass has no earlier result, so the empty check must come before `back()`.
    flow.enter(mode, level, !results.empty() && results.back().result == "win");
    results.push_back(playLevel(engine, mode, 1, level, options.timeLimit));
    // Flushed for each level, so finished results are already out if a later level ends the run
    // early.
    std::cout << toJson(results.back()).dump() << '\n' << std::flush;
    if (terminal) printProgress(i + 1, kLevelObjects, results.back());
  }
  printTable(results);
  // A lost level does not stop the campaign; it only changes the status, once the table is
  // printed.
  for (const LevelResult& r : results)
    if (r.result != "win") return 3;
  return 0;
}

}  // namespace vm
