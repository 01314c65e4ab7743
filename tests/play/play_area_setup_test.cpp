/*
 * Starts levels with chosen mode, sub-mode and level numbers and checks the state the scene builds
 * from them: rewinds, target time, mission label, visible panels, level objects and checkpoints.
 * Later tests let frames run to see how the clock and the live stars behave. The fixture's play()
 * stores the choice and loads the scene, so a call to it within a loop gives a new scene, and
 * references to the old one must not be kept.
 */
#include "PlayAreaFixture.h"

#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "play/LevelClock.h"
#include "rewind/TimeKeeper_AI.h"
#include "scenes/LevelLayout.h"

namespace vm::test {
namespace {

// Seconds are first rounded to whole milliseconds, then cut to hundredths. So 59.9999 becomes
// 60000 ms and carries into the minute, 75.456 shows 45 hundredths and not 46, and 0.0095 rounds
// up to 10 ms, which is one hundredth. The minutes start again at the hour: 3600.5 shows as half a
// second.
TEST(PlayAreaClock, ShowsMinutesSecondsAndHundredthsOfTheRoundedMilliseconds) {
  struct Case {
    double seconds;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {0, "00:00.00"},      {75.456, "01:15.45"}, {59.9999, "01:00.00"}, {0.0049, "00:00.00"},
      {0.0095, "00:00.01"}, {63, "01:03.00"},     {3599.99, "59:59.99"}, {3600.5, "00:00.50"},
  };
  for (const Case& c : cases) EXPECT_EQ(clockText(c.seconds), c.shown) << c.seconds;
}

using PlayAreaSetup = PlayAreaFixture;

// The level's own target is 63 s. Sub-mode 1 uses it as it is, the others double it to 126. The
// two-star limit is one and a half times the target in whole seconds: 63 gives 94 and 126 gives
// 189.
TEST_F(PlayAreaSetup, SubModeRulesSetRewindsTargetTimeAndTheTwoStarLimit) {
  struct Case {
    int subMode;
    int rewinds;
    float target;
    int starP2;
    bool paid;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 63, 94, true},
                                         {2, 1, 126, 189, false},
                                         {3, 1, 126, 189, false},
                                         {4, 10000, 126, 189, false},
                                         {5, 10000, 126, 189, false}}) {
    play(2, c.subMode, 9);
    EXPECT_EQ(area().OneTimeRewind, c.rewinds) << c.subMode;
    EXPECT_EQ(area().TargetTime, c.target) << c.subMode;
    EXPECT_EQ(area().StarP2, c.starP2) << c.subMode;
    EXPECT_EQ(area().ShowAdd, c.paid) << c.subMode;
    EXPECT_EQ(PlayArea::shared(engine).subMode, c.subMode);
  }
}

// The number is (sub-mode - 1) * 10 + level, with at least two digits: sub-mode 3, level 7 gives
// 27. The mode varies between the cases and must have no influence.
TEST_F(PlayAreaSetup, MissionNumberCountsLevelsAcrossSubModesNotModes) {
  for (auto [mode, subMode, level, shown] : {std::tuple{1, 1, 1, "01"}, {3, 3, 7, "27"}, {2, 5, 10, "50"}}) {
    play(mode, subMode, level);
    ASSERT_EQ(area().MissionNo.size(), 3u);
    for (const auto& label : area().MissionNo) EXPECT_EQ(text(label), shown);
  }
}

TEST_F(PlayAreaSetup, OnlyTheDrivingDisplayIsShownAndTheLevelsObjectsAreActive) {
  play(2, 1, 4);
  PlayArea& a = area();
  EXPECT_TRUE(shown(a.PlayAreaAlert));
  for (const Ref<Panel>* p :
       {&a.PauseAlert, &a.GameLossAlert, &a.GameWinAlert, &a.CrashAlert, &a.RewindAlert, &a.NoInternetAlert,
        &a.ControllerAlert, &a.FreeUnlockAlert, &a.TryAgainAlert, &a.RateUsAlert})
    EXPECT_FALSE(shown(*p));
  EXPECT_FALSE(a.RewindObject->activeSelf());
  // Each of the three modes has ten consecutive places, so mode 1 level 1 is index 0 and mode 3
  // level 10 is index 29. Mode 2 level 4 lands on 13.
  const int index = 2 * 10 + 4 - 11;
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(a.ObstaclePoint[i]->activeSelf(), i == index) << i;
    EXPECT_EQ(a.AllCheckPoint[i]->activeSelf(), i == index) << i;
  }
  // The expected count comes from the level file itself, so editing the level does not break this
  // test.
  const LevelLayout layout =
      loadLevelLayout(levelFile(std::filesystem::path(VELMARSH_SOURCE_DIR) / "assets" / "levels", 2, 4));
  ASSERT_EQ(a.CheckPoint.size(), layout.checkpoints.size());
  // The next checkpoint is visible and tagged, the one after it is visible as a preview but
  // untagged, and later ones are hidden.
  EXPECT_TRUE(a.CheckPoint[0]->activeSelf());
  EXPECT_EQ(a.CheckPoint[0]->tag(), "CheckPoint");
  EXPECT_TRUE(a.CheckPoint[1]->activeSelf());
  EXPECT_EQ(a.CheckPoint[1]->tag(), "Untagged");
  EXPECT_FALSE(a.CheckPoint[2]->activeSelf());
  ASSERT_TRUE(a.ParkingPlace);
  EXPECT_FALSE(a.ParkingPlace->activeSelf());
  EXPECT_EQ(a.AI_Rewind.size(), 1u) << "the level's AI car recorder is collected";
}

