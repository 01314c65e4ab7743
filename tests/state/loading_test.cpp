/*
 * Runs the Loading scene in a real Program and watches what it leaves behind: level parameters in
 * the prefs, the animated label, the time scale and the scene that follows. The fixture stores the
 * mode and level, loads the scene and ticks once, so each test begins one frame into it.
 */
#include <gtest/gtest.h>

#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "platform/ui/Text.h"
#include "scenes/SceneCatalog.h"
#include "state/Loading.h"
#include "state/PrefsKeys.h"

namespace vm {
namespace {

namespace keys = prefs_keys;

struct LoadingTest : ::testing::Test {
  Program engine;
  void SetUp() override { registerGameScenes(engine); }
  std::string label() { return engine.find("LoadingText")->getComponent<Text>()->text; }
  void enter(int mode, int level) {
    engine.prefs().setInt(keys::kMode, mode);
    engine.prefs().setInt(keys::kLevel, level);
    engine.loadScene("Loading");
    engine.tick();
  }
};

TEST_F(LoadingTest, WritesTheLevelParametersOfTheStoredModeAndLevel) {
  enter(2, 9);
  // These are the values the level table holds for mode 2, level 9: car 1, target time 63 and
  // heading 270.
  EXPECT_EQ(engine.prefs().getInt(keys::kMyCar), 1);
  EXPECT_EQ(engine.prefs().getFloat(keys::kTargetTime), 63.0f);
  EXPECT_EQ(engine.prefs().getInt(keys::kTurnAround), 270);
}

TEST_F(LoadingTest, AModeOrLevelOutOfRangeWritesNothing) {
  for (auto [mode, level] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 11}}) {
    // Each pair gets its own Program, so nothing written for one pair can hide a write by the
    // next. The preset car 2 and time 99 would show an overwrite; the heading is never set and
    // must still read 0.
    Program fresh;
    registerGameScenes(fresh);
    fresh.prefs().setInt(keys::kMyCar, 2);
    fresh.prefs().setFloat(keys::kTargetTime, 99.0f);
    fresh.prefs().setInt(keys::kMode, mode);
    fresh.prefs().setInt(keys::kLevel, level);
    fresh.loadScene("Loading");
    fresh.tick();
    EXPECT_EQ(fresh.prefs().getInt(keys::kMyCar), 2) << mode << "/" << level;
    EXPECT_EQ(fresh.prefs().getFloat(keys::kTargetTime), 99.0f) << mode << "/" << level;
    EXPECT_EQ(fresh.prefs().getInt(keys::kTurnAround), 0) << mode << "/" << level;
  }
}

TEST_F(LoadingTest, TheLabelCountsOneTwoThreeDotsHalfASecondEachAndIsNeverEmpty) {
  enter(1, 1);
  std::vector<std::string> seen{label()};
  // With the tick in enter() this makes 180 frames. The loop has to end while the Loading scene is
  // still there, since label() dereferences the text object it finds.
  for (int frame = 0; frame < 179; ++frame) {
    engine.tick();
    ASSERT_FALSE(label().empty()) << "frame " << frame;
    // Only changes are recorded, so the list shows the order of the labels and not their frames.
    if (label() != seen.back()) seen.push_back(label());
  }
  const std::vector<std::string> expected = {"LOADING.", "LOADING..", "LOADING...",
                                             "LOADING.", "LOADING..", "LOADING..."};
  EXPECT_EQ(seen, expected);
}

TEST_F(LoadingTest, HandsOverToThePlaySceneAfterThreeSecondsInTheBackground) {
  engine.time().setTimeScale(0);  // left at 0 by a paused game
  enter(1, 1);
  EXPECT_EQ(engine.time().timeScale(), 1.0);
  // enter() has already run one frame, so this stops at three seconds in total, with the Loading
  // scene still expected.
  engine.runFor(3.0 - engine.frameTime());
  EXPECT_EQ(engine.loadedSceneNames(), (std::vector<std::string>{"Loading", "DontDestroyOnLoad"}));
  engine.run(3);
  EXPECT_EQ(engine.loadedSceneNames(), (std::vector<std::string>{"PlayArea", "DontDestroyOnLoad"}));
}

}  // namespace
}  // namespace vm
