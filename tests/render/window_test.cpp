#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "WindowSession.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "render/CanvasLayout.h"
#include "scenes/SceneCatalog.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

/// Saved state that starts level 1 of the first mode, as the menu leaves it.
const std::vector<json> kChooseLevelOne = {
    {{"op", "prefs.set"}, {"key", "Mode"}, {"kind", "int"}, {"value", 1}},
    {{"op", "prefs.set"}, {"key", "SubMode"}, {"kind", "int"}, {"value", 1}},
    {{"op", "prefs.set"}, {"key", "Level"}, {"kind", "int"}, {"value", 1}},
};

/// One moment of the game to take a picture of: the scene to load (empty to go
/// on from the last moment) and the requests that bring the moment about.
struct Moment {
  std::string name;
  std::string scene;
  std::vector<json> requests;
};

/// The pictures of a session, in order: the start-up scene, the menu, a level
/// being driven and its win panel.
const std::vector<Moment> kMoments = {
    {"startup", "Startup", {{{"op", "step"}, {"frames", 3}}}},
    {"menu", "ChooseMode", {{{"op", "step"}, {"frames", 30}}}},
    {"driving",
     "Loading",
     {{{"op", "wait"}, {"seconds", 4}},
      {{"op", "input"}, {"throttle", 1}, {"steer", 0.3}},
      {{"op", "wait"}, {"seconds", 2}}}},
    {"win",
     "",
     {{{"op", "input"}, {"throttle", 0}, {"steer", 0}},
      {{"op", "call"}, {"component", "PlayArea"}, {"method", "GameWinMethod"}, {"args", json::array()}},
      {{"op", "step"}, {"frames", 60}}}},
};

struct GameWindow : ::testing::Test {
  test::TempDir dir;

  std::unique_ptr<test::WindowSession> start(const std::string& scene) {
    auto session = std::make_unique<test::WindowSession>(dir / "prefs.sqlite3", scene);
    for (const json& request : kChooseLevelOne) session->send(request);
    session->send({{"op", "load"}, {"scene", scene}});
    return session;
  }

  /// Brings a session into a level in play.
  std::unique_ptr<test::WindowSession> startLevel() {
    auto session = start("Loading");
    session->send({{"op", "wait"}, {"seconds", 4}});
    return session;
  }

  static json field(test::WindowSession& s, const char* component, const char* name) {
    return s.send({{"op", "field"}, {"component", component}, {"field", name}})["value"];
  }
};

TEST_F(GameWindow, PicturesOfEachMomentAreWrittenFilledAndDistinct) {
  auto session = start("Loading");
  std::vector<test::Picture> pictures;
  for (const Moment& moment : kMoments) {
    if (!moment.scene.empty()) session->send({{"op", "load"}, {"scene", moment.scene}});
    for (const json& request : moment.requests) session->send(request);
    const auto file = dir / (moment.name + ".png");
    const json shot = session->send({{"op", "screenshot"}, {"path", file.string()}});
    ASSERT_TRUE(std::filesystem::exists(file)) << moment.name;
    pictures.push_back(test::readPicture(file));
    EXPECT_EQ(pictures.back().width, shot["width"].get<int>());
    EXPECT_GT(test::distinctColours(pictures.back()), 50u) << moment.name << " looks blank";
  }
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_GT(test::differingShare(pictures[i], pictures[j]), 0.02)
          << kMoments[i].name << " and " << kMoments[j].name << " look the same";
  EXPECT_EQ(session->close(), 0) << session->logTail();
}

/// Clicks the middle of the object `name` as the window of `width` x `height` shows it, using the scene's own layout.
void clickOn(test::WindowSession& session, const std::string& name, int width, int height) {
  Program layoutEngine;
  registerGameScenes(layoutEngine);
  layoutEngine.loadScene("PlayArea");
  layoutEngine.tick();
  const SceneObject* object = layoutEngine.find(name);
  ASSERT_NE(object, nullptr) << name;
  const ScreenRect rect = CanvasLayout(width, height).rectOf(*object->getComponent<RectTransform>());
  test::xdotool({"mousemove", "--sync", "--window", session.windowId(),
                 std::to_string(static_cast<int>((rect.x0 + rect.x1) / 2)),
                 std::to_string(static_cast<int>((rect.y0 + rect.y1) / 2))});
  test::xdotool({"click", "1"});
  session.send({{"op", "step"}, {"frames", 5}});
}

TEST_F(GameWindow, AClickOnAButtonRunsItsOperationAtAnyWindowSize) {
  auto session = startLevel();
  ASSERT_EQ(field(*session, "PlayArea", "PauseAlert")["shown"], false);
  const json shot = session->send({{"op", "screenshot"}, {"path", (dir / "before.png").string()}});
  clickOn(*session, "PauseButton", shot["width"], shot["height"]);
  EXPECT_EQ(field(*session, "PlayArea", "PauseAlert")["shown"], true);

  // Resized, the canvas follows the window and the buttons are where they are drawn.
  test::xdotool({"windowsize", "--sync", session->windowId(), "1000", "800"});
  session->send({{"op", "step"}, {"frames", 5}});
  const json resized = session->send({{"op", "screenshot"}, {"path", (dir / "resized.png").string()}});
  EXPECT_EQ(resized["width"], 1000);
  EXPECT_EQ(resized["height"], 800);
  clickOn(*session, "ResumeButton", 1000, 800);
  EXPECT_EQ(field(*session, "PlayArea", "PauseAlert")["shown"], false);
  EXPECT_EQ(session->close(), 0) << session->logTail();
}

