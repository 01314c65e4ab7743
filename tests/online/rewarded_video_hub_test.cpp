/*
 * Drives the rewarded-video hub inside a full program with a simulated ad service and checks what
 * it does with stored requests. Requests for a rewind or a level unlock lie in the preferences;
 * Show_R starts a video or, without one, cancels a request, and only a reward carries one out.
 * Further tests cover the first unlocks of an installation, the store links, and the marketing
 * sheet that a local server hands out for the menu's poster. Components start on a tick, so tests
 * tick after creating objects or loading a scene and before checking results.
 */
#include <gtest/gtest.h>

#include <memory>

#include "menu/ChooseMode.h"
#include "online/GoogleMobileAdsDemoScript.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/program/Program.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/RewardedVideoSimulator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "play/PlayArea.h"
#include "rewind/TimeKeeper.h"
#include "scenes/SceneCatalog.h"
#include "state/PrefsKeys.h"
#include "support/LocalServer.h"
#include "support/PacedRun.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

namespace vm {
namespace {

namespace keys = prefs_keys;
using Hub = GoogleMobileAdsDemoScript;

constexpr char kStore[] = "https://store.test";
constexpr char kOwnLink[] = "https://store.test/store/apps/details?id=com.korvadel.velmarsh";

/// A run with the hub on "GogleAds", a play area on the object tagged
/// "MainCamera" with its try-again panel, and mode 2, sub-mode 3 stored.
class HubRun {
 public:
  // A test whose preferences must outlive the run passes its own store; the others leave the
  // argument out.
  explicit HubRun(RewardedVideoSimulatorConfig ads = {}, std::unique_ptr<PrefsStore> prefs = nullptr) {
    EngineConfig config;
    auto simulator = std::make_unique<RewardedVideoSimulator>(ads);
    // The plain pointer is taken before ownership moves into the configuration. It stays usable
    // only as long as the engine lives.
    this->ads = simulator.get();
    config.services.ads = std::move(simulator);
    config.services.prefs = std::move(prefs);
    config.services.online.storeBaseUrl = kStore;
    // The default address is a port on this machine where nothing listens, so runs that are not
    // about marketing get no sheet. MenuWithPoster replaces it.
    config.services.online.marketingBaseUrl = "http://127.0.0.1:" + std::to_string(test::closedPort());
    engine = std::make_unique<Program>(std::move(config));
    engine->log().addSink(log);
    registerGameScenes(*engine);
    engine->prefs().setInt(keys::kMode, 2);
    engine->prefs().setInt(keys::kSubMode, 3);
  }

  /// The play area and the hub, both started.
  void build() {
    SceneObject& camera = engine->createObject("Main Camera");
    camera.setTag("MainCamera");
    area = &camera.addComponent<PlayArea>();
    // The panel starts hidden, so a test that finds it shown knows that the hub opened it.
    area->TryAgainAlert = &engine->createObject("TryAgainAlert").addComponent<Panel>(false);
    hub = &engine->createObject("GogleAds").addComponent<Hub>();
    engine->tick();
  }
  int pref(const std::string& key) { return engine->prefs().getInt(key); }
  void setPref(const std::string& key, int value) { engine->prefs().setInt(key, value); }

