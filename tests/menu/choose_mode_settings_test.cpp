/*
 * Checks the "more games" slots and the settings of `ChooseMode`, driven through `MenuRun`. The
 * slot tests give the menu a list of games with poster links, open it, wait until the slot
 * routines have ended and then compare pictures, labels and links. A poster's width tells which
 * game it shows, so the checks hold whatever the random draw was. The settings tests tap switches,
 * controllers and buttons, read the stored preferences, links and events, and partly open the menu
 * a second time to see the stored choices applied.
 */
#include <gtest/gtest.h>

#include <set>

#include "menu/BGSound.h"
#include "menu/MenuRun.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Services.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/web/SpreadsheetFeed.h"
#include "support/PacedRun.h"
#include "support/TestPictures.h"

namespace vm {
namespace {

using test::active;
using test::activeMask;
using test::MenuRun;
namespace keys = prefs_keys;

const Color kGreen = Color::rgba8(104, 255, 0, 255);
const Color kWhite = Color::rgba8(255, 255, 255, 255);

/// Posters served on a local server: game i's picture is i + 1 pixels wide; `missing` answers 404.
struct PosterServer {
  // The default of -1 matches no game, as the route accepts digits only, so then every picture is
  // served.
  explicit PosterServer(int missing = -1) {
    server.routes().Get(R"(/poster/(\d+)\.png)", [missing](const httplib::Request& req, httplib::Response& res) {
      const int game = std::stoi(req.matches[1]);
      if (game == missing) {
        res.status = 404;
        return;
      }
      // One more than the index, so that game 0 has a picture too; the tests get the index back as
      // width - 1.
      res.set_content(test::solidPng(game + 1, 1), "image/png");
    });
    server.start();
  }
  std::string poster(std::size_t game) const { return server.base() + "/poster/" + std::to_string(game) + ".png"; }
  test::LocalServer server;
};

/// Which slots show their waiting label (the game's name) instead of a picture, as a string of 1 and 0.
std::string waitingMask(const ChooseMode& menu) {
  // An empty reference counts as 0, so the string keeps one digit per slot and its positions match
  // those of `activeMask`.
  std::string mask;
  for (const Ref<Text>& label : menu.moreGamesWaiting) mask += label && label->object().activeSelf() ? '1' : '0';
  return mask;
}

/// Waits until every slot routine of the menu has ended.
void settleSlots(MenuRun& run, ChooseMode& menu) {
  // The routines wait for real requests, so frames have to run until none named "moreGames" is
  // left. Looking at the slots earlier could catch a picture still on its way.
  ASSERT_TRUE(test::runPacedUntil(
      *run.engine, [&] { return menu.runningRoutines("moreGames") == 0; }, 10));
}

TEST(ChooseModeSlots, FourSlotsShowFourDifferentGamesAndEachTapOpensItsOwnSlotsLink) {
  const std::vector<std::string> games = {"a", "b", "c", "d", "e", "f"};
  // Six games for four slots leave room for different draws; five seeds try several of them.
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    PosterServer posters;
    MenuRun run(seed);
    run.listGames(games, [&](std::size_t i) { return posters.poster(i); });
    ChooseMode& menu = run.open();
    settleSlots(run, menu);
    ASSERT_EQ(menu.moreGamesURL.size(), 4u);
    // A set drops repeated links, so its size is 4 only if no game was drawn twice.
    std::set<std::string> distinct(menu.moreGamesURL.begin(), menu.moreGamesURL.end());
    EXPECT_EQ(distinct.size(), 4u) << "drawn without repetition";
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(active(menu.moreGamesObj[i]));
      // The slot's picture and its link belong to the same game.
      const int game = menu.moreGamesImage[i]->texture->width - 1;
      // A picture 3 pixels wide, for example, is game 2, which is "c", so the slot's link has to
      // end in "c".
      EXPECT_EQ(menu.moreGamesURL[i], "https://store.test/" + games[static_cast<std::size_t>(game)]);
      menu.MoreGamesURLClick(static_cast<int>(i));
      EXPECT_EQ(run.links().back(), menu.moreGamesURL[i]);
    }
    EXPECT_EQ(run.takeEvents().size(), 4u);
  }
}

