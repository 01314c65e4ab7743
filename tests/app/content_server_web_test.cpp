#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <thread>

#include "app/content-server/ContentServer.h"
#include "support/TempDir.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

/// A content server that also serves a browser build's folder with a page, a wasm and a stray file.
struct WebPageServer : ::testing::Test {
  test::TempDir folder;
  fs::path web = folder / "build-web";
  std::unique_ptr<ContentServer> server;
  std::thread serving;

  void SetUp() override {
    fs::create_directories(web);
    std::ofstream(web / "index.html") << "<!doctype html><title>the page</title>";
    std::ofstream(web / "velmarsh.wasm", std::ios::binary) << std::string("\0asm\1\0\0\0", 8);
    std::ofstream(web / "CMakeCache.txt") << "not for the page";
    ContentServerOptions options{fs::path(VELMARSH_SOURCE_DIR) / "assets" / "online"};
    options.port = 0;
    options.webFolder = web;
    server = std::make_unique<ContentServer>(options);
    server->bind();
    serving = std::thread([this] { server->serve(); });
    while (!server->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    server->stop();
    serving.join();
  }
  httplib::Result get(const std::string& path) { return httplib::Client("127.0.0.1", server->port()).Get(path); }
};

TEST_F(WebPageServer, ServesThePageItsFilesByTypeAndTheContentIsolated) {
  const std::vector<std::tuple<std::string, int, std::string>> cases{
      {"/", 200, "text/html; charset=UTF-8"},
      {"/index.html", 200, "text/html; charset=UTF-8"},
      {"/velmarsh.wasm", 200, "application/wasm"},
      {"/generate_204", 204, ""},
  };
  for (const auto& [path, status, type] : cases) {
    const auto answer = get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, status) << path;
    if (!type.empty()) {
      EXPECT_EQ(answer->get_header_value("Content-Type"), type) << path;
    }
    // Shared memory and the finest clock need the page and all it loads isolated.
    EXPECT_EQ(answer->get_header_value("Cross-Origin-Opener-Policy"), "same-origin") << path;
    EXPECT_EQ(answer->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp") << path;
  }
  EXPECT_EQ(get("/")->body, "<!doctype html><title>the page</title>");
  EXPECT_EQ(get("/velmarsh.wasm")->body.size(), 8u);
}

TEST_F(WebPageServer, ServesNothingElseFromTheFolder) {
  for (const std::string path :
       {"/CMakeCache.txt", "/velmarsh.data", "/build-web/index.html", "/../build-web/index.html"}) {
    const auto answer = get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_GE(answer->status, 400) << path;
    EXPECT_EQ(answer->body.find("not for the page"), std::string::npos) << path;
  }
}

}  // namespace
}  // namespace vm
