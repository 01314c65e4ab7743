/*
 * Runs the spreadsheet sync of a whole engine against a local server and checks the resulting game
 * list and log. A test registers its feeds, starts the server, builds an engine that points at its
 * address and lets test::syncNow run frames until the sync is over. The worksheet feed is asked
 * for first and names the address of each cell feed; the sheet titled PlayStore then fills three
 * parallel lists of names, links and pictures. A failure does not reach the caller as an
 * exception, so tests read it from the log and look at whether the earlier list entry survived.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "OnlineFixture.h"
#include "online/GameURL.h"
#include "platform/services/Services.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using test::LocalServer;
using test::OnlineEngine;

// The middle entry links to the game's own store id. Standing between two others, it shows that
// its removal takes the same index out of all three lists.
const char* const kPlayStore =
    "Game Name\tGame URL\tPoster URL\n"
    "Harbour Park\thttps://store.test/store/apps/details?id=harbour\thttps://img.test/harbour.png\n"
    "Velmarsh\thttps://store.test/store/apps/details?id=com.korvadel.velmarsh\thttps://img.test/own.png\n"
    "Tow Truck\thttps://store.test/store/apps/details?id=tow\thttps://img.test/tow.png\n";

/// A list that already holds the build's one entry, so a sync that fails early visibly keeps it.
std::shared_ptr<GameURL> listWithBuildEntry(Engine& engine) {
  auto list = std::make_shared<GameURL>(GameURL::StoreLink(engine.services().online.storeBaseUrl));
  list->spreadsheetId = engine.services().online.spreadsheetId;
  // The three lists are parallel, one index being one game, so each gets exactly one item.
  list->gameName = {"Built In"};
  list->gameURL = {"https://store.test/built-in"};
  list->gameImageURL = {"https://img.test/built-in.png"};
  return list;
}

// Gives the first log line that starts with the failure prefix, or an empty string when there is
// none, which the tests take as success. The position 0 in rfind makes it a pure prefix test.
std::string syncFailure(const OnlineEngine& engine) {
  for (const std::string& line : engine.lines(LogLevel::Log))
    if (line.rfind("Failed to sync with google data: ", 0) == 0) return line;
  return "";
}

TEST(GddSync, ReadsEveryWorksheetAndFillsTheListWithoutTheOwnEntry) {
  LocalServer server;
  // Notes stands before PlayStore, so the game sheet has to be found by its title and not by its
  // position.
  test::serveSpreadsheet(server, {{"Notes", "anything\n"}, {"PlayStore", kPlayStore}});
  server.start();
  OnlineEngine engine(server.base());
  auto list = listWithBuildEntry(*engine);
  test::syncNow(*engine, list);
  EXPECT_EQ(syncFailure(engine), "");
  EXPECT_EQ(list->gameName, (std::vector<std::string>{"Harbour Park", "Tow Truck"}));
  EXPECT_EQ(list->gameURL, (std::vector<std::string>{"https://store.test/store/apps/details?id=harbour",
                                                     "https://store.test/store/apps/details?id=tow"}));
  EXPECT_EQ(list->gameImageURL, (std::vector<std::string>{"https://img.test/harbour.png", "https://img.test/tow.png"}));
  EXPECT_EQ(server.hits(), 3) << "the worksheet feed, then one cell feed per worksheet";
}

TEST(GddSync, FailuresAreCaughtLoggedAndLeaveTheListAsTheFailingStepLeftIt) {
  LocalServer server;
  test::serveSpreadsheet(server, {});
  server.routes().Get("/missing/feeds/worksheets/test-sheet_01/public/full",
                      [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  server.routes().Get("/big/feeds/worksheets/test-sheet_01/public/full",
                      [](const httplib::Request&, httplib::Response& res) {
                        // The 4096 blanks alone exceed the limit of 1024 bytes set below.
                        res.set_content(std::string(4096, ' ') + "<feed/>", "application/atom+xml");
                      });
  server.routes().Get("/nocells/feeds/worksheets/test-sheet_01/public/full",
                      [&](const httplib::Request& req, httplib::Response& res) {
                        // The server's address is read when a request arrives, by which time the
                        // server has been started.
                        res.set_content(writeWorksheetFeed(req.path, {{"PlayStore", server.base() + "/empty-cells"}}),
                                        "application/atom+xml");
                      });
  server.routes().Get("/empty-cells", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(writeCellFeed(req.path, "PlayStore", {}), "application/atom+xml");
  });
  server.routes().Get("/twice/feeds/worksheets/test-sheet_01/public/full", [&](const httplib::Request& req,
                                                                               httplib::Response& res) {
    const std::string cells = server.base() + "/one-cell";
    // Both entries lead to the same readable cells, so the shared title is the only thing that can
    // fail.
    res.set_content(writeWorksheetFeed(req.path, {{"PlayStore", cells}, {"PlayStore", cells}}), "application/atom+xml");
  });
  server.routes().Get("/one-cell", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(writeCellFeed(req.path, "PlayStore", cellsFromTsv("Game Name\nX\n")), "application/atom+xml");
  });
  server.routes().Get("/noplaystore/feeds/worksheets/test-sheet_01/public/full", [&](const httplib::Request& req,
                                                                                     httplib::Response& res) {
    // The entry is titled Other, while the cells behind it are written with the name PlayStore.
    // That this case still fails shows that the title in the worksheet feed decides.
    res.set_content(writeWorksheetFeed(req.path, {{"Other", server.base() + "/one-cell"}}), "application/atom+xml");
  });
  server.routes().Get("/notxml/feeds/worksheets/test-sheet_01/public/full",
                      [](const httplib::Request&, httplib::Response& res) {
                        // The answer itself succeeds, so the failure has to come from reading the
                        // body.
                        res.set_content("<html><body>sign in</body></html>", "text/html");
                      });
  server.start();
  test::SilentListener silent;

  struct Case {
    std::string name;
    std::string base;
    const char* failurePart;
    bool listKept;  // false: emptied by the asset's own parse
  };
  // Every case but the last fails before the list is touched and keeps the built-in entry. The
  // last one gets as far as the asset's parse, which has emptied the list by the time the sheet is
  // missed.
  const std::vector<Case> cases{
      {"no worksheet", server.base(), "Please check if spreadsheet is published to web and its ID is OK", true},
      {"404", server.base() + "/missing", "404", true},
      {"refused", "http://127.0.0.1:" + std::to_string(test::closedPort()), "connect", true},
      {"never answers", silent.base(), "timed out", true},
      {"over the cap", server.base() + "/big", "larger than the limit of 1024", true},
      {"not a feed", server.base() + "/notxml", "not an Atom <feed>", true},
      {"worksheet without cells", server.base() + "/nocells", "has no cells", true},
      {"duplicate titles", server.base() + "/twice", "two worksheets are titled 'PlayStore'", true},
      {"no PlayStore sheet", server.base() + "/noplaystore", "no sheet titled 'PlayStore'\n  while parsing the sheets",
       false},
  };
  // The short timeout ends the "never answers" case after about a second. Both limits hold for all
  // cases, so the other feeds must stay under 1024 bytes.
  WebClientConfig web;
  web.timeoutSeconds = 1.0;
  web.maxBodyBytes = 1024;
  for (const Case& c : cases) {
    // Each case gets a fresh engine, because syncFailure returns the first match and would find an
    // earlier case's line in a shared log.
    OnlineEngine engine(c.base, web);
    auto list = listWithBuildEntry(*engine);
    test::syncNow(*engine, list);
    const std::string failure = syncFailure(engine);
    EXPECT_NE(failure.find(c.failurePart), std::string::npos) << c.name << ": " << failure;
    EXPECT_NE(failure.find("FeedError: "), std::string::npos) << c.name << ": the kind is named: " << failure;
    EXPECT_NE(failure.find("\n  while "), std::string::npos) << c.name << ": the failing step is named: " << failure;
    EXPECT_EQ(list->gameName.size(), c.listKept ? 1u : 0u) << c.name;
    // The lists must stay equally long even after a failure, since they are read by a common
    // index.
    EXPECT_EQ(list->gameURL.size(), list->gameName.size()) << c.name;
    EXPECT_EQ(list->gameImageURL.size(), list->gameName.size()) << c.name;
  }
}

std::vector<std::string> syncWarnings(const OnlineEngine& engine) {
  std::vector<std::string> found;
  for (const std::string& line : engine.lines(LogLevel::Warning))
    if (line.rfind("spreadsheet sync: ", 0) == 0) found.push_back(line);
  return found;
}

TEST(GddSync, FramesGoOnWhileAWorksheetIsSlowAndWhatArrivesWithinTheBudgetIsUsed) {
  LocalServer server;
  test::serveSpreadsheet(server, {{"PlayStore", kPlayStore}});
  server.routes().Get(
      "/slow/feeds/worksheets/test-sheet_01/public/full", [&](const httplib::Request& req, httplib::Response& res) {
        // The first worksheet points at the ordinary cell feed registered above, and only the
        // second one at the slow route.
        res.set_content(
            writeWorksheetFeed(req.path, {{"PlayStore", server.base() + "/feeds/cells/test-sheet_01/0/public/full"},
                                          {"Slow", server.base() + "/slow-cells"}}),
            "application/atom+xml");
      });
  server.routes().Get("/slow-cells", [](const httplib::Request& req, httplib::Response& res) {
    // Two seconds lie well beyond the budget of 0.5 set below, so this answer cannot arrive in
    // time.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    res.set_content(writeCellFeed(req.path, "Slow", cellsFromTsv("x\n1\n")), "application/atom+xml");
  });
  server.start();
  OnlineEngine engine(server.base() + "/slow");
  engine->services().online.syncSeconds = 0.5;
  auto list = listWithBuildEntry(*engine);
  const int frames = test::syncNow(*engine, list);
  EXPECT_GT(frames, 5) << "the sync waits over frames instead of holding one";
  EXPECT_EQ(syncFailure(engine), "");
  EXPECT_EQ(list->gameName, (std::vector<std::string>{"Harbour Park", "Tow Truck"}));
  const std::vector<std::string> warnings = syncWarnings(engine);
  // A late worksheet costs one warning and not the sync: the list above is filled and no failure
  // is logged.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "spreadsheet sync: left out a worksheet: cell feed of 'Slow' (" + server.base() +
                             "/slow-cells): no answer within online.sync_seconds");
}

TEST(GddSync, OnlyTheFirstWorksheetsUpToTheCapAreRead) {
  LocalServer server;
  // PlayStore stands first so that it falls within the cap of 2; C and D are the ones beyond it.
  test::serveSpreadsheet(server, {{"PlayStore", kPlayStore}, {"B", "x\n"}, {"C", "x\n"}, {"D", "x\n"}});
  std::mutex agentsMutex;
  std::set<std::string> agents;
  std::atomic<int> logged{0};
  server.routes().set_logger([&](const httplib::Request& req, const httplib::Response&) {
    // The logger runs on the server's threads, so the set needs the lock and the counter has to be
    // atomic.
    std::lock_guard lock(agentsMutex);
    // Fifteen characters are "GameDesignData" and the blank after it; whatever follows in the
    // header is left out of the comparison.
    agents.insert(req.get_header_value("User-Agent").substr(0, 15));
    // Counted after the insert, so once the test sees 3, the agents of all three requests are in
    // the set.
    ++logged;
  });
  server.start();
  OnlineEngine engine(server.base());
  engine->services().online.syncMaxWorksheets = 2;
  auto list = listWithBuildEntry(*engine);
  test::syncNow(*engine, list);
  EXPECT_EQ(list->gameName, (std::vector<std::string>{"Harbour Park", "Tow Truck"}));
  EXPECT_EQ(server.hits(), 3) << "the worksheet feed and two cell feeds";
  // The server logs a request once its answer is sent, which may be just after the sync has it.
  for (int wait = 0; wait < 200 && logged < 3; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  {
    std::lock_guard lock(agentsMutex);
    EXPECT_EQ(agents, std::set<std::string>{"GameDesignData "}) << "every feed is asked for as the sync's client";
  }
  EXPECT_EQ(syncWarnings(engine), (std::vector<std::string>{"spreadsheet sync: 4 worksheets, more than the 2 of "
                                                            "online.sync_max_worksheets; left out 'C', 'D'"}));
}

TEST(GddSync, AnHttpsFeedWithASelfSignedCertificateIsRefusedUnlessItsCaIsTrusted) {
  // Declared first and therefore destroyed last, so the certificate files outlive the server and
  // both engines.
  test::TempDir folder;
  const auto certificate = test::TestCertificate::make(folder.path());
  LocalServer server(certificate.certificate, certificate.key);
  test::serveSpreadsheet(server, {{"PlayStore", kPlayStore}});
  server.start();

  // This engine has the default web settings and so no CA file that would vouch for the
  // certificate.
  OnlineEngine strict(server.base());
  auto refused = listWithBuildEntry(*strict);
  test::syncNow(*strict, refused);
  EXPECT_NE(syncFailure(strict).find("certificate"), std::string::npos) << syncFailure(strict);
  EXPECT_EQ(refused->gameName, (std::vector<std::string>{"Built In"}));

  WebClientConfig trusting;
  // A self-signed certificate is its own issuer, so the same file can serve as the CA. This is the
  // only difference from the strict engine.
  trusting.caFile = certificate.certificate;
  OnlineEngine engine(server.base(), trusting);
  auto list = listWithBuildEntry(*engine);
  test::syncNow(*engine, list);
  EXPECT_EQ(syncFailure(engine), "");
  EXPECT_EQ(list->gameName, (std::vector<std::string>{"Harbour Park", "Tow Truck"}));
}

}  // namespace
}  // namespace vm