TEST(ChooseModeSlots, ASlotWhosePictureFailsStaysHiddenAndKeepsItsLink) {
  // Game 0 is "only", so its poster is the one answered with 404.
  PosterServer posters(0);
  MenuRun run;
  run.listGames({"only", "other"}, [&](std::size_t i) { return posters.poster(i); });
  ChooseMode& menu = run.open();
  settleSlots(run, menu);
  ASSERT_EQ(menu.moreGamesURL.size(), 2u);
  // Either game may have been drawn first, so the slot that failed is found by its link. With two
  // games it is slot 0 or 1, and 1 - failed is the other.
  const std::size_t failed = menu.moreGamesURL[0] == "https://store.test/only" ? 0 : 1;
  EXPECT_FALSE(active(menu.moreGamesObj[failed]));
  EXPECT_TRUE(active(menu.moreGamesObj[1 - failed]));
  // Never an empty place: the failed slot's place names its game, whose link it opens.
  EXPECT_EQ(waitingMask(menu), failed == 0 ? "1000" : "0100");
  EXPECT_EQ(menu.moreGamesWaiting[failed]->text, "only");
  ASSERT_TRUE(menu.moreGamesWaiting[failed]->object().getComponent<Button>()->press());
  EXPECT_EQ(run.links().back(), "https://store.test/only");
  // One picture failed, so one warning is due. Searching backwards from position 0 matches
  // "error:" at the start of the text alone.
  int warnings = 0;
  for (const LogLine& line : run.log->lines())
    warnings += line.level == LogLevel::Warning && line.text.rfind("error:", 0) == 0;
  EXPECT_EQ(warnings, 1);
}

// Fewer games than slots: as many slots as games are filled, the rest stay
// hidden and their buttons open nothing; an empty list fills none.
TEST(ChooseModeSlots, FewerGamesThanSlotsFillOnlyAsManySlots) {
  for (const std::vector<std::string>& games : {std::vector<std::string>{"a", "b"}, std::vector<std::string>{}}) {
    const std::size_t count = games.size();
    PosterServer posters;
    MenuRun run;
    run.listGames(games, [&](std::size_t i) { return posters.poster(i); });
    ChooseMode& menu = run.open();
    settleSlots(run, menu);
    EXPECT_EQ(menu.moreGamesURL.size(), count);
    // Two games give "11" and "00", an empty list gives "0000".
    EXPECT_EQ(activeMask(menu.moreGamesObj), std::string(count, '1') + std::string(4 - count, '0'));
    EXPECT_EQ(waitingMask(menu), "0000") << "a slot without a game has nothing to stand in for";
    // Slot 3 stays without a game in both rounds, and -1 lies before the first slot. Both taps
    // have to be ignored rather than read past the list of links.
    menu.MoreGamesURLClick(3);
    menu.MoreGamesURLClick(-1);
    EXPECT_TRUE(run.links().empty());
    EXPECT_TRUE(run.takeEvents().empty());
  }
}

