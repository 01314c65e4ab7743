#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "app/content-server/ContentServer.h"
#include "online/GameURL.h"
#include "platform/core/Engine.h"
#include "platform/web/SpreadsheetFeed.h"
#include "support/BackgroundProgram.h"
#include "support/LocalServer.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

/// The status line and body of a GET sent byte for byte as `target` (no client tidies it up).
std::pair<std::string, std::string> rawGet(int port, const std::string& target) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return {"", ""};
  }
  const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  ::send(fd, request.data(), request.size(), 0);
  std::string answer;
  char buffer[4096];
  for (ssize_t k; (k = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(k));
  ::close(fd);
  const std::size_t lineEnd = answer.find("\r\n");
  const std::size_t bodyStart = answer.find("\r\n\r\n");
  return {answer.substr(0, lineEnd), bodyStart == std::string::npos ? "" : answer.substr(bodyStart + 4)};
}

/// A content server on a free port, serving from its own thread.
struct RunningServer {
  ContentServer server;
  std::thread thread;
  static ContentServerOptions onFreePort(ContentServerOptions options) {
    options.port = 0;
    return options;
  }
  explicit RunningServer(ContentServerOptions options) : server(onFreePort(std::move(options))) {
    server.bind();
    thread = std::thread([this] { server.serve(); });
    while (!server.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~RunningServer() {
    server.stop();
    thread.join();
  }
};

struct ContentServerTest : ::testing::Test {
  test::TempDir folder;
  fs::path root = folder / "root";
  std::unique_ptr<RunningServer> running;
  std::unique_ptr<Engine> engine;

  void SetUp() override {
    writeFile(root / "spreadsheets" / "sheet-1" / "B-Other.tsv", "x\n1\n");
    writeFile(root / "spreadsheets" / "sheet-1" / "A-PlayStore.tsv", "Game Name\tPoster URL\nOne\t{base}/posters/one.png\n");
    writeFile(root / "marketing" / "doc_1.tsv", "{base}/posters/one.png,https://store.test/one,One\n");
    writeFile(root / "posters" / "one.png", test::solidPng(5, 3));
    writeFile(folder / "secret.tsv", "the secret outside the root\n");
    writeFile(folder / "secret.png", "the secret outside the root\n");
    running = std::make_unique<RunningServer>(ContentServerOptions{root});
    engine = std::make_unique<Engine>();
  }
  std::string base() const { return running->server.base(); }
  WebResult get(const std::string& path) { return engine->services().web->getTextNow(base() + path); }
};

TEST_F(ContentServerTest, ServesTheWorksheetFeedItsCellFeedsTheMarketingSheetPostersAndTheCheckPage) {
  const std::string feedUrl = base() + "/feeds/worksheets/sheet-1/public/full";
  const WebResult feed = get("/feeds/worksheets/sheet-1/public/full");
  ASSERT_TRUE(feed.ok()) << feed.error;
  const auto worksheets = parseWorksheetFeed(feed.text, feedUrl);
  ASSERT_EQ(worksheets.size(), 2u);
  EXPECT_EQ(worksheets[0].title, "A-PlayStore");
  EXPECT_EQ(worksheets[1].title, "B-Other");

  const WebResult cells = engine->services().web->getTextNow(worksheets[0].cellsFeedUrl);
  ASSERT_TRUE(cells.ok()) << cells.error;
  const auto read = parseCellFeed(cells.text);
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[3].title, "B2");
  EXPECT_EQ(read[3].value, base() + "/posters/one.png");

  const WebResult marketing = get("/spreadsheets/d/e/doc_1/pub?output=tsv");
  ASSERT_TRUE(marketing.ok()) << marketing.error;
  EXPECT_EQ(marketing.text, base() + "/posters/one.png,https://store.test/one,One\n");

  auto poster = engine->services().web->getPicture(base() + "/posters/one.png");
  for (int i = 0; i < 30000 && !poster->done(); ++i) {
    engine->tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(poster->result(), WebResultKind::Success) << poster->error();
  EXPECT_EQ(poster->picture()->width, 5);

  EXPECT_EQ(get("/").status, 200);
  EXPECT_EQ(get("/generate_204").status, 204);
}

TEST_F(ContentServerTest, UnknownNamesAreNotFoundAndOnlyTsvIsPublished) {
  const std::vector<std::pair<std::string, long>> cases{
      {"/feeds/worksheets/no-such-sheet/public/full", 404},
      {"/feeds/cells/sheet-1/2/public/full", 404},
      {"/feeds/cells/sheet-1/99999999999999999999/public/full", 404},
      {"/spreadsheets/d/e/no_doc/pub?output=tsv", 404},
      {"/spreadsheets/d/e/doc_1/pub?output=csv", 400},
      {"/posters/none.png", 404},
      {"/root/posters/one.png", 404},
  };
  for (const auto& [path, status] : cases) {
    const WebResult result = get(path);
    EXPECT_EQ(result.kind, WebResultKind::HttpError) << path;
    EXPECT_EQ(result.status, status) << path;
  }
}

TEST_F(ContentServerTest, PathsCannotEscapeTheRoot) {
  const std::vector<std::string> targets{
      "/posters/../../secret.png",
      "/posters/..%2f..%2fsecret.png",
      "/posters/%2e%2e/%2e%2e/secret.png",
      "/spreadsheets/d/e/..%2f..%2fsecret/pub?output=tsv",
      "/spreadsheets/d/e/%2e%2e%2f%2e%2e%2fsecret/pub?output=tsv",
      "/feeds/worksheets/..%2f..%2f/public/full",
      "/feeds/cells/..%2F..%2F/0/public/full",
      "/../secret.tsv",
      "/%2e%2e/secret.tsv",
  };
  for (const std::string& target : targets) {
    const auto [status, body] = rawGet(running->server.port(), target);
    EXPECT_NE(status.find(" 40"), std::string::npos) << target << ": " << status;
    EXPECT_EQ(body.find("secret"), std::string::npos) << target;
  }
}

TEST_F(ContentServerTest, TheShippedContentSyncsIntoTheCrossPromotionList) {
  RunningServer shipped(ContentServerOptions{fs::path(VELMARSH_ASSETS_DIR) / "online"});
  EngineConfig config;
  config.services.online.feedBaseUrl = shipped.server.base();
  Engine game(std::move(config));
  auto list = std::make_shared<GameURL>(GameURL::StoreLink(game.services().online.storeBaseUrl));
  list->spreadsheetId = game.services().online.spreadsheetId;
  Quillop::Gdd::API::Sync(game, *list);
  ASSERT_GE(list->gameName.size(), 5u);
  EXPECT_EQ(std::count(list->gameURL.begin(), list->gameURL.end(), list->ownStoreLink()), 0);
  for (const std::string& poster : list->gameImageURL) {
    const auto picture = game.services().web->getPicture(poster);
    for (int i = 0; i < 30000 && !picture->done(); ++i) {
      game.tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(picture->result(), WebResultKind::Success) << poster << ": " << picture->error();
  }
  const auto marketing = game.services().web->getTextNow(shipped.server.base() + "/spreadsheets/d/e/" +
                                                         game.services().online.marketingDocId + "/pub?output=tsv");
  EXPECT_TRUE(marketing.ok()) << marketing.error;
  EXPECT_EQ(std::count(marketing.text.begin(), marketing.text.end(), ','), 2) << marketing.text;
}

TEST(ContentServerProgram, PrintsItsAddressServesAndStopsOnSigterm) {
  test::BackgroundProgram program(VELMARSH_CONTENT_SERVER_BINARY, {"--port", "0"});
  const std::string line = program.readLine();
  ASSERT_EQ(line.rfind("listening on http://127.0.0.1:", 0), 0u) << line;
  Engine engine;
  const WebResult page = engine.services().web->getTextNow(line.substr(std::string("listening on ").size()) + "/");
  EXPECT_EQ(page.status, 200) << page.error;
  EXPECT_EQ(program.stop(), 0);
}

TEST(ContentServerProgram, RefusesOptionsItCannotUse) {
  test::TempDir folder;
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"--root", (folder / "missing").string(), "--port", "0"}, "does not exist"},
      {{"--tls-cert", (folder / "c.pem").string(), "--port", "0"}, "--tls-cert and --tls-key go together"},
      {{"--tls-cert", (folder / "c.pem").string(), "--tls-key", (folder / "k.pem").string(), "--port", "0"},
       "could not be loaded"},
  };
  for (const auto& [args, message] : cases) {
    const auto result = test::runProgram(VELMARSH_CONTENT_SERVER_BINARY, args);
    EXPECT_EQ(result.exitCode, 1) << message;
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  }
}

TEST(ContentServerProgram, ServesHttpsWithTheGivenCertificate) {
  test::TempDir folder;
  const auto certificate = test::TestCertificate::make(folder.path());
  test::BackgroundProgram program(VELMARSH_CONTENT_SERVER_BINARY,
                                  {"--port", "0", "--tls-cert", certificate.certificate.string(), "--tls-key",
                                   certificate.key.string()});
  const std::string line = program.readLine();
  ASSERT_EQ(line.rfind("listening on https://127.0.0.1:", 0), 0u) << line;
  WebClientConfig trusting;
  trusting.caFile = certificate.certificate;
  WebClient web(trusting);
  const WebResult page = web.getTextNow(line.substr(std::string("listening on ").size()) + "/generate_204");
  EXPECT_EQ(page.status, 204) << page.error;
}

}  // namespace
}  // namespace vm
