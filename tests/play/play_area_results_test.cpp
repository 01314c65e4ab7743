/*
 * Ends levels by calling the win, loss and button handlers directly, then reads the panels, the
 * stored records and the delivered events. A typical test seeds the preferences, starts a level,
 * sets the clock by hand and calls the handler, so no real driving is needed. The order matters
 * because a win changes the stored level, which the retry, next and loss handlers work with
 * afterwards.
 */
#include "PlayAreaFixture.h"

#include "analytics/AnalyticsManager.h"
#include "platform/program/Program.h"
#include "platform/services/JsonLinesAnalyticsService.h"
#include "platform/services/RewardedVideoSimulator.h"
#include "platform/ui/Caption.h"
#include "platform/ui/RawImage.h"

namespace vm::test {
namespace {

using PlayAreaResults = PlayAreaFixture;

// The score must be a multiple of stars times whole seconds, and the remaining factor must lie in
// the range for that star count. For 20.7 s the whole seconds are 20 and the stars 3, so the score
// is a multiple of 60 between 45 * 60 = 2700 and 49 * 60 = 2940.
TEST_F(PlayAreaResults, StarsScoreAndPictureFollowTheFinishingTime) {
  // Mode 1 level 1: target 25 s, two-star limit 37 s.
  struct Case {
    float time;
    int stars;
    int minFactor, maxFactor;
    const char* picture;
  };
  // Both limits are inclusive: exactly 25 s still earns three stars and exactly 37 s two, while
  // 37.01 s drops to one.
  for (const Case& c : std::vector<Case>{{25.0f, 3, 45, 49, "WinStars3"},
                                         {20.7f, 3, 45, 49, "WinStars3"},
                                         {37.0f, 2, 25, 34, "WinStars2"},
                                         {37.01f, 1, 15, 24, "WinStars1"}}) {
    Engine& e = engine;
    // Records only ever improve, so without this reset the better result of an earlier case would
    // hide the one under test.
    e.prefs().setInt(keys::starKey(1, 1, 1), 0);
    e.prefs().setInt(keys::bestScoreKey(1, 1, 1), 0);
    play(1, 1, 1);
    area().TimerCounter = c.time;
    area().GameWinMethod();
    const int whole = static_cast<int>(c.time);
    const int score = prefInt(keys::bestScoreKey(1, 1, 1));
    EXPECT_EQ(prefInt(keys::starKey(1, 1, 1)), c.stars) << c.time;
    EXPECT_EQ(score % (c.stars * whole), 0) << c.time;
    EXPECT_GE(score / (c.stars * whole), c.minFactor) << c.time;
    EXPECT_LE(score / (c.stars * whole), c.maxFactor) << c.time;
    EXPECT_EQ(text(area().GameWinScoreTxt), std::to_string(score));
    EXPECT_EQ(area().GameWinStars->texture->name, c.picture);
    EXPECT_TRUE(area().gameOver());
    EXPECT_TRUE(shown(area().GameWinAlert));
    EXPECT_FALSE(shown(area().PlayAreaAlert));
    EXPECT_EQ(text(area().GameWinTargetTimeTxt), "00:25.00");
  }
}

// Every time on the result panels reads like the clock, whatever the locale's
// decimal point, and the "time" parameter of the result events carries the
// target label's text.
TEST(PlayAreaResultTimes, ShowTargetAndBestTimesInTheClockFormatAndSendThemInTheResultEvents) {
  struct Case {
    char decimalPoint;
    float target;
    float finish;
    const char* targetText;
    const char* bestText;
  };
  // The first two cases differ only in the locale's decimal point and must give identical texts.
  // In the third, 18.833218 s is cut to 18.83.
  for (const Case& c :
       {Case{'.', 63.5f, 40.25f, "01:03.50", "00:40.25"}, Case{',', 63.5f, 40.25f, "01:03.50", "00:40.25"},
        Case{'.', 25.0f, 18.833218f, "00:25.00", "00:18.83"}}) {
    // The locale has to be in the configuration before the program is built, so this test makes
    // its own program. It therefore also registers the scenes and marks the analytics as ready
    // itself.
    EngineConfig config;
    config.locale = Locale(c.decimalPoint, "M/d/yyyy");
    Program engine(std::move(config));
    registerGameScenes(engine);
    AnalyticsManager::readySignal(engine).markReady();
    for (auto [key, value] : {std::pair{keys::kMode, 1}, {keys::kSubMode, 1}, {keys::kLevel, 2}})
      engine.prefs().setInt(key, value);
    engine.prefs().setFloat(keys::kTargetTime, c.target);
    engine.loadScene("PlayArea");
    engine.tick();
    PlayArea& area = *PlayArea::shared(engine).instance;
    area.TimerCounter = c.finish;
    // No frame runs between setting the clock and the win, so the running label is written by hand
    // to agree with it.
    area.TimeText->text = PlayArea::clockText(c.finish);
    area.GameWinMethod();
    EXPECT_EQ(area.GameWinTargetTimeTxt->text, c.targetText);
    EXPECT_EQ(area.GameWinBestTimeTxt->text, c.bestText);
    EXPECT_EQ(area.GameWinCurrentTimeTxt->text, PlayArea::clockText(c.finish));
    engine.prefs().setInt(keys::kLevel, 2);  // the win moved on to the next level
    // The best time shown here is the one the win above has just stored for level 2.
    area.GameLossMethod();
    EXPECT_EQ(area.GameLossTargetTimeTxt->text, c.targetText);
    EXPECT_EQ(area.GameLossBestTimeTxt->text, c.bestText);
    // A best time exists, so the row carries its normal caption and not the "no_best" one used for
    // a level that was never won.
    EXPECT_EQ(area.GameLossBestTimeTxt->object().getComponent<Caption>()->key, "play.result.best");

    auto& service = dynamic_cast<JsonLinesAnalyticsService&>(*engine.services().analytics);
    std::vector<std::string> times;
    // Other events may be delivered too; keeping just the two result events leaves one "time"
    // value from the win followed by one from the loss.
    for (const AnalyticsRecord& r : service.takeDelivered())
      if (r.name == "level_win" || r.name == "level_failed")
        for (const auto& [name, value] : r.params)
          if (name == "time") times.push_back(r.name + "=" + value);
    EXPECT_EQ(times, (std::vector<std::string>{std::string("level_win=") + c.targetText,
                                               std::string("level_failed=") + c.targetText}));
  }
}

TEST_F(PlayAreaResults, RecordsOnlyImprove) {
  engine.prefs().setInt(keys::starKey(1, 1, 3), 3);
  engine.prefs().setInt(keys::bestScoreKey(1, 1, 3), 999999);
  engine.prefs().setFloat(keys::bestTimeKey(1, 1, 3), 12.5f);
  play(1, 1, 3);
  area().TimerCounter = 80;
  area().GameWinMethod();
  EXPECT_EQ(prefInt(keys::starKey(1, 1, 3)), 3);
  EXPECT_EQ(prefInt(keys::bestScoreKey(1, 1, 3)), 999999);
  EXPECT_EQ(engine.prefs().getFloat(keys::bestTimeKey(1, 1, 3)), 12.5f);
  EXPECT_EQ(text(area().GameWinBestTimeTxt), "00:12.50");

  play(1, 1, 3);
  area().TimerCounter = 10.25f;
  area().GameWinMethod();
  EXPECT_EQ(engine.prefs().getFloat(keys::bestTimeKey(1, 1, 3)), 10.25f);
}

// Winning level 3 moves the stored level and the unlocked level to 4. Level 10 is the last, so
// both stay at 10 and the win opens level 1 of the next sub-mode instead, though only from
// sub-modes 1 to 3: winning in 4 or 5 leaves the next one locked.
TEST_F(PlayAreaResults, AWinAdvancesTheLevelAndUnlocksTheNextLevelAndSubMode) {
  struct Case {
    int subMode, level;
    int storedLevelAfter, unlockedAfter;
    int nextSubModeUnlocked;  // -1: not checked
  };
  for (const Case& c : std::vector<Case>{{1, 3, 4, 4, -1},
                                         {1, 10, 10, 10, 1},
                                         {2, 10, 10, 10, 1},
                                         {3, 10, 10, 10, 1},
                                         {4, 10, 10, 10, 0},
                                         {5, 10, 10, 10, 0}}) {
    Program fresh;
    registerGameScenes(fresh);
    PrefsStore& prefs = fresh.prefs();
    prefs.setInt(keys::unlockLevelKey(2, c.subMode), c.level);
    prefs.setInt(keys::kMode, 2);
    prefs.setInt(keys::kSubMode, c.subMode);
    prefs.setInt(keys::kLevel, c.level);
    prefs.setFloat(keys::kTargetTime, 60);
    fresh.loadScene("PlayArea");
    fresh.tick();
    PlayArea& a = *PlayArea::shared(fresh).instance;
    a.TimerCounter = 30;
    a.GameWinMethod();
    EXPECT_EQ(prefs.getInt(keys::kLevel), c.storedLevelAfter);
    EXPECT_EQ(prefs.getInt(keys::unlockLevelKey(2, c.subMode)), c.unlockedAfter);
    // For the next sub-mode the flag and its unlocked level change together: both are 1 after an
    // unlock and 0 without one.
    if (c.nextSubModeUnlocked >= 0) {
      EXPECT_EQ(prefs.getInt(keys::subModeUnlockedKey(2, c.subMode + 1)), c.nextSubModeUnlocked) << c.subMode;
      EXPECT_EQ(prefs.getInt(keys::unlockLevelKey(2, c.subMode + 1)), c.nextSubModeUnlocked) << c.subMode;
    }
    // After level 10 there is no next level, so the button that leads to it is hidden.
    EXPECT_EQ(a.nextBT->activeSelf(), c.level != 10);
  }
}

// Sub-mode 3 already has six levels open. Winning level 10 of sub-mode 2 must not set that back to
// 1, and the unlock flag is left untouched as well, because the unlock step is skipped as a whole.
TEST_F(PlayAreaResults, WinningLevelTenKeepsANextSubModeThatAlreadyHasLevels) {
  engine.prefs().setInt(keys::unlockLevelKey(1, 3), 6);
  play(1, 2, 10);
  area().GameWinMethod();
  EXPECT_EQ(prefInt(keys::unlockLevelKey(1, 3)), 6);
  EXPECT_EQ(prefInt(keys::subModeUnlockedKey(1, 3)), 0);
}

// Levels 2 and 10 are even and bring up the request, level 3 is odd and does not, and level 4
// stays quiet because the player has already rated. Choosing "later" closes the panel without
// storing anything, so the request can return; rating stores 1, which stops it.
TEST_F(PlayAreaResults, TheRateRequestFollowsEvenLevelsUntilRated) {
  for (auto [level, rated, asked] :
       {std::tuple{2, false, true}, {3, false, false}, {10, false, true}, {4, true, false}}) {
    engine.prefs().setInt(keys::kRateClick, rated ? 1 : 0);
    play(1, 1, level);
    area().GameWinMethod();
    EXPECT_EQ(shown(area().RateUsAlert), asked) << level;
  }
  engine.prefs().setInt(keys::kRateClick, 0);
  play(1, 1, 2);
  area().GameWinMethod();
  area().RateLaterClick();
  EXPECT_FALSE(shown(area().RateUsAlert));
  EXPECT_EQ(prefInt(keys::kRateClick), 0);
  area().RateUs();
  EXPECT_EQ(prefInt(keys::kRateClick), 1);
}

TEST_F(PlayAreaResults, ALossFillsTheLossPanel) {
  // A stored best time of 0 stands for "never won", which selects the other caption below.
  engine.prefs().setFloat(keys::bestTimeKey(1, 1, 10), 0);
  play(1, 1, 10);
  area().GameLossMethod();
  EXPECT_TRUE(area().gameOver());
  EXPECT_TRUE(shown(area().GameLossAlert));
  EXPECT_FALSE(shown(area().PlayAreaAlert));
  EXPECT_EQ(text(area().GameLossBestTimeTxt), "00:00.00") << "a level never won";
  const Caption& bestRow = *area().GameLossBestTimeTxt->object().getComponent<Caption>();
  EXPECT_EQ(bestRow.key, "play.result.no_best") << "the player reads that there is no best time, not a zero";
  EXPECT_EQ(bestRow.style, Caption::Style::Line);
  EXPECT_EQ(text(area().GameLossTargetTimeTxt), "00:55.00");
  EXPECT_FALSE(area().nextBT1->activeSelf()) << "no next after level 10";
  EXPECT_EQ(prefInt(keys::kLevel), 10) << "a loss leaves the level";
}

// A win has already moved the stored level on, so retrying must take one off again: 4 becomes 5 on
// the win and 4 on the retry. Level 10 is the exception, since a win there does not move the level
// and subtracting would replay level 9.
TEST_F(PlayAreaResults, RetryStepsBackAfterAWinAndNextPlaysAnUnlockedLevel) {
  play(1, 1, 4);
  area().GameWinMethod();
  EXPECT_EQ(prefInt(keys::kLevel), 5);
  area().RetryClick();
  EXPECT_EQ(prefInt(keys::kLevel), 4);
  engine.tick();
  // The handler only asks for the scene change; the loading scene is in place after the next tick.
  EXPECT_EQ(engine.loadedSceneNames().front(), "Loading");

  play(1, 1, 10);
  area().RetryClick();
  EXPECT_EQ(prefInt(keys::kLevel), 10) << "a stored 10 stays";

  // With levels open up to 5, "next" from level 4 goes straight on, without the unlock offer.
  engine.prefs().setInt(keys::unlockLevelKey(1, 1), 5);
  play(1, 1, 4);
  area().NextFailedClick();
  EXPECT_EQ(prefInt(keys::kLevel), 5);
  EXPECT_FALSE(shown(area().FreeUnlockAlert));
  engine.tick();
  EXPECT_EQ(engine.loadedSceneNames().front(), "Loading");
}

TEST_F(PlayAreaResults, NextOnALockedLevelOffersAFreeUnlock) {
  // Level 3 is the last open one, so "next" would be level 4, and the offer names that number. The
  // stored level stays 3 while the offer is open and after it is closed.
  engine.prefs().setInt(keys::unlockLevelKey(1, 1), 3);
  play(1, 1, 3);
  area().GameLossMethod();
  area().NextFailedClick();
  EXPECT_TRUE(shown(area().FreeUnlockAlert));
  EXPECT_EQ(text(area().FreeUnlockLevelTxt), "UNLOCK MISSION 4 FOR");
  EXPECT_EQ(prefInt(keys::kLevel), 3);
  area().CloseFreeUnlock();
  EXPECT_FALSE(shown(area().FreeUnlockAlert));

  // Without network the offer shows the notice and stores nothing; with it the video is asked for.
  engine.services().network.set(NetworkReachability::NotReachable);
  area().UnlockFree();
  EXPECT_TRUE(shown(area().NoInternetAlert));
  EXPECT_EQ(prefInt(keys::freeUnlockKey(1, 1)), 0);
  engine.services().network.set(NetworkReachability::ViaLocalArea);
  area().UnlockFree();
  EXPECT_EQ(prefInt(keys::freeUnlockKey(1, 1)), 4) << "the play scene started alone has its rewarded-video hub";
  EXPECT_TRUE(dynamic_cast<RewardedVideoSimulator&>(*engine.services().ads).view().showing);

  // Without the hub the offer stops before it stores anything.
  engine.prefs().setInt(keys::freeUnlockKey(1, 1), 0);
  engine.destroy(*engine.find("GogleAds"));
  engine.tick();
  area().UnlockFree();
  EXPECT_EQ(prefInt(keys::freeUnlockKey(1, 1)), 0);
}

}  // namespace
}  // namespace vm::test