// Offline, the menu opens with the build's list, whose pictures cannot be fetched: each place names its game.
// When the start-up's sync fills the list anew (the network came back), the pictures appear at once.
TEST(ChooseModeSlots, PicturesThatCouldNotBeFetchedAppearAsSoonAsTheListComesInAnew) {
  MenuRun run;
  // The posters point at a closed local port, so their requests fail and the names have to stand
  // in.
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(test::closedPort());
  run.listGames({"a", "b", "c", "d", "e"}, [&](std::size_t i) { return nowhere + "/" + std::to_string(i) + ".png"; });
  // `Parse` below fills this same object again, and the open menu has to pick up its new content
  // without being opened anew.
  std::shared_ptr<GameURL> list = run.front->gameURL;
  ChooseMode& menu = run.open();
  settleSlots(run, menu);
  EXPECT_EQ(activeMask(menu.moreGamesObj), "0000");
  EXPECT_EQ(waitingMask(menu), "1111");
  // The names are one letter long, so a length of 1 shows that a name is there, whichever games
  // were drawn.
  for (const Ref<Text>& label : menu.moreGamesWaiting) EXPECT_EQ(label->text.size(), 1u) << label->text;

  PosterServer posters;
  // The new sheet repeats the five names in the same order, so picture i still belongs to the
  // letter 'a' + i.
  std::string tsv = "Game Name\tGame URL\tPoster URL\n";
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string name(1, static_cast<char>('a' + i));
    tsv += name + "\thttps://store.test/" + name + "\t" + posters.poster(i) + "\n";
  }
  const std::vector<FeedCell> cells = cellsFromTsv(tsv);
  Quillop::Gdd::WorksheetFeed feed;
  feed.entries = {FeedWorksheet{GameURL::sheetName, "cells"}};
  // Hands over the prepared cells without a request. The lambda refers to `cells`, which therefore
  // has to live until `Parse` is done.
  feed.queryCells = [&](const FeedWorksheet&) { return cells; };
  feed.log = &run.engine->log();
  feed.locale = &run.engine->locale();
  list->Parse(feed);
  // Gives the menu a frame to start its slot routines again. Before that their count may still be
  // 0, and `settleSlots` would have nothing to wait for.
  run.engine->tick();
  settleSlots(run, menu);
  EXPECT_EQ(activeMask(menu.moreGamesObj), "1111");
  EXPECT_EQ(waitingMask(menu), "0000");
  for (std::size_t i = 0; i < 4; ++i) {
    const int game = menu.moreGamesImage[i]->texture->width - 1;
    EXPECT_EQ(menu.moreGamesURL[i], "https://store.test/" + std::string(1, static_cast<char>('a' + game)));
  }
}

TEST(ChooseModeSettings, TheFirstStartTurnsMusicAndSoundOnAndLaterStartsApplyTheStoredState) {
  MenuRun run;
  ChooseMode* menu = &run.open();
  EXPECT_EQ(run.pref(keys::kSoundImage), 1);
  EXPECT_EQ(run.pref(keys::kSoundImage1), 1);
  EXPECT_EQ(run.pref(keys::kFirstTimeSound), keys::kDoneMarker);
  const BGSound& sound = *BGSound::Instance(*run.engine);
  EXPECT_TRUE(sound.BG_Sound->isPlaying());
  EXPECT_EQ(activeMask(menu->MusicOn_Off), "10");
  EXPECT_EQ(activeMask(menu->SoundOn_Off), "10");

  // The first start stored 1, so this tap stores 0 and stops the music at once, with no tick in
  // between.
  menu->Music();
  EXPECT_EQ(run.pref(keys::kSoundImage), 0);
  EXPECT_FALSE(sound.BG_Sound->isPlaying());
  menu->ChangeSound();
  menu->ChangeSound();
  EXPECT_EQ(run.pref(keys::kSoundImage1), 1) << "two taps store 0, then 1";
  // A third tap leaves 0 stored, so that the menu opened again below has an "off" to show for the
  // sound as well.
  menu->ChangeSound();
  EXPECT_EQ(run.takeEvents().size(), 0u) << "the switches send nothing";

  // The pointer is taken again because `open` returns the newly opened menu. The preferences stay,
  // and with the done marker set the start must not write 1 over the two stored zeros.
  menu = &run.open();
  EXPECT_FALSE(BGSound::Instance(*run.engine)->BG_Sound->isPlaying());
  EXPECT_EQ(activeMask(menu->MusicOn_Off), "01");
  EXPECT_EQ(activeMask(menu->SoundOn_Off), "01");
  EXPECT_EQ(run.pref(keys::kFirstTimeSound), keys::kDoneMarker);
}

