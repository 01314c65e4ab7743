/*
 * Runs the play scene against a list of advertised games whose pictures come from a local HTTP
 * server, and checks that the poster stays hidden until a download has succeeded. The setup starts
 * the server and hangs an empty list on the analytics front; a test fills that list before it
 * calls play(), then compares the scene's picture and link with the pick recorded in the list.
 */
#include "PlayAreaFixture.h"

#include "analytics/AnalyticsManager.h"
#include "online/GameURL.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/Services.h"
#include "platform/ui/RawImage.h"
#include "support/LocalServer.h"
#include "support/PacedRun.h"
#include "support/TestPictures.h"

namespace vm::test {
namespace {

/// The play scene with the lasting analytics front holding a list of `games`, whose posters a local server serves.
class PlayAreaPoster : public PlayAreaFixture {
 protected:
  void SetUp() override {
    // The picture for game n is n + 1 pixels wide, so its width tells which one was downloaded.
    server.routes().Get(R"(/poster/(\d+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(solidPng(std::stoi(req.matches[1]) + 1, 1), "image/png");
    });
    // One request a connection: the server goes before the fixture's engine and need not wait for its client.
    server.routes().set_keep_alive_max_count(1);
    server.start();
    AnalyticsManager& front = engine.createObject("AnalyticsManager").addComponent<AnalyticsManager>();
    list = std::make_shared<GameURL>();
    front.gameURL = list;
  }
  // Fills three parallel lists: index i must mean the same game in each of them.
  void listGames(int count) {
    for (int i = 0; i < count; ++i) {
      list->gameName.push_back("game" + std::to_string(i));
      list->gameURL.push_back("https://store.test/game" + std::to_string(i));
      list->gameImageURL.push_back(server.base() + "/poster/" + std::to_string(i) + ".png");
    }
  }

  LocalServer server;
  std::shared_ptr<GameURL> list;
};

TEST_F(PlayAreaPoster, ThePickedGamesPosterAndLinkAppearOnceItsPictureArrives) {
  listGames(3);
  play(1, 1, 1);
  EXPECT_FALSE(area().moreGameObj->activeSelf()) << "hidden until the picture is there";
  ASSERT_TRUE(runPacedUntil(
      engine, [&] { return area().moreGameObj->activeSelf(); }, 10));
  EXPECT_EQ(area().moreGameURL, list->randomGameUrl);
  // If game 2 is picked, the scene fetches /poster/2.png, which the server draws 3 pixels wide.
  EXPECT_EQ(area().moreGameImage->texture->width, list->randomNumber + 1);
  area().MoreGameURLClick();
  EXPECT_EQ(dynamic_cast<RecordingLinkOpener&>(*engine.services().links).opened().back(), list->randomGameUrl);
}

TEST_F(PlayAreaPoster, AnEmptyListShowsNoPosterAndTheLevelRunsOn) {
  play(1, 1, 1);
  runPaced(engine, 1);
  EXPECT_FALSE(area().moreGameObj->activeSelf());
  EXPECT_TRUE(area().moreGameURL.empty());
  EXPECT_GT(area().TimerCounter, 0.9f);
  EXPECT_EQ(server.hits(), 0) << "nothing to download";
}

}  // namespace
}  // namespace vm::test
