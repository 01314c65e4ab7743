#include "PlayAreaFixture.h"

#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "play/LevelClock.h"
#include "rewind/TimeKeeper_AI.h"
#include "scenes/LevelLayout.h"
#include "support/ScriptFields.h"

namespace vm::test {
namespace {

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
    EXPECT_EQ(area().rewindsLeft(), c.rewinds) << c.subMode;
    EXPECT_EQ(area().targetTime(), c.target) << c.subMode;
    EXPECT_EQ(area().twoStarLimit(), c.starP2) << c.subMode;
    EXPECT_EQ(area().rewindCostsVideo(), c.paid) << c.subMode;
    EXPECT_EQ(PlayArea::shared(engine).subMode, c.subMode);
  }
}

TEST_F(PlayAreaSetup, MissionNumberCountsLevelsAcrossSubModesNotModes) {
  for (auto [mode, subMode, level, shown] : {std::tuple{1, 1, 1, "01"}, {3, 3, 7, "27"}, {2, 5, 10, "50"}}) {
    play(mode, subMode, level);
    ASSERT_EQ(area().panels().MissionNo.size(), 3u);
    for (const auto& label : area().panels().MissionNo) EXPECT_EQ(text(label), shown);
  }
}

TEST_F(PlayAreaSetup, OnlyTheDrivingDisplayIsShownAndTheLevelsObjectsAreActive) {
  play(2, 1, 4);
  PlayArea& a = area();
  EXPECT_TRUE(shown(a.panels().PlayAreaAlert));
  for (const Ref<Panel>* p :
       {&a.panels().PauseAlert, &a.panels().GameLossAlert, &a.panels().GameWinAlert, &a.panels().CrashAlert,
        &a.panels().RewindAlert, &a.panels().NoInternetAlert, &a.panels().ControllerAlert, &a.panels().FreeUnlockAlert,
        &a.panels().TryAgainAlert, &a.panels().RateUsAlert})
    EXPECT_FALSE(shown(*p));
  EXPECT_FALSE(a.controlsShown());
  const int index = 2 * 10 + 4 - 11;
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(a.obstacleSets()[i]->activeSelf(), i == index) << i;
    EXPECT_EQ(a.checkpointRoots()[i]->activeSelf(), i == index) << i;
  }
  const LevelLayout layout =
      loadLevelLayout(levelFile(std::filesystem::path(VELMARSH_SOURCE_DIR) / "assets" / "levels", 2, 4));
  ASSERT_EQ(a.checkpoints().size(), layout.checkpoints.size());
  EXPECT_TRUE(a.checkpoints()[0]->activeSelf());
  EXPECT_EQ(a.checkpoints()[0]->tag(), "CheckPoint");
  EXPECT_TRUE(a.checkpoints()[1]->activeSelf());
  EXPECT_EQ(a.checkpoints()[1]->tag(), "Untagged");
  EXPECT_FALSE(a.checkpoints()[2]->activeSelf());
  ASSERT_TRUE(a.parkingPlace());
  EXPECT_FALSE(a.parkingPlace()->activeSelf());
  EXPECT_EQ(a.rewoundTraffic().size(), 1u) << "the level's AI car recorder is collected";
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
  for (auto [mode, level] : {std::pair{4, 1}, {0, 5}, {1, 11}, {3, 0}, {kMax, 1}, {kMin, 1}, {1, kMax}, {1, kMin}}) {
    play(mode, 1, level);
    EXPECT_TRUE(area().checkpoints().empty());
    EXPECT_TRUE(shown(area().panels().PlayAreaAlert));
    EXPECT_TRUE(
        log->contains("no level object for mode " + std::to_string(mode) + " and level " + std::to_string(level)));
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(area().obstacleSets()[i]->activeSelf());
  }
  play(1, kMax, 1);
  EXPECT_FALSE(area().checkpoints().empty()) << "an odd sub-mode still plays the chosen level";
}

TEST_F(PlayAreaSetup, TheClockRunsWithScaledTimeAndStandsStillWhenPausedOrOver) {
  play(1, 1, 1);
  seconds(1.0);
  EXPECT_NEAR(area().elapsed(), 1.0f, 0.02f);
  engine.time().setTimeScale(0);
  seconds(1.0);
  EXPECT_NEAR(area().elapsed(), 1.0f, 0.02f);
  engine.time().setTimeScale(1);
  area().type().field("GameOver")->set(area(), true);  // as a script sets it
  seconds(1.0);
  EXPECT_NEAR(area().elapsed(), 1.0f, 0.02f);
  EXPECT_EQ(text(area().panels().TimeText).substr(0, 6), "00:01.");
}

TEST_F(PlayAreaSetup, LiveStarsEmptyAsTheClockPassesTheLimits) {
  for (int subMode : {1, 4}) {
    play(2, subMode, 9);
    PlayArea& a = area();
    auto picture = [&](int star) { return a.panels().PlayAreaStars[star]->texture->name; };
    setScriptField(a, "TimerCounter", a.targetTime() - 0.05f);
    engine.tick();
    EXPECT_EQ(picture(2), "StarFull");
    setScriptField(a, "TimerCounter", a.targetTime() + 0.01f);
    engine.tick();
    EXPECT_EQ(picture(2), "StarEmpty") << subMode;
    EXPECT_EQ(picture(1), "StarFull");
    setScriptField(a, "TimerCounter", static_cast<float>(a.twoStarLimit()) + 0.01f);
    engine.tick();
    EXPECT_EQ(picture(1), "StarEmpty") << subMode;
    EXPECT_EQ(picture(0), "StarFull") << "the first star is never emptied";
  }
}

}  // namespace
}  // namespace vm::test