TEST_F(PlayAreaSetup, AStoredRewindRequestFromAnEarlierLevelIsCleared) {
  engine.prefs().setInt(keys::kRewind, 1);
  play(1, 1, 1);
  EXPECT_EQ(prefInt(keys::kRewind), 0);
}

TEST_F(PlayAreaSetup, AModeOrLevelOutOfRangeIsReportedAndTheRestOfTheSetupRuns) {
  // Saved values may be anything, the extremes included (no overflow while they are checked).
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Mode and level need separate checks, because a wrong pair can still give a valid index: mode 1
  // level 11 would be index 10, the place of mode 2 level 1. Mode 4 level 1 would be index 30,
  // just past the end.
  for (auto [mode, level] : {std::pair{4, 1}, {0, 5}, {1, 11}, {3, 0}, {kMax, 1}, {kMin, 1}, {1, kMax}, {1, kMin}}) {
    play(mode, 1, level);
    EXPECT_TRUE(area().CheckPoint.empty());
    EXPECT_TRUE(shown(area().PlayAreaAlert));
    EXPECT_TRUE(
        log->contains("no level object for mode " + std::to_string(mode) + " and level " + std::to_string(level)));
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(area().ObstaclePoint[i]->activeSelf());
  }
  play(1, kMax, 1);
  EXPECT_FALSE(area().CheckPoint.empty()) << "an odd sub-mode still plays the chosen level";
}

TEST_F(PlayAreaSetup, TheClockRunsWithScaledTimeAndStandsStillWhenPausedOrOver) {
  play(1, 1, 1);
  seconds(1.0);
  EXPECT_NEAR(area().TimerCounter, 1.0f, 0.02f);
  engine.time().setTimeScale(0);
  seconds(1.0);
  EXPECT_NEAR(area().TimerCounter, 1.0f, 0.02f);
  engine.time().setTimeScale(1);
  area().type().field("GameOver")->set(area(), true);  // as a script sets it
  seconds(1.0);
  EXPECT_NEAR(area().TimerCounter, 1.0f, 0.02f);
  // The hundredths depend on how the frames fell, so the comparison stops after the seconds.
  EXPECT_EQ(text(area().TimeText).substr(0, 6), "00:01.");
}

// Sub-modes 1 and 4 give different targets, 63 s and 126 s, so the stars are shown to follow the
// computed limits and not fixed times.
TEST_F(PlayAreaSetup, LiveStarsEmptyAsTheClockPassesTheLimits) {
  for (int subMode : {1, 4}) {
    play(2, subMode, 9);
    PlayArea& a = area();
    auto picture = [&](int star) { return a.PlayAreaStars[star]->texture->name; };
    // The clock is set a little below the limit because the tick that redraws the stars also
    // advances it.
    a.TimerCounter = a.TargetTime - 0.05f;
    engine.tick();
    EXPECT_EQ(picture(2), "StarFull");
    a.TimerCounter = a.TargetTime + 0.01f;
    engine.tick();
    EXPECT_EQ(picture(2), "StarEmpty") << subMode;
    EXPECT_EQ(picture(1), "StarFull");
    a.TimerCounter = static_cast<float>(a.StarP2) + 0.01f;
    engine.tick();
    EXPECT_EQ(picture(1), "StarEmpty") << subMode;
    EXPECT_EQ(picture(0), "StarFull") << "the first star is never emptied";
  }
}

}  // namespace
}  // namespace vm::test
