/*
 * Tests the rules of play as separate parts: star limits, clock, sub-mode rules, checkpoint route
 * and progression. The first three are plain calculations and run without a program. The route
 * needs a small scene with markers to switch, and progression needs a preference store to read
 * from and write to. Several of the same numbers appear in the play scene's tests, so a change to
 * a rule here is likely to affect those too.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "platform/ui/ParticleSystem.h"
#include "play/CheckpointRoute.h"
#include "play/LevelClock.h"
#include "play/Progression.h"
#include "play/SubModeRules.h"
#include "state/PrefsKeys.h"

namespace vm {
namespace {

namespace keys = prefs_keys;

// The target loses its fraction before the limit is worked out: 63.5 counts as 63, and half as
// much again is 94.5, cut to 94. Using 63.5 directly would give 95. For the three-star limit the
// fraction does count, so a finish at 63.6 s is late and earns two stars.
TEST(StarLimits, TheTargetGivesTheTwoStarLimitAndTheStarsOfAFinish) {
  struct Case {
    float target;
    int twoStars;
    float finish;
    int stars;
  };
  for (const Case& c : std::vector<Case>{
           {25, 37, 25.0f, 3}, {25, 37, 37.0f, 2}, {25, 37, 37.01f, 1}, {63.5f, 94, 63.6f, 2}, {0, 0, 0.01f, 1}}) {
    StarLimits limits;
    limits.setTarget(c.target);
    EXPECT_EQ(limits.StarP2, c.twoStars) << c.target;
    EXPECT_EQ(limits.starsAt(c.finish), c.stars) << c.target << " " << c.finish;
  }
}

// The result is the index of the star to empty, counted from 0, or nothing while within the
// target. A time exactly on a limit has not passed it, so 60.0 still names star 2 and 60.5 names
// star 1. Index 0 is not returned however long the level takes.
TEST(StarLimits, LiveStarsEmptyFromTheLastAndNeverTheFirst) {
  StarLimits limits;
  limits.setTarget(40);  // two stars up to 60 s
  EXPECT_EQ(limits.emptiedLiveStar(40.0f), std::nullopt);
  EXPECT_EQ(limits.emptiedLiveStar(40.5f), 2u);
  EXPECT_EQ(limits.emptiedLiveStar(60.0f), 2u);
  EXPECT_EQ(limits.emptiedLiveStar(60.5f), 1u);
  EXPECT_EQ(limits.emptiedLiveStar(5000.0f), 1u);
}

// The sum 61.4994 s is rounded to 61499 ms before it is split: 1 minute, 1 second and 499 ms.
// Milli holds the hundredths, cut and not rounded, hence 49.
TEST(LevelClock, AdvancingReadsTheRoundedMillisecondsIntoParts) {
  LevelClock clock;
  clock.advance(59.9994f);
  clock.advance(1.5f);
  EXPECT_DOUBLE_EQ(clock.Timer, 61.499);
  EXPECT_EQ(clock.Minutes, 1);
  EXPECT_EQ(clock.Seconds, 1);
  EXPECT_EQ(clock.MilliSeconds, 499);
  EXPECT_EQ(clock.Milli, 49);
  EXPECT_EQ(clockText(clock.TimerCounter), "01:01.49");
}

// Sub-mode 1 is the one where a rewind costs a video and the target is not stretched; sub-mode 3
// is the one without crashes. A number outside the range, such as 0, gets the same rules as 4 and
// 5.
TEST(SubModeRules, EachSubModeSetsRewindsVideosTargetAndCrashes) {
  struct Case {
    int subMode;
    int rewinds;
    bool video;
    float factor;
    bool crashes;
  };
  for (const Case& c : std::vector<Case>{{1, 1, true, 1, true},
                                         {2, 1, false, 2, true},
                                         {3, 1, false, 2, false},
                                         {4, kUnlimitedRewinds, false, 2, true},
                                         {5, kUnlimitedRewinds, false, 2, true},
                                         {0, kUnlimitedRewinds, false, 2, true}}) {
    const SubModeRules rules = subModeRules(c.subMode);
    EXPECT_EQ(rules.rewinds, c.rewinds) << c.subMode;
    EXPECT_EQ(rules.rewindCostsVideo, c.video) << c.subMode;
    EXPECT_EQ(rules.targetTimeFactor, c.factor) << c.subMode;
    EXPECT_EQ(rules.crashes, c.crashes) << c.subMode;
  }
  // Two full sub-modes of ten levels come before sub-mode 3, so level 7 there is 20 + 7.
  EXPECT_EQ(missionNumber(3, 7), 27);
  // Saved sub-modes and levels may be anything: the number saturates instead of overflowing.
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  EXPECT_EQ(missionNumber(kMax, 1), kMax);
  EXPECT_EQ(missionNumber(kMin, 1), kMin);
  EXPECT_EQ(missionNumber(1, kMax), kMax);
  // Here ten levels are added to the largest int, which would overflow without saturation; the
  // line before it adds nothing and fits exactly.
  EXPECT_EQ(missionNumber(2, kMax), kMax);
}

/// A route of five checkpoints and a parking place, built without the play scene.
class Route : public ::testing::Test {
 protected:
  Program engine;
  CheckpointRoute route;
  SceneObject* parking = nullptr;

  void SetUp() override {
    engine.registerScene("R", [this](Scene& s) {
      SceneObject& root = s.createObject("Route");
      // The route reads and sets a marker's colour through its particle system, so the checkpoints
      // need one.
      for (int i = 0; i < 5; ++i) s.createObject("CheckPoint", &root).addComponent<ParticleSystem>();
      // This child has another name and no particle system. The route must leave it out, or its
      // size would be 6.
      s.createObject("Not a checkpoint", &root);
      parking = &s.createObject("Parking");
    });
    engine.loadScene("R");
    engine.tick();
    // begin() needs the finished objects, and `parking` is filled in while the scene is being
    // built, so it comes after the load and the tick.
    route.begin(engine.find("Route"), parking);
  }

  /// Per checkpoint: '.' hidden, 'G' green and tagged "CheckPoint", 'o' orange and untagged.
  std::string markers() const {
    std::string out;
    for (const Ref<SceneObject>& c : route.CheckPoint) {
      // The colour is read before the active check, so the search has to reach hidden objects as
      // well.
      const Color colour = c->getComponentInChildren<ParticleSystem>(Visit::All)->startColor;
      if (!c->activeSelf())
        out += '.';
      else if (c->tag() == "CheckPoint" && colour == route.Green)
        out += 'G';
      else if (c->tag() == "Untagged" && colour == route.Orange)
        out += 'o';
      else
        out += '?';
    }
    return out;
  }
};

TEST_F(Route, MarkersMoveOnAndTheParkingShowsWhenThreeAreLeft) {
  ASSERT_EQ(route.CheckPoint.size(), 5u);
  EXPECT_EQ(markers(), "Go...");
  EXPECT_FALSE(parking->activeSelf());
  // Five checkpoints less two passed leaves three, so the parking place appears with the second
  // pass and stays. The last checkpoint has no successor to preview, hence a lone 'G', and after
  // it nothing is visible.
  const std::vector<std::pair<std::string, bool>> afterEachPass = {
      {".Go..", false}, {"..Go.", true}, {"...Go", true}, {"....G", true}, {".....", true}};
  for (const auto& [shown, parkingShown] : afterEachPass) {
    ASSERT_TRUE(route.passNext());
    EXPECT_EQ(markers(), shown);
    EXPECT_EQ(parking->activeSelf(), parkingShown) << shown;
  }
  EXPECT_TRUE(route.complete());
  EXPECT_FALSE(route.passNext()) << "nothing is left to pass";
  EXPECT_EQ(route.CurrentCheckPoint, 5);
}

TEST(Progression, RecordsOnlyImproveAndTheLastLevelUnlocksTheNextSubModeUpToTheFourth) {
  Program engine;
  PrefsStore& prefs = engine.prefs();
  Progression progression(prefs);
  const LevelChoice played{2, 3, 10};
  // The return value is the best time after the win, not the time just driven, so the slower
  // second run still gives 40.5.
  EXPECT_FLOAT_EQ(progression.recordWin(played, 2, 500, 40.5f), 40.5f);
  EXPECT_FLOAT_EQ(progression.recordWin(played, 1, 100, 50.0f), 40.5f);
  EXPECT_EQ(prefs.getInt(keys::starKey(2, 3, 10)), 2);
  EXPECT_EQ(prefs.getInt(keys::bestScoreKey(2, 3, 10)), 500);

  for (int subMode : {3, 4}) {
    // advanceAfterWin() takes no choice and works from the stored mode, sub-mode and level, so
    // they must be set before the call.
    prefs.setInt(keys::kMode, 2);
    prefs.setInt(keys::kSubMode, subMode);
    prefs.setInt(keys::kLevel, 10);
    progression.advanceAfterWin();
    EXPECT_EQ(prefs.getInt(keys::kLevel), 10);
    EXPECT_EQ(prefs.getInt(keys::unlockLevelKey(2, subMode)), 10);
  }
  EXPECT_EQ(prefs.getInt(keys::subModeUnlockedKey(2, 4)), 1) << "sub-mode 3's last level unlocks 4";
  EXPECT_EQ(prefs.getInt(keys::subModeUnlockedKey(2, 5)), 0) << "nothing unlocks sub-mode 5";
}

}  // namespace
}  // namespace vm
