#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "driver/LevelReader.h"
#include "driver/LevelRun.h"
#include "driver/RouteGoals.h"
#include "platform/core/SceneObject.h"
#include "platform/program/Program.h"
#include "platform/ui/Panel.h"
#include "play/PlayArea.h"
#include "scenes/SceneCatalog.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

/// Level time after which a run counts as a timeout in these tests, seconds.
constexpr double kLimit = 240;

std::unique_ptr<Engine> freshGame(std::uint64_t seed = 1) {
  EngineConfig config;
  config.seed = seed;
  auto engine = std::make_unique<Program>(std::move(config));
  registerGameScenes(*engine);
  return engine;
}

bool shown(const Ref<Panel>& panel) { return panel && panel->shown(); }

/// Metres the level's car leaves between its wheels and the edge of the parking place
/// at the best heading the level accepts; negative when no driver can park there.
double parkingRoom(Engine& engine) {
  const LevelReader level(engine);
  const auto place = level.parkingPlace();
  if (!place) return -1;
  return parkingGoal(*place, level.headingRule(), level.carGeometry(), *level.carMiddle()).wheelMargin;
}

struct LevelCase {
  int mode;
  int level;
};

class DriverPlaysEveryLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(DriverPlaysEveryLevel, WinsWithoutACrashWithinTheTwoStarLimit) {
  const LevelCase& c = GetParam();
  auto engine = freshGame();
  enterLevel(*engine, c.mode, 1, c.level);
  ASSERT_TRUE(openPlayArea(*engine));
  ASSERT_GE(parkingRoom(*engine), 0) << "the level's car fits its parking place at an accepted heading";
  const int twoStarLimit = PlayArea::shared(*engine).instance->StarP2;

  const LevelResult result = playLevel(*engine, c.mode, 1, c.level, kLimit);
  EXPECT_EQ(result.result, "win");
  EXPECT_EQ(result.crashes, 0);
  EXPECT_LE(result.time, twoStarLimit);
  EXPECT_GE(result.stars, 2);
  EXPECT_GT(result.score, 0);
}

std::vector<LevelCase> everyLevel() {
  std::vector<LevelCase> cases;
  for (int mode = 1; mode <= 3; ++mode)
    for (int level = 1; level <= 10; ++level) cases.push_back({mode, level});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, DriverPlaysEveryLevel, testing::ValuesIn(everyLevel()), [](const auto& info) {
  return "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.level);
});

/// How a level goes on after a deliberate crash, by sub-mode: a free rewind is taken and
/// the level won; a rewind that needs a video is declined and the level lost.
struct CrashCase {
  int subMode;
  const char* result;
  int rewinds;
};

class DriverAfterACrash : public testing::TestWithParam<CrashCase> {};

TEST_P(DriverAfterACrash, TakesAFreeRewindAndDeclinesAPaidOne) {
  const CrashCase& c = GetParam();
  auto engine = freshGame();
  enterLevel(*engine, 1, c.subMode, 1);
  ASSERT_TRUE(openPlayArea(*engine));
  engine->runFor(0.5);  // the engine starts 0.2 s in
  const LevelReader level(*engine);
  PlayArea& area = *PlayArea::shared(*engine).instance;

  // Steer at the nearest obstacle at full throttle, as a careless player would.
  const Vec3 start = *level.carPosition();
  SceneObject* target = nullptr;
  for (SceneObject* o : engine->findAllWithTag("Obstacle"))
    if (!target || distance(o->transform().position(), start) < distance(target->transform().position(), start))
      target = o;
  ASSERT_NE(target, nullptr);
  for (int frame = 0; frame < 600 && !area.gameOver() && !shown(area.CrashAlert); ++frame) {
    const Pose2 car = *level.carMiddle();
    const Vec3 aim = target->transform().position();
    const double turn = wrapAngle(std::atan2(aim.z - car.y, aim.x - car.x) - car.theta);
    engine->input().setDriving({1, 0, static_cast<float>(std::clamp(-3 * turn, -1.0, 1.0)), 0});
    engine->tick();
  }
  ASSERT_TRUE(area.gameOver()) << "the car hit the obstacle";
  engine->input().setDriving({});

  const LevelResult result = playLevel(*engine, 1, c.subMode, 1, kLimit);
  EXPECT_EQ(result.result, c.result);
  EXPECT_EQ(result.crashes, 1);
  EXPECT_EQ(result.rewindsUsed, c.rewinds);
}