// Without "ForSound" the music switch changes nothing, not even its images,
// while the sound switch works on the stored key alone.
TEST(ChooseModeSettings, WithoutForSoundTheFirstStartLeavesMusicOffAndSoundOn) {
  MenuRun run;
  // The menu is built by hand instead of through `open`, so no scene brings a "ForSound" along.
  SceneObject& holder = run.engine->createObject("Menu");
  ChooseMode& menu = holder.addComponent<ChooseMode>();
  for (auto* pair : {&menu.MusicOn_Off, &menu.SoundOn_Off})
    for (const char* name : {"On", "Off"}) {
      SceneObject& image = run.engine->createObject(name);
      // The images start hidden, so "00" later proves that the switch left them alone, while "10"
      // proves that it showed the first.
      image.setActive(false);
      pair->push_back(&image);
    }
  run.engine->tick();
  EXPECT_EQ(run.pref(keys::kSoundImage), 0);
  EXPECT_EQ(activeMask(menu.MusicOn_Off), "00");
  EXPECT_EQ(run.pref(keys::kSoundImage1), 1);
  EXPECT_EQ(activeMask(menu.SoundOn_Off), "10");
  EXPECT_EQ(run.pref(keys::kFirstTimeSound), keys::kDoneMarker);
  menu.Music();
  menu.Music1();
  EXPECT_EQ(run.pref(keys::kSoundImage), 0);
  EXPECT_EQ(activeMask(menu.MusicOn_Off), "00");
}

TEST(ChooseModeSettings, TheChosenControllerIsTintedGreenStoredAndSent) {
  MenuRun run;
  ChooseMode* menu = &run.open();
  EXPECT_EQ(menu->ControllerImg[0]->color, kGreen);
  menu->ChangeController(1);
  // 7 is stored as it comes but sends nothing: the three calls here give two "Steer" events.
  menu->ChangeController(7);
  EXPECT_EQ(run.pref(keys::kController), 7);
  menu->ChangeController(1);
  EXPECT_EQ(run.takeEvents(),
            (std::vector<std::string>{"driving_mode/controller=Steer", "driving_mode/controller=Steer"}));
  // The tint has to come from the stored 1 now, since this menu has seen no tap; image 0, green at
  // the first start, is white.
  menu = &run.open();
  EXPECT_EQ(menu->ControllerImg[0]->color, kWhite);
  EXPECT_EQ(menu->ControllerImg[1]->color, kGreen);
  EXPECT_EQ(menu->ControllerImg[2]->color, kWhite);
}

TEST(ChooseModeSettings, PanelsPosterAndStoreButtonsPlayTheirClipsOpenTheirLinksAndSendTheirEvents) {
  MenuRun run;
  run.engine->services().online.storeBaseUrl = "https://store.test";
  ChooseMode& menu = run.open();
  Animation& settings = *menu.SettingAlert->object().getComponent<Animation>();
  menu.SettingClick();
  EXPECT_EQ(settings.clipName(), "Setting");
  EXPECT_TRUE(menu.SettingAlert->shown());
  menu.SettingcloseClick();
  EXPECT_EQ(settings.clipName(), "SettingClose");
  // No tick runs after the tap, so the panel counts as closed at once and not when the
  // "SettingClose" clip has ended.
  EXPECT_FALSE(menu.SettingAlert->shown());
  menu.ClosePoster();
  EXPECT_EQ(menu.bg->clipName(), "Close");
  menu.MoreGame();
  menu.RateUs();
  EXPECT_EQ(run.links(), (std::vector<std::string>{"https://store.test/store/apps/developer?id=Korvadel",
                                                   "https://store.test/store/apps/details?id=com.korvadel.velmarsh"}));
  // Five taps give four events, in the order of the taps: closing the settings sends none.
  EXPECT_EQ(run.takeEvents(),
            (std::vector<std::string>{"screen_button_tap/splash=Setting", "marketing_game_tap/marketing_game=Close",
                                      "screen_button_tap/splash=MoreGame", "screen_button_tap/splash=RateUs"}));
}

}  // namespace
}  // namespace vm
