#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <future>
#include <thread>

#include "app/content-server/ContentServer.h"
#include "online/GameURL.h"
#include "online/OnlineFixture.h"
#include "platform/program/Program.h"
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
    writeFile(root / "spreadsheets" / "sheet-1" / "A-PlayStore.tsv",
              "Game Name\tPoster URL\nOne\t{base}/posters/one.png\n");
    writeFile(root / "marketing" / "doc_1.tsv", "{base}/posters/one.png,https://store.test/one,One\n");
    writeFile(root / "posters" / "one.png", test::solidPng(5, 3));
    writeFile(folder / "secret.tsv", "the secret outside the root\n");
    writeFile(folder / "secret.png", "the secret outside the root\n");
    running = std::make_unique<RunningServer>(ContentServerOptions{root});
    engine = std::make_unique<Program>();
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

TEST_F(ContentServerTest, LinksToFilesOutsideTheRootAreNotServed) {
  fs::create_symlink(folder / "secret.png", root / "posters" / "link.png");
  fs::create_symlink(folder / "secret.tsv", root / "marketing" / "link.tsv");
  fs::create_symlink(folder / "secret.tsv", root / "spreadsheets" / "sheet-1" / "C-Link.tsv");
  fs::create_symlink(root / "posters" / "one.png", root / "posters" / "inside.png");
  for (const std::string target :
       {"/posters/link.png", "/spreadsheets/d/e/link/pub?output=tsv", "/feeds/cells/sheet-1/2/public/full"}) {
    const auto [status, body] = rawGet(running->server.port(), target);
    EXPECT_NE(status.find(" 404"), std::string::npos) << target << ": " << status;
    EXPECT_EQ(body.find("secret"), std::string::npos) << target;
  }
  EXPECT_EQ(rawGet(running->server.port(), "/feeds/worksheets/sheet-1/public/full").second.find("C-Link"),
            std::string::npos)
      << "the worksheet list leaves the link out";
  EXPECT_NE(rawGet(running->server.port(), "/posters/inside.png").first.find(" 200"), std::string::npos)
      << "a link that stays inside the root is served";
}

TEST_F(ContentServerTest, TheShippedContentSyncsIntoTheCrossPromotionList) {
  RunningServer shipped(ContentServerOptions{fs::path(VELMARSH_SOURCE_DIR) / "assets" / "online"});
  EngineConfig config;
  config.services.online.feedBaseUrl = shipped.server.base();
  Program game(std::move(config));
  auto list = std::make_shared<GameURL>(GameURL::StoreLink(game.services().online.storeBaseUrl));
  list->spreadsheetId = game.services().online.spreadsheetId;
  test::syncNow(game, list);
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

/// A loopback connection to `port` that sends what the test gives it.
class RawClient {
 public:
  explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const timeval wait{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~RawClient() { ::close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  int fd() const { return fd_; }
  /// Sends `bytes` in `chunk`-sized pieces; returns how many went out before the server closed.
  std::size_t send(const std::string& bytes, std::size_t chunk = 64 * 1024) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t k = ::send(fd_, bytes.data() + sent, std::min(chunk, bytes.size() - sent), MSG_NOSIGNAL);
      if (k <= 0) break;
      sent += static_cast<std::size_t>(k);
    }
    return sent;
  }
  /// True once the server has closed the connection (whatever it answered first).
  bool closedByServer() {
    char buffer[4096];
    for (int reads = 0; reads < 1000; ++reads) {
      const ssize_t k = ::recv(fd_, buffer, sizeof buffer, 0);
      if (k == 0 || (k < 0 && errno == ECONNRESET)) return true;
      if (k < 0) return false;  // still open after the receive timeout
    }
    return false;
  }

 private:
  int fd_;
  bool connected_ = false;
};

TEST_F(ContentServerTest, AnEndlessHeaderLineOrBodyIsCutOffAndTheServerGoesOn) {
  const std::size_t hundredMegabytes = 100u << 20;
  const std::string line = "GET /generate_204 HTTP/1.1\r\nX-Pad: " + std::string(hundredMegabytes, 'x');
  const std::string body = "POST /generate_204 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000000000\r\n\r\n" +
                           std::string(hundredMegabytes, 'x');
  for (const std::string* request : {&line, &body}) {
    RawClient client(running->server.port());
    ASSERT_TRUE(client.connected());
    EXPECT_LT(client.send(*request), hundredMegabytes) << "the server stopped reading long before the end";
    EXPECT_TRUE(client.closedByServer());
  }
  EXPECT_EQ(get("/generate_204").status, 204);
}

TEST(ContentServerLimits, SlowClientsAreCutOffAtTheTimeLimitSoTheyHoldNoWorkerForLong) {
  test::TempDir folder;
  ContentServerOptions options{folder.path()};
  options.limits.workers = 4;
  options.limits.requestTime = std::chrono::milliseconds(300);
  options.limits.keepAliveIdle = std::chrono::milliseconds(300);
  RunningServer running(options);
  // Twice as many clients as workers, each sending a byte of its request head now and then.
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 8; ++i) {
    slow.push_back(std::make_unique<RawClient>(running.server.port()));
    ASSERT_TRUE(slow.back()->connected());
    slow.back()->send("G");
  }
  for (int drip = 0; drip < 5; ++drip) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (auto& client : slow) client->send("E");
  }
  Program engine;
  EXPECT_EQ(engine.services().web->getTextNow(running.server.base() + "/generate_204").status, 204)
      << "a normal client is served once the slow ones hold no worker";
  for (auto& client : slow) EXPECT_TRUE(client->closedByServer()) << "a slow client is cut off at the time limit";

  RawClient idle(running.server.port());
  ASSERT_TRUE(idle.connected());
  idle.send("GET /generate_204 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_TRUE(idle.closedByServer()) << "a kept-alive connection is closed once idle";
}

TEST(ContentServerLimits, StoppingClosesIdleKeptAliveConnectionsAtOnce) {
  test::TempDir folder;
  ContentServerOptions options{folder.path()};
  options.port = 0;
  options.limits.keepAliveIdle = std::chrono::hours(1);
  ContentServer server(options);
  server.bind();
  std::thread serving([&] { server.serve(); });
  while (!server.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // One client kept alive after its answer, as a game's web client keeps its connection.
  RawClient idle(server.port());
  ASSERT_TRUE(idle.connected());
  idle.send("GET /generate_204 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  char answer[256] = {};
  ASSERT_GT(::recv(idle.fd(), answer, sizeof answer - 1, 0), 0);
  EXPECT_EQ(std::string(answer).rfind("HTTP/1.1 204", 0), 0u) << answer;

  auto stopped = std::async(std::launch::async, [&] {
    server.stop();
    serving.join();
  });
  // Far sooner than the hour the connection may idle; a server that waits for it would hang here.
  const bool done = stopped.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  EXPECT_TRUE(done) << "the stopping server waited for its idle client";
  EXPECT_TRUE(idle.closedByServer());
  if (!done) std::quick_exit(1);  // the serving thread cannot be joined: end here, not in a hang
}

TEST(ContentServerProgram, PrintsItsAddressServesAndStopsOnSigterm) {
  test::BackgroundProgram program(VELMARSH_CONTENT_SERVER_BINARY, {"--port", "0"});
  const std::string line = program.readLine();
  ASSERT_EQ(line.rfind("listening on http://127.0.0.1:", 0), 0u) << line;
  Program engine;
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
  test::BackgroundProgram program(
      VELMARSH_CONTENT_SERVER_BINARY,
      {"--port", "0", "--tls-cert", certificate.certificate.string(), "--tls-key", certificate.key.string()});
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