INSTANTIATE_TEST_SUITE_P(SubModes, DriverAfterACrash,
                         testing::Values(CrashCase{1, "loss", 0}, CrashCase{2, "win", 1}, CrashCase{4, "win", 1}),
                         [](const auto& info) { return "SubMode" + std::to_string(info.param.subMode); });

TEST(DriverEndToEnd, TheSameLevelPlaysToTheSameHashEveryRun) {
  auto play = [] {
    auto engine = freshGame(7);
    enterLevel(*engine, 2, 1, 9);  // a parking heading across the place
    return toJson(playLevel(*engine, 2, 1, 9, kLimit));
  };
  const nlohmann::json first = play();
  EXPECT_EQ(first["result"], "win");
  EXPECT_EQ(play(), first);
}

TEST(DriverEndToEnd, AutoplayPrintsOneResultLine) {
  test::TempDir dir;
  std::vector<std::string> args{"--headless", "--autoplay", "--mode", "1",       "--submode",
                                "1",          "--level",    "3",      "--prefs", (dir / "prefs.sqlite3").string()};
  for (const std::string& option : test::loopbackNetworkCheck()) args.push_back(option);
  const auto run = test::runProgram(test::velmarshBinary(), args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json line = nlohmann::json::parse(run.out);
  EXPECT_EQ(line["mode"], 1);
  EXPECT_EQ(line["submode"], 1);
  EXPECT_EQ(line["level"], 3);
  EXPECT_EQ(line["result"], "win");
  EXPECT_EQ(line["crashes"], 0);
  EXPECT_EQ(line["rewinds"], 0);
  EXPECT_EQ(line["stars"], 3);
  for (const char* field : {"time", "score", "heading"}) EXPECT_TRUE(line[field].is_number()) << field;
  EXPECT_EQ(line["hash"].get<std::string>().size(), 16u);
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
}

TEST(DriverEndToEnd, AutoplayWithoutASavedStateFileRepeatsItsLineExactly) {
  test::TempDir dir;  // holds the analytics file; the saved state stays in memory
  std::vector<std::string> args{
      "--headless", "--autoplay", "--mode", "2",     "--level",
      "8",          "--seed",     "11",     "--set", "storage.data_dir=" + dir.path().string()};
  for (const std::string& option : test::loopbackNetworkCheck()) args.push_back(option);
  const auto first = test::runProgram(test::velmarshBinary(), args);
  const auto second = test::runProgram(test::velmarshBinary(), args);
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(nlohmann::json::parse(first.out)["result"], "win");
  EXPECT_EQ(second.out, first.out);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite3")) << "no saved-state file was made";
}

TEST(DriverEndToEnd, TheCampaignRepeatsItsLinesHashesIncluded) {
  // A second or longer limit still goes through the menu for every level after a timeout,
  // with the web requests its cross-promotion slots make. --verbose shows the debug line
  // that names the content server's address.
  auto campaign = [] {
    return test::runProgram(test::velmarshBinary(), {"--headless", "--campaign", "--time-limit", "1", "--verbose"});
  };
  const auto first = campaign(), second = campaign();
  auto server = [](const std::string& err) {
    const std::string said = "campaign: online content from ";
    const auto at = err.find(said);
    return at == std::string::npos ? std::string()
                                   : err.substr(at + said.size(), err.find('\n', at) - at - said.size());
  };
  ASSERT_FALSE(server(first.err).empty()) << first.err;
  EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 30);
  // The server's address is part of the game's state; another campaign running at the
  // same time may hold the usual port.
  if (server(first.err) != server(second.err)) GTEST_SKIP() << "the two runs served on different ports";
  EXPECT_EQ(second.out, first.out);
}

TEST(DriverEndToEnd, CampaignPlaysEveryLevelInOrderAndClosesWithATable) {
  test::TempDir dir;
  const auto run = test::runProgram(test::velmarshBinary(), {"--headless", "--campaign", "--time-limit", "150",
                                                             "--prefs", (dir / "prefs.sqlite3").string()});
  std::istringstream out(run.out);
  int index = 0, wins = 0;
  for (std::string text; std::getline(out, text); ++index) {
    const nlohmann::json line = nlohmann::json::parse(text);
    EXPECT_EQ(line["mode"], index / 10 + 1);
    EXPECT_EQ(line["level"], index % 10 + 1);
    EXPECT_EQ(line["submode"], 1);
    wins += line["result"] == "win" ? 1 : 0;
  }
  EXPECT_EQ(index, 30);
  EXPECT_EQ(wins, 30);
  EXPECT_NE(run.err.find("won 30 of 30 levels"), std::string::npos) << run.err;
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
}  // namespace vm
