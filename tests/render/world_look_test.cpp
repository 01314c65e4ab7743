#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "WindowSession.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

/// A level entered and driven for a while: into a turn with the throttle down, then hard braking
/// (sliding tyres, dust), then standing with the engine idling (exhaust).
std::vector<json> seededDrive() {
  return {{{"op", "prefs.set"}, {"key", "Mode"}, {"kind", "int"}, {"value", 3}},
          {{"op", "prefs.set"}, {"key", "SubMode"}, {"kind", "int"}, {"value", 1}},
          {{"op", "prefs.set"}, {"key", "Level"}, {"kind", "int"}, {"value", 9}},
          {{"op", "load"}, {"scene", "Loading"}},
          {{"op", "wait"}, {"seconds", 4}},
          {{"op", "input"}, {"throttle", 1}, {"steer", 0.4}},
          {{"op", "step"}, {"frames", 100}},
          {{"op", "input"}, {"throttle", 0}, {"brake", 1}, {"steer", -0.6}},
          {{"op", "step"}, {"frames", 50}},
          {{"op", "input"}, {"throttle", 0}, {"brake", 0}, {"steer", 0}},
          {{"op", "step"}, {"frames", 30}}};
}

// The window draws every frame with all effects at high quality; the game must not notice.
TEST(WorldLook, ASeededDriveEndsInTheSameStateWindowedAndHeadless) {
  test::TempDir dir;
  std::string script;
  for (const json& r : seededDrive()) script += r.dump() + "\n";
  script += R"({"op":"hash"})"
            "\n";
  const auto headless = test::runProgram(
      test::velmarshBinary(),
      {"--headless", "--drive", "--seed", "5", "--scene", "Startup", "--prefs", (dir / "headless.sqlite3").string()},
      script);
  ASSERT_EQ(headless.exitCode, 0) << headless.err;
  std::string last;
  std::istringstream lines(headless.out);
  for (std::string line; std::getline(lines, line);) last = line;
  const std::string headlessHash = json::parse(last)["hash"];

  test::WindowSession window(dir / "window.sqlite3", "Startup", {"--seed", "5", "--set", "render.quality=high"});
  for (const json& r : seededDrive()) window.send(r);
  EXPECT_EQ(window.send({{"op", "hash"}})["hash"], headlessHash);
  EXPECT_EQ(window.close(), 0) << window.logTail();
}

TEST(WorldLook, ALevelIsPicturedAtEachQualityFilledAndDifferently) {
  test::TempDir dir;
  std::vector<test::Picture> pictures;
  for (const char* quality : {"low", "medium", "high"}) {
    test::WindowSession window(dir / (std::string(quality) + ".sqlite3"), "Startup",
                               {"--set", std::string("render.quality=") + quality});
    for (const json& r : seededDrive()) window.send(r);
    const auto shot = dir / (std::string(quality) + ".png");
    window.send({{"op", "screenshot"}, {"path", shot.string()}});
    EXPECT_EQ(window.close(), 0) << window.logTail();
    pictures.push_back(test::readPicture(shot));
    EXPECT_GT(test::distinctColours(pictures.back()), 500u) << quality << ": grain, light and shade, not flat colours";
  }
  // Low has no shadows and no grain, high sharper shadows and smoothed edges than medium.
  EXPECT_GT(test::differingShare(pictures[0], pictures[1]), 0.005) << "low and medium look alike";
  EXPECT_GT(test::differingShare(pictures[1], pictures[2]), 0.005) << "medium and high look alike";
}

}  // namespace
}  // namespace vm
