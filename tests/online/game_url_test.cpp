/*
 * Checks `GameURL`, the list of advertised games: how it is read from a sheet, how a random game
 * is picked and how that game's poster is downloaded. The list tests parse tab-separated text
 * directly and need no server. The poster tests run the download as a routine of a component in a
 * real scene, against a local server, ticking the engine until the routine ends. The last test
 * reads the list shipped with the build.
 */
#include <gtest/gtest.h>

#include <thread>

#include "OnlineFixture.h"
#include "online/GameURL.h"
#include "platform/core/Describe.h"
#include "platform/program/Program.h"
#include "support/TestPictures.h"

namespace vm {
namespace {

using test::OnlineEngine;

// The game's own store link. The list gets it when it is made and uses it to leave the game itself
// out.
const std::string kOwn = "https://store.test/store/apps/details?id=com.korvadel.velmarsh";

/// The list after parsing a "PlayStore" sheet of `tsv`.
std::shared_ptr<GameURL> parsed(OnlineEngine& engine, const std::string& tsv) {
  auto list = std::make_shared<GameURL>(kOwn);
  Quillop::Gdd::Sheets sheets;
  // The first "PlayStore" is the key in the map, the second the sheet's title. The sheet writes to
  // the engine's log, where a test can count its warnings.
  sheets.try_emplace("PlayStore", "PlayStore", cellsFromTsv(tsv), engine->log(), engine->locale());
  list->Parse(sheets);
  return list;
}

TEST(GameURL, OnlyTheFirstExactOwnLinkIsRemoved) {
  // The address only fills a setting; nothing in this test sends a request.
  OnlineEngine engine("http://127.0.0.1:1");
  EXPECT_EQ(GameURL::StoreLink("https://store.test/"), kOwn);
  const auto list = parsed(engine,
                           "Game Name\tGame URL\tPoster URL\n"
                           "One\t" +
                               kOwn + "\tp1\n" + "Two\t" + kOwn + "\tp2\n" +
                               "Upper\thttps://store.test/store/apps/details?id=COM.KORVADEL.VELMARSH\tp3\n" +
                               "Longer\t" + kOwn + "x\tp4\n" + "NoLink\t\tp5\n" + "\tcontinuation row, no name\tp6\n");
  // "One" goes as the first entry with the own link, while "Two" stays with the same link. Other
  // capitals or one more letter make a different link, and an empty link is kept. The row without
  // a name adds no entry, so the three lists stay equally long.
  EXPECT_EQ(list->gameName, (std::vector<std::string>{"Two", "Upper", "Longer", "NoLink"}));
  EXPECT_EQ(list->gameURL,
            (std::vector<std::string>{kOwn, "https://store.test/store/apps/details?id=COM.KORVADEL.VELMARSH",
                                      kOwn + "x", ""}));
  EXPECT_EQ(list->gameImageURL, (std::vector<std::string>{"p2", "p3", "p4", "p5"}));
}

TEST(GameURL, ASheetWithoutThePosterColumnListsEmptyPosterLinks) {
  OnlineEngine engine("http://127.0.0.1:1");
  const auto list = parsed(engine, "Game Name\tGame URL\nA\tua\nB\tub\n");
  EXPECT_EQ(list->gameImageURL, (std::vector<std::string>{"", ""}));
  // Two rows lack the column, and the log holds two warnings.
  EXPECT_EQ(engine.lines(LogLevel::Warning).size(), 2u);
}

TEST(GameURL, PicksAreDrawnFromTheWholeListAndASingleEntryIsAlwaysPicked) {
  OnlineEngine engine("http://127.0.0.1:1");
  const auto list = parsed(engine, "Game Name\tGame URL\tPoster URL\nA\tua\tpa\nB\tub\tpb\nC\tuc\tpc\n");
  std::set<std::string> seen;
  // With three equally likely games, 200 draws practically never miss one, so `seen` below can be
  // compared with the full set.
  for (int i = 0; i < 200; ++i) {
    // A poster left from an earlier pick would show the wrong game, so each pick has to clear it.
    list->randomTexture = Texture{"stale"};
    list->GetRandomGame(*engine);
    ASSERT_GE(list->randomNumber, 0);
    ASSERT_LT(list->randomNumber, 3);
    EXPECT_EQ(list->randomGameUrl, list->gameURL[list->randomNumber]);
    EXPECT_EQ(list->randomGameName, list->gameName[list->randomNumber]);
    EXPECT_FALSE(list->randomTexture.has_value());
    seen.insert(list->randomGameName);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));

  const auto single = parsed(engine, "Game Name\tGame URL\nOnly\tu\n");
  for (int i = 0; i < 20; ++i) {
    single->GetRandomGame(*engine);
    EXPECT_EQ(single->randomNumber, 0);
    EXPECT_EQ(single->randomGameName, "Only");
  }
}

/// A component that runs the list's poster download as its own routine.
class PosterHolder : public Component {
  VM_COMPONENT(PosterHolder)
 public:
  std::shared_ptr<GameURL> list;
  // The routine belongs to this component and is counted under the name "getTexture", by which
  // `waitForRoutineEnd` finds it. It ends together with the component's object.
  void Fetch() { startRoutine("getTexture", list->getTexture(engine())); }
};
VM_DEFINE_COMPONENT(PosterHolder)
void PosterHolder::describe(Describe<PosterHolder>&) {}

// The engine is declared after the server and so destroyed before it, which means that no routine
// outlives the server it asks. `holder` points into the scene and is valid only while scene "S" is
// loaded.
struct GameURLPoster : ::testing::Test {
  test::LocalServer server;
  std::unique_ptr<OnlineEngine> engine;
  PosterHolder* holder = nullptr;