  std::unique_ptr<Engine> engine;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  RewardedVideoSimulator* ads = nullptr;
  PlayArea* area = nullptr;
  Hub* hub = nullptr;
};

// Has to match the mode 2 and sub-mode 3 that HubRun stores, otherwise the tests would set a key
// the hub does not look at.
const std::string kUnlock = keys::freeUnlockKey(2, 3);

TEST(RewardedVideoHub, WithoutAVideoShowRCancelsThePendingUnlockFirstThenThePendingRewind) {
  // With unlock 4 and rewind 1 only the unlock is marked done, and the rewind waits for another
  // call. Unlock values 4 and 10 count as pending, 0 and 11 do not, and a rewind value of 2 is
  // left alone.
  const struct {
    int unlock, rewind;
    bool tryAgain;
    int unlockAfter, rewindAfter;
  } cases[] = {{4, 1, true, keys::kDoneMarker, 1},
               {keys::kDoneMarker, 1, true, keys::kDoneMarker, 0},
               {10, 0, true, keys::kDoneMarker, 0},
               {0, 0, false, 0, 0},
               {11, 0, false, 11, 0},
               {keys::kDoneMarker, 2, false, keys::kDoneMarker, 2}};
  for (const auto& c : cases) {
    // The leading false means that no video is available, so the Reward outcome never comes into
    // play.
    HubRun run({false, AdOutcome::Reward, 3});
    run.build();
    run.setPref(kUnlock, c.unlock);
    run.setPref(keys::kRewind, c.rewind);
    run.hub->Show_R();
    EXPECT_EQ(run.area->TryAgainAlert->shown(), c.tryAgain) << c.unlock << "/" << c.rewind;
    EXPECT_EQ(run.pref(kUnlock), c.unlockAfter) << c.unlock << "/" << c.rewind;
    EXPECT_EQ(run.pref(keys::kRewind), c.rewindAfter) << c.unlock << "/" << c.rewind;
    EXPECT_FALSE(run.ads->view().showing);
  }
}

TEST(RewardedVideoHub, AVideoFreezesTheGameUntilItClosesAndOnlyARewardChangesThePendingRequest) {
  for (const AdOutcome outcome : {AdOutcome::Close, AdOutcome::Fail}) {
    HubRun run({true, outcome, 3});
    run.build();
    // Both requests are pending, so a wrong change to either of them would show.
    run.setPref(kUnlock, 5);
    run.setPref(keys::kRewind, 1);
    run.hub->Show_R();
    EXPECT_TRUE(run.ads->view().showing);
    EXPECT_EQ(run.engine->time().timeScale(), 0);
    // Slightly longer than the three-second video. Game time stands still at scale 0, so a video
    // measured in game time would never end here.
    run.engine->runFor(3.1);
    EXPECT_FALSE(run.ads->view().showing) << "the video's length is unscaled time";
    EXPECT_EQ(run.engine->time().timeScale(), 1);
    EXPECT_EQ(run.pref(kUnlock), 5);
    EXPECT_EQ(run.pref(keys::kRewind), 1);
    EXPECT_FALSE(run.area->TryAgainAlert->shown());
  }
}

TEST(RewardedVideoHub, TheRewardRewindsFirstElseUnlocksTheNextLevelAndLoadsIt) {
  // In the first case the rewind is used up and unlock 5 stays for a later reward. In the second,
  // level and opened level both go from 4 to 5, the request is marked done and the Loading scene
  // comes up.
  const struct {
    const char* what;
    int rewind, unlock;
    bool rewinds;
    int levelAfter, unlockAfter, openedAfter;
    bool loads;
  } cases[] = {
      {"rewind pending, unlock waits", 1, 5, true, 4, 5, 4, false},
      {"unlock pending", 0, 5, false, 5, keys::kDoneMarker, 5, true},
      {"unlock key 0", 0, 0, false, 4, 0, 4, false},
      {"unlock key 11", 0, 11, false, 4, 11, 4, false},
      {"nothing pending", 0, keys::kDoneMarker, false, 4, keys::kDoneMarker, 4, false},
  };
  for (const auto& c : cases) {
    HubRun run({true, AdOutcome::Reward, 3});
    run.build();
    run.setPref(keys::kLevel, 4);
    run.setPref(keys::unlockLevelKey(2, 3), 4);
    run.setPref(keys::kRewind, c.rewind);
    run.setPref(kUnlock, c.unlock);
    run.hub->Show_R();
    // Ends the video at once instead of running three seconds; a false result would mean that
    // Show_R had started none.
    ASSERT_TRUE(run.ads->finishNow()) << c.what;
    EXPECT_EQ(TimeKeeper::state(*run.engine).isRewinding, c.rewinds) << c.what;
    EXPECT_EQ(run.pref(keys::kRewind), 0) << c.what;
    EXPECT_EQ(run.pref(keys::kLevel), c.levelAfter) << c.what;
    EXPECT_EQ(run.pref(kUnlock), c.unlockAfter) << c.what;
    EXPECT_EQ(run.pref(keys::unlockLevelKey(2, 3)), c.openedAfter) << c.what;
    // The tick lets a scene load requested by the reward take place before the scene names are
    // read.
    run.engine->tick();
    const auto scenes = run.engine->loadedSceneNames();
    EXPECT_EQ(std::find(scenes.begin(), scenes.end(), "Loading") != scenes.end(), c.loads) << c.what;
  }
}

TEST(RewardedVideoHub, ARewardForARewindWithoutAPlayAreaStillClearsTheRequest) {
  HubRun run({true, AdOutcome::Reward, 3});
  // The hub is created alone instead of through build(), so no play area exists that could carry
  // out the rewind.
  run.hub = &run.engine->createObject("GogleAds").addComponent<Hub>();
  run.engine->tick();
  run.setPref(keys::kRewind, 1);
  run.hub->Show_R();
  ASSERT_TRUE(run.ads->finishNow());
  EXPECT_EQ(run.pref(keys::kRewind), 0);
  EXPECT_FALSE(TimeKeeper::state(*run.engine).isRewinding);
}

TEST(RewardedVideoHub, AFreshInstallationGetsItsFirstUnlocksOnceAndTheFirstHubIsKept) {
  test::TempDir dir;
  const std::vector<std::string> firstKeys = {
      "1SubMode1", "2SubMode1", "3SubMode1", "1SubMode1UnlockLevel", "2SubMode1UnlockLevel", "3SubMode1UnlockLevel"};
  {
    // The inner block ends this run, and with it its hold on the preferences file, before the next
    // run opens the same file.
    HubRun run({}, SqlitePrefsStore::open(dir / "prefs.sqlite3"));
    run.build();
    for (const auto& key : firstKeys) EXPECT_EQ(run.pref(key), 1) << key;
    EXPECT_EQ(run.pref(keys::kFirstTimeInstall), keys::kDoneMarker);
    // Differs from the first value of 1, so a repeated first-time setup in the next run would be
    // noticed.
    run.setPref("2SubMode1UnlockLevel", 7);

    // A second hub in a later scene removes its own object.
    run.engine->loadScene("ChooseMode");
    run.engine->tick();
    // The hub outlives the scene change, and Instance still gives the one from build().
    EXPECT_EQ(Hub::Instance(*run.engine), run.hub);
    EXPECT_EQ(run.engine->findObjectsOfType<Hub>().size(), 1u);
  }
  HubRun next({}, SqlitePrefsStore::open(dir / "prefs.sqlite3"));
  next.build();
  EXPECT_EQ(next.pref("2SubMode1UnlockLevel"), 7) << "the next run writes nothing again";
}

// A saved state can hold progress before its first hub ran (levels played
// straight from the loading screen): the first unlocks open, never lock again.
TEST(RewardedVideoHub, TheFirstUnlocksKeepProgressAlreadyStored) {
  HubRun run;
  // Stored before build(), because the hub writes the first unlocks when it starts.
  run.setPref("1SubMode1UnlockLevel", 6);
  run.setPref("1SubMode1", 1);
  run.setPref("2SubMode1UnlockLevel", 10);
  run.build();
  // Stored values of 6 and 10 stay, and only the missing third key gets the starting value 1.
  EXPECT_EQ(run.pref("1SubMode1UnlockLevel"), 6);
  EXPECT_EQ(run.pref("2SubMode1UnlockLevel"), 10);
  EXPECT_EQ(run.pref("3SubMode1UnlockLevel"), 1);
  for (const char* open : {"1SubMode1", "2SubMode1", "3SubMode1"}) EXPECT_EQ(run.pref(open), 1) << open;
  EXPECT_EQ(run.pref(keys::kFirstTimeInstall), keys::kDoneMarker);
}

TEST(RewardedVideoHub, StoreLinksOpenTheGamesPageAndTheMakersPage) {
  HubRun run;
  run.build();
  run.hub->RateUs();
  run.hub->MoreGames();
  // The cast is to a reference, so it throws std::bad_cast and fails the test if the service is
  // not the recording opener.
  EXPECT_EQ(dynamic_cast<RecordingLinkOpener&>(*run.engine->services().links).opened(),
            (std::vector<std::string>{kOwnLink, "https://store.test/store/apps/developer?id=Korvadel"}));
}

/// The marketing sheet and its picture on a local server; "{base}" in the sheet is the server's address.
struct MarketingServer {
  explicit MarketingServer(std::string sheet, int sheetStatus = 200) {
    // The sheet is captured by value because the constructor's parameter is gone when requests
    // arrive. The handler also holds `this`, so the object must stay where it was built.
    server.routes().Get(R"(/spreadsheets/d/e/([^/]+)/pub)",
                        [this, sheet, sheetStatus](const httplib::Request& req, httplib::Response& res) {
                          docId = req.matches[1];
                          query = req.get_param_value("output");
                          std::string text = sheet;
                          // Replaces the first "{base}" only, six characters long, in a copy made
                          // for each request.
                          if (const auto at = text.find("{base}"); at != std::string::npos)
                            text.replace(at, 6, server.base());
                          res.status = sheetStatus;
                          res.set_content(text, "text/tab-separated-values");
                        });
    server.routes().Get("/poster.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(test::solidPng(8, 4), "image/png");
    });
    server.start();
  }
  test::LocalServer server;
  std::string docId, query;
};

/// The menu scene with its hub, the marketing sheet read from `sheet`.
struct MenuWithPoster {
  explicit MenuWithPoster(MarketingServer& marketing) {
    // The address and the document id have to be set before the scene loads, because its hub
    // starts fetching on the tick below.
    run.engine->services().online.marketingBaseUrl = marketing.server.base();
    run.engine->services().online.marketingDocId = "doc_1-A";
    run.engine->loadScene("ChooseMode");
    run.engine->tick();
    run.hub = Hub::Instance(*run.engine);
  }
  /// Runs until the sheet and its picture have been fetched or have failed.
  bool settle() {
    // Done when neither routine is running any more. The tick in the constructor has to come
    // first, or both counts would be zero before anything began. The result is false if the limit
    // of 10 runs out.
    return test::runPacedUntil(
        *run.engine,
        [&] { return run.hub->runningRoutines("getAllData") + run.hub->runningRoutines("getTexture") == 0; }, 10);
  }
  HubRun run;
};

TEST(RewardedVideoHub, TheMarketingPictureOpensTheMenusPosterUnlessItPromotesThisGame) {
  for (const bool own : {false, true}) {
    const std::string link = own ? kOwnLink : "https://store.test/store/apps/details?id=com.korvadel.alpine";
    // Three commas give four pieces. The tabs, blanks and line breaks around the first three must
    // be gone from the hub's fields, and "more" is ignored.
    MarketingServer served("\t{base}/poster.png ,\n" + link + "\t, Alpine Valet \r\n,more");
    // Declared after the server, so the engine is destroyed while the server still exists.
    MenuWithPoster menu(served);
    ASSERT_TRUE(menu.settle()) << own;
    Hub& hub = *menu.run.hub;
    EXPECT_EQ(served.docId, "doc_1-A");
    EXPECT_EQ(served.query, "tsv");
    EXPECT_EQ(hub.texturelinkURL, served.server.base() + "/poster.png");
    EXPECT_EQ(hub.applinkURL, link);
    EXPECT_EQ(hub.marketingAppName, "Alpine Valet");
    EXPECT_EQ(hub.splitedString.size(), 4u);
    ASSERT_TRUE(hub.marketingTexture.has_value()) << "the picture is fetched and kept either way";
    ChooseMode& chooser = *ChooseMode::instance(*menu.run.engine);
    // The name is Alpine Valet in both rounds, so the link alone marks the game as its own and
    // keeps the poster closed.
    EXPECT_EQ(chooser.bg->clipName(), own ? "" : "Open") << own;
    EXPECT_EQ(chooser.posterImage->texture.has_value(), !own) << own;
  }
}

TEST(RewardedVideoHub, AnUnreachableSheetOrTooFewPiecesOpenNoPoster) {
  const struct {
    const char* what;
    std::string sheet;
    int status;
    // Null where the case expects no particular log line, which skips the check at the end of the
    // loop.
    const char* logged;
  } cases[] = {{"not published", "", 404, "Not Connected"},
               {"two pieces", "http://127.0.0.1:1/p.png,https://store.test/x", 200, nullptr},
               {"empty", "", 200, nullptr}};
  for (const auto& c : cases) {
    MarketingServer served(c.sheet, c.status);
    MenuWithPoster menu(served);
    // Runs for a fixed time, since the point is that no picture and no link turn up.
    test::runPaced(*menu.run.engine, 1);
    EXPECT_FALSE(menu.run.hub->marketingTexture.has_value()) << c.what;
    EXPECT_TRUE(menu.run.hub->applinkURL.empty()) << c.what;
    EXPECT_EQ(ChooseMode::instance(*menu.run.engine)->bg->clipName(), "") << c.what;
    if (c.logged) {
      EXPECT_TRUE(menu.run.log->contains(c.logged)) << c.what;
    }
  }
}

TEST(RewardedVideoHub, APosterLinkThatIsNoWebAddressIsLoggedAndNotOpened) {
  // The picture and the name are usable, so only the scheme of the link can keep the click from
  // opening it.
  MarketingServer served("{base}/poster.png,file:///etc/passwd,Sneaky");
  MenuWithPoster menu(served);
  ASSERT_TRUE(menu.settle());
  ChooseMode::instance(*menu.run.engine)->PosterClick();
  EXPECT_TRUE(dynamic_cast<RecordingLinkOpener&>(*menu.run.engine->services().links).opened().empty());
  EXPECT_TRUE(menu.run.log->contains("link ignored, not an http or https address: 'file:///etc/passwd'"));
}

}  // namespace
}  // namespace vm
