#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

std::vector<json> replies(const std::string& out) {
  std::vector<json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

struct VelmarshCli : ::testing::Test {
  test::TempDir dir;
  std::vector<std::string> headless(std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--prefs", (dir / "prefs.sqlite3").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
};

TEST_F(VelmarshCli, TheLoadingScreenHandsOverToThePlaySceneWithTheLevelsParameters) {
  const std::string script = R"({"op":"prefs.set","key":"Mode","kind":"int","value":2})"
                             "\n"
                             R"({"op":"prefs.set","key":"Level","kind":"int","value":9})"
                             "\n"
                             R"({"op":"load","scene":"Loading"})"
                             "\n"
                             R"({"op":"wait","seconds":4})"
                             "\n"
                             R"({"op":"scenes"})"
                             "\n"
                             R"({"op":"prefs.get","key":"My_Car","kind":"int"})"
                             "\n"
                             R"({"op":"prefs.get","key":"TargetTime","kind":"float"})"
                             "\n"
                             R"({"op":"prefs.get","key":"TurnAround","kind":"int"})"
                             "\n"
                             R"({"op":"quit"})"
                             "\n"
                             R"({"op":"scenes"})"
                             "\n";
  const auto result = test::runProgram(test::velmarshBinary(), headless({"--drive", "--scene", "Loading"}), script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto r = replies(result.out);
  ASSERT_EQ(r.size(), 9u) << "nothing is answered after quit";
  for (const json& reply : r) EXPECT_EQ(reply["ok"], true) << reply;
  EXPECT_EQ(r[3]["frame"], 240);
  EXPECT_NE(std::find(r[4]["scenes"].begin(), r[4]["scenes"].end(), "PlayArea"), r[4]["scenes"].end()) << r[4];
  EXPECT_EQ(r[5]["value"], 1);
  EXPECT_EQ(r[6]["value"], 63.0);
  EXPECT_EQ(r[7]["value"], 270);
}

TEST_F(VelmarshCli, BadLinesGetErrorRepliesAndTheSessionGoesOn) {
  const auto result = test::runProgram(test::velmarshBinary(), headless({"--drive", "--scene", "Loading"}),
                                       "garbage\n\n{\"op\":\"jump\"}\n{\"op\":\"step\",\"frames\":2}\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto r = replies(result.out);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0]["ok"], false);
  EXPECT_EQ(r[1]["error"], "unknown op 'jump'");
  EXPECT_EQ(r[2]["frame"], 2);
}

TEST_F(VelmarshCli, SavedStateSurvivesBetweenRuns) {
  test::runProgram(test::velmarshBinary(), headless({"--drive", "--scene", "Loading"}),
                   R"({"op":"prefs.set","key":"RateClick","kind":"int","value":1})"
                   "\n");
  const auto result = test::runProgram(test::velmarshBinary(), headless({"--drive", "--scene", "Loading"}),
                                       R"({"op":"prefs.get","key":"RateClick","kind":"int"})"
                                       "\n");
  EXPECT_EQ(replies(result.out).at(0)["value"], 1);
}

TEST_F(VelmarshCli, RefusesWhatItCannotRunWithAClearMessage) {
  {
    // Without any display the window cannot open: the game says so and points to the headless mode.
    const test::ScopedEnv noX("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt),
        noDriver("SDL_VIDEODRIVER", std::nullopt);
    auto windowed = test::runProgram(test::velmarshBinary(), {"--prefs", (dir / "prefs.sqlite3").string()});
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.err.find("no display"), std::string::npos) << windowed.err;
    EXPECT_NE(windowed.err.find("--headless"), std::string::npos);
  }

  const auto settings = dir / "settings.toml";
  std::ofstream(settings) << "[engine]\nframe_time = 0.02\nframe_tme = 1\n";
  auto bad = test::runProgram(test::velmarshBinary(), headless({"--settings", settings.string(), "--frames", "1"}));
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("settings.toml:3:"), std::string::npos) << bad.err;

  auto scene = test::runProgram(test::velmarshBinary(), headless({"--scene", "Atlantis", "--frames", "1"}));
  EXPECT_EQ(scene.exitCode, 2);
  EXPECT_NE(scene.err.find("no scene named 'Atlantis'"), std::string::npos);

  std::ofstream(dir / "file") << "x";
  auto prefs = test::runProgram(test::velmarshBinary(),
                                {"--headless", "--prefs", (dir / "file" / "sub" / "prefs.sqlite3").string(), "--scene",
                                 "Loading", "--frames", "1"});
  EXPECT_EQ(prefs.exitCode, 1);
  EXPECT_NE(prefs.err.find("[error]"), std::string::npos) << prefs.err;
}

TEST_F(VelmarshCli, RunsAFixedNumberOfFramesHeadlessAndLogsToStandardError) {
  auto run = test::runProgram(test::velmarshBinary(), headless({"--scene", "Loading", "--seconds", "4"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
}

}  // namespace
}  // namespace vm