  void SetUp() override {
    server.routes().Get("/p0.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(test::solidPng(4, 4), "image/png");
    });
    server.routes().Get("/p1.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(test::solidPng(8, 2), "image/png");
    });
    // Has to run before the engine is built, which takes the server's address as its feed base.
    server.start();
    engine = std::make_unique<OnlineEngine>(server.base());
    (*engine)->registerScene("S", [&](Scene& s) { holder = &s.createObject("poster").addComponent<PosterHolder>(); });
    (*engine)->loadScene("S");
    (*engine)->tick();
  }
  // Ticks until the download has ended, at most 30 s. The count is read once more at the end, so
  // running out of time returns false.
  bool waitForRoutineEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((*engine)->routines().count(*holder, "getTexture") != 0 && std::chrono::steady_clock::now() < deadline) {
      (*engine)->tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return (*engine)->routines().count(*holder, "getTexture") == 0;
  }
};

TEST_F(GameURLPoster, TheFirstEntrysPosterIsFetchedBeforeAnyPickAndFailuresWarn) {
  holder->list = parsed(*engine, "Game Name\tGame URL\tPoster URL\nA\tua\t" + server.base() + "/p0.png\nB\tub\t" +
                                     server.base() + "/missing.png\n");
  // No game has been picked yet, so the list's initial number decides, and that is entry 0: its
  // poster is 4 pixels wide.
  holder->Fetch();
  ASSERT_TRUE(waitForRoutineEnd());
  ASSERT_TRUE(holder->list->randomTexture.has_value());
  EXPECT_EQ(holder->list->randomTexture->width, 4);

  // Chooses entry B by hand instead of by a random pick; its file has no route on the server.
  holder->list->randomNumber = 1;
  // Without this the first poster would still be there, and the check below could not show that a
  // failed download stores nothing.
  holder->list->randomTexture.reset();
  holder->Fetch();
  ASSERT_TRUE(waitForRoutineEnd());
  EXPECT_FALSE(holder->list->randomTexture.has_value());
  const auto warnings = engine->lines(LogLevel::Warning);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.back().rfind("error:HTTP/1.1 404", 0), 0u) << warnings.back();
}

TEST_F(GameURLPoster, AnEmptyListPicksNothingAndFetchesNothing) {
  // A sheet with nothing but its heading row gives a list without entries.
  holder->list = parsed(*engine, "Game Name\tGame URL\tPoster URL\n");
  // Values of an earlier pick, which an empty list has to clear and not keep showing.
  holder->list->randomGameUrl = "https://store.test/earlier";
  holder->list->randomGameName = "Earlier";
  holder->list->randomTexture = Texture{"earlier"};
  holder->list->GetRandomGame(**engine);
  EXPECT_EQ(holder->list->randomGameUrl, "");
  EXPECT_EQ(holder->list->randomGameName, "");
  EXPECT_FALSE(holder->list->randomTexture.has_value());
  holder->Fetch();
  EXPECT_EQ((*engine)->routines().count(*holder, "getTexture"), 0u) << "ended at once, without waiting for a request";
  EXPECT_EQ(server.hits(), 0);
}

TEST_F(GameURLPoster, LeavingTheSceneDropsTheDownload) {
  // The test holds the list itself, because the scene change destroys the holder and its
  // reference.
  auto list = parsed(*engine, "Game Name\tGame URL\tPoster URL\nA\tua\t" + server.base() + "/p1.png\n");
  holder->list = list;
  holder->Fetch();
  (*engine)->registerScene("Other", [](Scene&) {});
  (*engine)->loadScene("Other");
  // Gives a download that had survived the scene change time to finish and store its poster, so
  // that the check could notice it.
  for (int i = 0; i < 200; ++i) {
    (*engine)->tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(list->randomTexture.has_value()) << "the routine ended with its object, before the poster was stored";
}

TEST(GameURLBuild, TheBuildsListComesFromTheShippedPlayStoreSheet) {
  EngineConfig config;
  // No request is sent to this address. It serves as a mark that the poster links have to start
  // with, which shows that they are built from the configured feed base.
  config.services.online.feedBaseUrl = "http://127.0.0.1:4321";
  Program engine(std::move(config));
  const auto list = GameURL::withBuildContent(engine, std::filesystem::path(VELMARSH_SOURCE_DIR) / "assets" / "online");
  EXPECT_EQ(list->spreadsheetId, engine.services().online.spreadsheetId);
  ASSERT_GE(list->gameName.size(), 5u);
  EXPECT_EQ(list->gameURL.size(), list->gameName.size());
  // The own game must not be advertised, so its link may not occur even once.
  EXPECT_EQ(std::count(list->gameURL.begin(), list->gameURL.end(), list->ownStoreLink()), 0);
  for (const std::string& poster : list->gameImageURL) {
    EXPECT_EQ(poster.rfind("http://127.0.0.1:4321/posters/", 0), 0u) << poster;
  }
}

}  // namespace
}  // namespace vm