// engine.pacing=real_time keeps the frames the window steps under --drive to
// the wall clock, as it does headless: a wait of game seconds takes at least
// as many seconds of real time.
TEST_F(GameWindow, RealTimePacingKeepsTheDrivenFramesToTheWallClock) {
  test::WindowSession session(dir / "prefs.sqlite3", "Loading", {"--set", "engine.pacing=real_time"});
  const double startTime = session.send({{"op", "step"}, {"frames", 1}})["time"].get<double>();
  const auto wallStart = std::chrono::steady_clock::now();
  const double endTime = session.send({{"op", "wait"}, {"seconds", 3}})["time"].get<double>();
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
  const double ratio = wall.count() / (endTime - startTime);
  EXPECT_GE(ratio, 0.97) << wall.count() << " s of wall time for " << endTime - startTime << " s of game time";
  EXPECT_EQ(session.close(), 0) << session.logTail();
}

// Each frame goes on the screen while the next one runs, so the last one is shown and timed only as the
// run ends: the report still counts every frame run.
TEST_F(GameWindow, TheFrameReportCountsEveryFrameRunTheLastOneIncluded) {
  const test::ProgramResult run = test::runProgram(
      test::velmarshBinary(),
      {"--scene", "Loading", "--prefs", (dir / "prefs.sqlite3").string(), "--frames", "30", "--fps-report"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("[fps] frames 30: median ", 0), 0u) << run.out;
}

TEST_F(GameWindow, AHeldKeyDrivesTheCar) {
  auto session = startLevel();
  auto position = [&] { return session->send({{"op", "object"}, {"tag", "Player"}})["position"]; };
  auto distanceFrom = [&](const json& a) {
    const json b = position();
    double sum = 0;
    for (int i = 0; i < 3; ++i)
      sum += (b[i].get<double>() - a[i].get<double>()) * (b[i].get<double>() - a[i].get<double>());
    return std::sqrt(sum);
  };

  const json still = position();
  session->send({{"op", "step"}, {"frames", 60}});
  EXPECT_LT(distanceFrom(still), 0.3) << "the car moved with no key held";

  const std::string window = session->windowId();
  test::xdotool({"mousemove", "--sync", "--window", window, "640", "200"});
  const json start = position();
  test::xdotool({"keydown", "Up"});
  session->send({{"op", "step"}, {"frames", 90}});
  test::xdotool({"keyup", "Up"});
  EXPECT_GT(distanceFrom(start), 1.5) << "the up key did not drive the car";
  EXPECT_EQ(session->close(), 0) << session->logTail();
}

TEST_F(GameWindow, TheScreenshotOptionPicturesALevelInPlayAndReportsFrameTimes) {
  start("Loading")->close();  // leaves level 1 chosen
  const auto shot = dir / "shot.png";
  const test::ProgramResult run = test::runProgram(
      test::velmarshBinary(), {"--scene", "Loading", "--prefs", (dir / "prefs.sqlite3").string(), "--screenshot",
                               shot.string(), "--after-frames", "400", "--fps-report"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const test::Picture picture = test::readPicture(shot);
  EXPECT_EQ(picture.width, 1280);
  EXPECT_EQ(picture.height, 720);
  EXPECT_GT(test::distinctColours(picture), 200u);
  // The player's yellow car and the next checkpoint's green arch are in view, between the
  // columns of buttons at the sides (the marked view button is green too).
  auto pixels = [&](auto&& wanted) {
    std::size_t n = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 200; x < 1080; ++x) {
        const unsigned char* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
        if (wanted(p[0], p[1], p[2])) ++n;
      }
    return n;
  };
  EXPECT_GT(pixels([](int r, int g, int b) { return r > 120 && g > 90 && b < 60 && r > g; }), 5000u) << "no car";
  EXPECT_GT(pixels([](int r, int g, int b) { return g > 90 && r < 60 && b < 60; }), 300u) << "no checkpoint";
  EXPECT_EQ(run.out.rfind("[fps] frames 400: median ", 0), 0u) << run.out;

  const test::ProgramResult unwritable =
      test::runProgram(test::velmarshBinary(), {"--scene", "Loading", "--prefs", (dir / "prefs.sqlite3").string(),
                                                "--screenshot", "/proc/no-such-place/shot.png"});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("[error] cannot write the screenshot '/proc/no-such-place/shot.png'"),
            std::string::npos)
      << unwritable.err;

  const test::ProgramResult headless =
      test::runProgram(test::velmarshBinary(),
                       {"--headless", "--prefs", (dir / "prefs.sqlite3").string(), "--screenshot", shot.string()});
  EXPECT_EQ(headless.exitCode, 2);
  EXPECT_NE(headless.err.find("need the window"), std::string::npos) << headless.err;
}

}  // namespace
}  // namespace vm
