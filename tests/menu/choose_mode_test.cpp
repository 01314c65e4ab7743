/*
 * Checks how `ChooseMode` leads from modes through sub-modes to levels, what is locked on the way
 * and how stars are totalled. The tests write progress into the preferences, tap their way through
 * the panels and compare lock masks, labels and the events sent. In a mask 1 stands for a lock
 * that is shown, so "01111" means that the first of five sub-modes is open. Two further tests
 * cover the panel the menu opens with and the exit dialog.
 */
#include <gtest/gtest.h>

#include "menu/MenuRun.h"
#include "platform/ui/Caption.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace vm {
namespace {

using test::activeMask;
using test::MenuRun;
using test::shown;
namespace keys = prefs_keys;

std::vector<std::string> starTexts(const ChooseMode& menu) {
  std::vector<std::string> texts;
  for (const auto& label : menu.ModesStar) texts.push_back(label->text);
  return texts;
}

TEST(ChooseMode, TheFirstStartOpensSubModeOneAndLevelOneOfEveryMode) {
  // The preferences are empty here, so the open sub-mode and level come from the menu's own first
  // start.
  MenuRun run;
  ChooseMode& menu = run.open();
  // One open sub-mode has ten levels with three stars each, hence 30 per mode.
  EXPECT_EQ(starTexts(menu), (std::vector<std::string>{"0/30", "0/30", "0/30"}));
  EXPECT_TRUE(shown(menu.ModeAlert));
  for (int mode = 1; mode <= 3; ++mode) {
    menu.ModeSelect(mode);
    EXPECT_EQ(activeMask(menu.SubModeLocks), "01111") << mode;
    menu.SubModeClick(1);
    EXPECT_EQ(activeMask(menu.LevelLocks), "0111111111") << mode;
    EXPECT_TRUE(shown(menu.LevelAlert));
    // Both panels are left in turn, so that the next round starts from the modes again.
    menu.BackLevel();
    menu.BackSubMode();
  }
  EXPECT_EQ(run.takeEvents(),
            (std::vector<std::string>{
                "game_mode/mode=1", "game_mode/mode=1SubMode1", "game_mode_level/level=Back", "game_mode/mode=Back",
                "game_mode/mode=2", "game_mode/mode=2SubMode1", "game_mode_level/level=Back", "game_mode/mode=Back",
                "game_mode/mode=3", "game_mode/mode=3SubMode1", "game_mode_level/level=Back", "game_mode/mode=Back"}));
}

TEST(ChooseMode, StarTotalsCountReachedSubModesOneToFourOnly) {
  MenuRun run;
  run.setPref(keys::unlockLevelKey(1, 1), 3);
  run.setPref(keys::unlockLevelKey(1, 2), 1);
  run.setPref(keys::starKey(1, 1, 1), 3);
  run.setPref(keys::starKey(1, 1, 2), 2);
  run.setPref(keys::starKey(1, 2, 10), 3);
  run.setPref(keys::starKey(1, 2, 4), 1);
  // Not counted: a sub-mode without an unlock level, and sub-mode 5.
  run.setPref(keys::starKey(1, 3, 1), 3);
  run.setPref(keys::unlockLevelKey(1, 5), 10);
  run.setPref(keys::starKey(1, 5, 1), 3);
  run.setPref(keys::unlockLevelKey(2, 4), 1);
  run.setPref(keys::starKey(2, 4, 7), 2);
  ChooseMode& menu = run.open();
  // Mode 1 has 3 + 2 stars in sub-mode 1 and 3 + 1 in sub-mode 2, so 9 of 2 * 30. Levels 10 and 4
  // count although the unlock level there is 1. Mode 2 has 2 stars in sub-mode 4, and its sub-mode
  // 1 is open from the start, which makes 60 again.
  EXPECT_EQ(starTexts(menu), (std::vector<std::string>{"9/60", "2/60", "0/30"}));
}

TEST(ChooseMode, LockedSubModesAndLevelsIgnoreTheirTaps) {
  MenuRun run;
  ChooseMode& menu = run.open();
  // Written after the menu has opened, so the locks, scores and stars below show that the taps
  // read the preferences afresh.
  run.setPref(keys::subModeUnlockedKey(1, 2), 1);
  run.setPref(keys::subModeUnlockedKey(1, 3), 2);  // anything but 1 is locked
  run.setPref(keys::unlockLevelKey(1, 2), 3);
  run.setPref(keys::bestScoreKey(1, 2, 2), 1234);
  run.setPref(keys::starKey(1, 2, 2), 2);
  run.setPref(keys::starKey(1, 2, 3), 7);  // no picture for that count: the level keeps the one it has
  menu.ModeSelect(1);
  EXPECT_EQ(activeMask(menu.SubModeLocks), "00111");
  // Drops the event of `ModeSelect`, so that the next check sees what the locked tap sends.
  run.takeEvents();

  menu.SubModeClick(3);
  EXPECT_TRUE(shown(menu.SubModeAlert));
  EXPECT_FALSE(shown(menu.LevelAlert));
  // Nothing is stored for a locked sub-mode; the key still reads 0 as if never written.
  EXPECT_EQ(run.pref(keys::kSubMode), 0);
  EXPECT_TRUE(run.takeEvents().empty());

  menu.SubModeClick(2);
  EXPECT_TRUE(shown(menu.LevelAlert));
  EXPECT_EQ(run.pref(keys::kSubMode), 2);
  // An unlock level of 3 opens levels 1 to 3 and leaves the other seven locked.
  EXPECT_EQ(activeMask(menu.LevelLocks), "0001111111");
  EXPECT_EQ(menu.LevelScores[1]->text, "1234");
  // A level never won tells so instead of a best score of 0.
  EXPECT_EQ(menu.LevelScores[1]->object().getComponent<Caption>()->key, "menu.level_best");
  EXPECT_EQ(menu.LevelScores[0]->text, "0");
  EXPECT_EQ(menu.LevelScores[0]->object().getComponent<Caption>()->key, "menu.level_not_won");
  EXPECT_EQ(menu.LevelStars[1]->texture->name, "Stars2");
  EXPECT_EQ(menu.LevelStars[0]->texture->name, "Stars0");
  EXPECT_EQ(menu.LevelStars[2]->texture->name, "Stars0");

  // Level 4 is one above the unlock level. The tick would carry out a scene change if the tap had
  // asked for one.
  menu.SelectLevel(4);
  run.engine->tick();
  EXPECT_FALSE(run.loaded("Loading"));
  EXPECT_EQ(run.takeEvents(), (std::vector<std::string>{"game_mode/mode=1SubMode2"}));
  menu.SelectLevel(3);
  EXPECT_EQ(run.pref(keys::kLevel), 3);
  // The name joins mode 1, sub-mode 2 and level 3 without a separator, so "23" is not a level
  // number.
  EXPECT_EQ(run.takeEvents(), (std::vector<std::string>{"game_mode_level/level=1SubMode23"}));
  // The loading scene is there after the next frame, not straight after the tap.
  run.engine->tick();
  EXPECT_TRUE(run.loaded("Loading"));
}

TEST(ChooseMode, ModeSelectNoOpensItsPanelAndAnyOtherValueKeepsTheScenesOwn) {
  // 2 and 3 have panels of their own. 0 and 4, on either side of the known values, leave the mode
  // panel that the scene shows by itself, which is also the one 1 opens.
  const struct {
    int no;
    bool mode, subMode, level;
  } cases[] = {{0, true, false, false},
               {1, true, false, false},
               {2, false, true, false},
               {3, false, false, true},
               {4, true, false, false}};
  for (const auto& c : cases) {
    MenuRun run;
    ChooseMode& menu = run.open(c.no);
    EXPECT_EQ(shown(menu.ModeAlert), c.mode) << c.no;
    EXPECT_EQ(shown(menu.SubModeAlert), c.subMode) << c.no;
    EXPECT_EQ(shown(menu.LevelAlert), c.level) << c.no;
    EXPECT_FALSE(shown(menu.NoInternetAlert)) << c.no;
    EXPECT_FALSE(shown(menu.ExitAlert)) << c.no;
    EXPECT_EQ(ChooseMode::state(*run.engine).ModeSelectNo, c.no) << "the menu never changes it";
  }
}

TEST(ChooseMode, TheBackKeyOnlyOpensTheExitDialog) {
  MenuRun run;
  // Starts on the level panel, so that the checks can tell the dialog opening over it from the
  // dialog replacing it.
  ChooseMode& menu = run.open(3);
  run.engine->input().pressBack();
  run.engine->tick();
  EXPECT_TRUE(shown(menu.ExitAlert));
  EXPECT_TRUE(shown(menu.LevelAlert));
  run.engine->input().pressBack();
  run.engine->tick();
  EXPECT_TRUE(shown(menu.ExitAlert)) << "the back key does not close the dialog";
  menu.ExitNoClick();
  EXPECT_FALSE(shown(menu.ExitAlert));
  EXPECT_TRUE(shown(menu.LevelAlert));
  EXPECT_FALSE(run.engine->quitRequested());
  menu.ExitYesClick();
  EXPECT_TRUE(run.engine->quitRequested());
  // Two presses of the back key came before these taps and sent no event.
  EXPECT_EQ(run.takeEvents(),
            (std::vector<std::string>{"screen_button_tap/splash=ExitNo", "screen_button_tap/splash=ExitYes"}));
}

TEST(ChooseMode, TheMenuRunsAgainAfterAPausedLevel) {
  MenuRun run;
  // A time scale of 0 is what a paused level leaves behind; opening the menu has to set it back to
  // 1.
  run.engine->time().setTimeScale(0);
  run.open(1);
  EXPECT_EQ(run.engine->time().timeScale(), 1);
}

}  // namespace
}  // namespace vm
