/*
 * Runs the start-up scene end to end: network check, analytics service check, sync of the game
 * list, start-up report and change to the menu. StartupRun builds a Program with real HTTP
 * requests to a local server and a scripted analytics service, so each test decides when the
 * service check completes and with what result. Tests set up any special address first, then call
 * start(), then pace frames until a condition holds or the time runs out. What happened is read
 * back from the captured log, the loaded scenes and the events the service received.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>

#include "analytics/AnalyticsManager.h"
#include "analytics/FirebaseInit.h"
#include "analytics/ScriptedAnalyticsService.h"
#include "menu/ChooseMode.h"
#include "online/GameURL.h"
#include "online/OnlineFixture.h"
#include "platform/program/Program.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "scenes/SceneCatalog.h"
#include "support/LocalServer.h"
#include "support/PacedRun.h"
#include "support/TestPictures.h"

namespace vm {
namespace {

using test::runPaced;
using test::runPacedUntil;

/// Which objects of `list` are active, as a string of 1 and 0.
std::string shownMask(const std::vector<Ref<SceneObject>>& list) {
  std::string mask;
  // An empty reference counts as not active, so "1000" means that of four places only the first
  // shows.
  for (const Ref<SceneObject>& o : list) mask += o && o->activeSelf() ? '1' : '0';
  return mask;
}

/// The start-up scene of a fresh run, with the network check and the design
/// spreadsheet on a real local server and an analytics service whose check the
/// test completes.
class StartupRun {
 public:
  /// `harbourPoster` is where the served list's one game keeps its poster.
  explicit StartupRun(double webTimeout = 10, const std::string& harbourPoster = "http://127.0.0.1:1/h.png") {
    server.routes().Get("/ok",
                        [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.routes().Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    test::serveSpreadsheet(server, {{"PlayStore",
                                     "Game Name\tGame URL\tPoster URL\n"
                                     "Harbour\thttps://store.test/harbour\t" +
                                         harbourPoster + "\n"}});
    server.start();

    EngineConfig config;
    WebClientConfig web;
    web.timeoutSeconds = webTimeout;
    config.services.web = std::make_unique<WebClient>(web);
    auto analytics = std::make_unique<test::ScriptedAnalyticsService>();
    // The pointer is taken before ownership moves into the config, and is used for as long as the
    // engine keeps the service.
    service = analytics.get();
    config.services.analytics = std::move(analytics);
    config.services.online.networkCheckUrl = server.base() + "/ok";
    config.services.online.feedBaseUrl = server.base();
    config.services.online.spreadsheetId = test::kSheetId;
    // Nothing listens on this port, so marketing requests fail without leaving the machine.
    config.services.online.marketingBaseUrl = "http://127.0.0.1:" + std::to_string(test::closedPort());
    config.services.online.storeBaseUrl = "https://store.test";
    engine = std::make_unique<Program>(std::move(config));
    engine->log().addSink(log);
    registerGameScenes(*engine);
  }

  /// Loads the start-up scene; the crash-reporting side's own check, asked for first, succeeds at once.
  void start() {
    engine->loadScene("Startup");
    engine->tick();
    // With this first check out of the way, a later checksWaiting() of 1 means the analytics check
    // itself. A failed assertion here leaves start() only, not the calling test.
    ASSERT_EQ(service->checksWaiting(), 1u);
    service->completeCheck(DependencyStatus::Available);
  }
  // The address may change while the scene runs; the next check uses the new one.
  void checkAt(const std::string& url) { engine->services().online.networkCheckUrl = url; }
  bool inScene(const std::string& name) const {
    const auto scenes = engine->loadedSceneNames();
    return std::find(scenes.begin(), scenes.end(), name) != scenes.end();
  }
  // Gives false once the start-up scene is gone, since there is then no FirebaseInit to ask.
  bool panelShown() {
    SceneObject* p = panel();
    return p && p->activeSelf();
  }
  // Matches whole lines, so a message with a varying part needs its own search.
  int count(const std::string& text) {
    int n = 0;
    for (const LogLine& line : log->lines()) n += line.text == text;
    return n;
  }
  int sent(const std::string& what) {
    const auto events = service->received();
    return static_cast<int>(std::count(events.begin(), events.end(), what));
  }

  // Members are destroyed in reverse order, so the engine goes before the server that its requests
  // are sent to.
  test::LocalServer server;
  test::ScriptedAnalyticsService* service = nullptr;
  std::unique_ptr<Engine> engine;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();

 private:
  SceneObject* panel() {
    FirebaseInit* init = engine->findObjectOfType<FirebaseInit>();
    return init ? init->noInternetPanel.get() : nullptr;
  }
};

TEST(Startup, OfflineShowsThePanelAndChecksEverySecondUntilTheNetworkAnswers) {
  StartupRun run;
  run.checkAt("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/");
  run.start();
  // At one check a second, 3.2 seconds leave room for at least three failed checks.
  runPaced(*run.engine, 3.2);
  EXPECT_TRUE(run.panelShown());
  EXPECT_GE(run.count("Internet is not Connected"), 3);
  EXPECT_EQ(run.service->checksWaiting(), 0u) << "the service is not started while offline";
  EXPECT_TRUE(run.inScene("Startup"));
  EXPECT_FALSE(run.engine->services().network.reachable()) << "the game's network state follows the check";

  run.checkAt(run.server.base() + "/ok");
  ASSERT_TRUE(runPacedUntil(
      *run.engine, [&] { return run.service->checksWaiting() == 1; }, 3));
  EXPECT_FALSE(run.panelShown());
  EXPECT_TRUE(run.engine->services().network.reachable());
  EXPECT_EQ(run.count("Internet is Connected !"), 1);
  run.service->completeCheck(DependencyStatus::Available);
  ASSERT_TRUE(runPacedUntil(
      *run.engine, [&] { return run.inScene("ChooseMode"); }, 4));
  EXPECT_EQ(run.sent("app_open"), 1);
}

// Without the network the player may go on at once: the menu opens, the checks go on, and
// once the network answers the start-up completes (the service, the report) behind the menu.
TEST(Startup, PlayingOfflineOpensTheMenuAndTheStartUpEndsBehindItWhenTheNetworkAnswers) {
  // Declared before the run so that it is still there when the engine is destroyed.
  test::LocalServer posters;
  posters.routes().Get("/h.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(test::solidPng(3, 2), "image/png");
  });
  posters.start();
  StartupRun run(10, posters.base() + "/h.png");
  run.checkAt("http://127.0.0.1:" + std::to_string(test::closedPort()) + "/");
  run.start();
  runPaced(*run.engine, 1.2);
  ASSERT_TRUE(run.panelShown());
  SceneObject* offline = run.engine->find("PlayOfflineButton");
  ASSERT_NE(offline, nullptr) << "the no-internet panel offers to play offline";
  ASSERT_TRUE(offline->getComponent<Button>()->press());
  ASSERT_TRUE(runPacedUntil(
      *run.engine, [&] { return run.inScene("ChooseMode"); }, 1));
  EXPECT_FALSE(run.inScene("Startup"));
  EXPECT_FALSE(run.engine->services().network.reachable()) << "the paid offers still say there is no network";
  // The reference would turn empty if the menu were destroyed, which is how a second load would
  // show below.
  const Ref<SceneObject> menu = run.engine->find("ChooseMode");
  ASSERT_TRUE(menu);
  // The count so far is the baseline: 2.2 seconds at one check a second add at least two.
  const int checks = run.count("Internet is not Connected");
  runPaced(*run.engine, 2.2);
  const ChooseMode& slots = *ChooseMode::instance(*run.engine);
  EXPECT_EQ(shownMask(slots.moreGamesObj), "0000") << "no poster can be fetched offline";
  EXPECT_GE(run.count("Internet is not Connected"), checks + 2) << "the network is still checked every second";

  run.checkAt(run.server.base() + "/ok");
  ASSERT_TRUE(runPacedUntil(
      *run.engine, [&] { return run.service->checksWaiting() == 1; }, 3));
  run.service->completeCheck(DependencyStatus::Available);
  ASSERT_TRUE(runPacedUntil(
      *run.engine, [&] { return run.sent("app_open") == 1; }, 4));
  runPaced(*run.engine, 1.5);
  EXPECT_TRUE(run.engine->services().network.reachable());
  EXPECT_TRUE(menu) << "the player stays where they are: the menu is not loaded again";
  EXPECT_TRUE(run.inScene("ChooseMode"));
  // The synced list holds one game: its poster shows in the first place at once, and the others stand empty.
  EXPECT_EQ(shownMask(slots.moreGamesObj), "1000");
  // The served picture is 3 by 2, so a width of 3 shows that it was fetched and put in place.
  EXPECT_EQ(slots.moreGamesImage[0]->texture->width, 3);
  EXPECT_EQ(slots.moreGamesURL, std::vector<std::string>{"https://store.test/harbour"});
  for (const Ref<Text>& waiting : slots.moreGamesWaiting) EXPECT_FALSE(waiting->object().activeSelf());
}

// An error status from the check address and an address that accepts and
// never answers (the request's time limit ends it) both count as offline.
TEST(Startup, AnErrorStatusOrNoAnswerCountsAsOffline) {
  test::SilentListener silent;
  for (const bool silentServer : {false, true}) {
    // A short request limit of 0.3 seconds lets the silent address fail twice without a long wait.
    StartupRun run(0.3);
    run.checkAt(silentServer ? silent.base() + "/" : run.server.base() + "/broken");
    run.start();
    // Game time runs ahead of the wall clock here; the silent server's time limit is wall time.
    EXPECT_TRUE(runPacedUntil(
        *run.engine, [&] { return run.count("Internet is not Connected") >= 2; }, 120))
        << silentServer;
    EXPECT_TRUE(run.panelShown()) << silentServer;
    EXPECT_EQ(run.count("Internet is Connected !"), 0) << silentServer;
    EXPECT_EQ(run.service->checksWaiting(), 0u);
  }
}

TEST(Startup, AFailedServiceCheckKeepsTheLabelCyclingForever) {
  StartupRun run;
  run.start();
  ASSERT_TRUE(runPacedUntil(
      *run.engine, [&] { return run.service->checksWaiting() >= 1; }, 2));
  run.service->completeCheck(DependencyStatus::UnavailableMissing);
  const Text& label = *run.engine->findObjectOfType<FirebaseInit>()->loadingTxt;
  std::set<std::string> shown;
  // 24 steps of 0.25 seconds span 6 seconds, four cycles of 1.5 seconds, so each of the labels
  // gets sampled; the set drops repeats.
  for (int i = 0; i < 24; ++i) {
    runPaced(*run.engine, 0.25);
    shown.insert(label.text);
  }
  EXPECT_EQ(shown, (std::set<std::string>{"LOADING.", "LOADING..", "LOADING..."}));
  EXPECT_TRUE(run.inScene("Startup"));
  EXPECT_EQ(run.count("FIREBASE TEST --> Could not resolve all Firebase dependencies: unavailable_missing"), 1);
  EXPECT_EQ(run.count("=============loading -->======LoadScene"), 0);
  EXPECT_EQ(run.sent("app_open"), 0);
}

// Ready in the middle of the first 1.5-second cycle: the hand-over comes at that
// cycle's end; the sync runs before the report, the report once, then the menu.
TEST(Startup, ReadyMidCycleHandsOverAtTheCyclesEndAfterTheSyncAndReportsOnce) {
  StartupRun run;
  Engine& engine = *run.engine;
  // A value that the one-game list does not reach, so a report that never came is told from an
  // empty list.
  std::size_t listedAtReport = 99;
  // The size is read inside the callback because only there is it known to be the state at the
  // moment of the report.
  run.service->onEvent = [&](const std::string& what) {
    if (what == "app_open") listedAtReport = AnalyticsManager::instance(engine)->gameURL->gameURL.size();
  };
  run.start();
  ASSERT_TRUE(runPacedUntil(
      engine, [&] { return run.service->checksWaiting() == 1; }, 1));
  // Runs only what is left up to 0.75, the middle of the cycle: if the clock stands at 0.1, that
  // is 0.65 seconds.
  runPaced(engine, 0.75 - engine.time().unscaledTime());
  run.service->completeCheck(DependencyStatus::Available);
  EXPECT_TRUE(AnalyticsManager::state(engine).IsFirebaseInitied());

  ASSERT_TRUE(runPacedUntil(
      engine, [&] { return run.count("=============loading -->======LoadScene") == 1; }, 3));
  // Ready at 0.75, yet the hand-over waits for 1.5; two frames are allowed for the steps between.
  EXPECT_NEAR(engine.time().unscaledTime(), 1.5, 2 * engine.frameTime());
  ASSERT_TRUE(runPacedUntil(
      engine, [&] { return run.inScene("ChooseMode"); }, 2));
  EXPECT_EQ(listedAtReport, 1u) << "the served list was synced before the report";
  EXPECT_GE(engine.time().unscaledTime(), 2.0);
  // Runs on past the scene change, so a second report would be seen in the counts.
  runPaced(engine, 3);
  EXPECT_EQ(run.sent("app_open"), 1);
  EXPECT_EQ(run.sent("session_count=1"), 1);
}

TEST(Startup, AFailingSyncIsLoggedAndTheMenuStillLoads) {
  StartupRun run;
  // An id the local server does not serve makes the sync fail while the network check still
  // passes.
  run.engine->services().online.spreadsheetId = "not-published";
  run.start();
  ASSERT_TRUE(runPacedUntil(
      *run.engine, [&] { return run.service->checksWaiting() == 1; }, 1));
  run.service->completeCheck(DependencyStatus::Available);
  ASSERT_TRUE(runPacedUntil(
      *run.engine, [&] { return run.inScene("ChooseMode"); }, 4));
  bool syncError = false;
  // Searches within the lines, as the message may carry details of the failure.
  for (const LogLine& line : run.log->lines())
    syncError |= line.text.find("Failed to sync with google data") != std::string::npos;
  EXPECT_TRUE(syncError);
  EXPECT_EQ(run.sent("app_open"), 1);
}

}  // namespace
}  // namespace vm
