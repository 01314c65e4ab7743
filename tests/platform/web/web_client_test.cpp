/*
 * Runs WebClient against servers on this machine and checks how answers, failures, refusals,
 * pictures and certificates come back. getText and getPicture return a request at once; a worker
 * does the transfer and hands the result over, and the request turns done when the main thread
 * runs that hand-over in a frame. The tests therefore tick the engine before they read a result,
 * while getTextNow returns its result without a frame. Routes are set before a server starts, and
 * waits have a time limit so that a lost answer fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/services/Services.h"
#include "platform/web/WaitForRequest.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebFixture.h"
#include "support/LocalServer.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

namespace vm {
namespace {

using test::engineWithWeb;
using test::LocalServer;
using test::runUntilDone;

/// A component whose routine fetches one text and remembers when it resumed.
class Fetcher : public Component {
  VM_COMPONENT(Fetcher)
 public:
  // Has to be set before Fetch is started, since the routine reads it when it makes the request.
  std::string url;
  std::string body;
  bool resumed = false;

  Routine Fetch() {
    // A local of the coroutine, so the request is still there to be read after the wait.
    auto request = engine().services().web->getText(url);
    co_await WaitForRequest{request};
    // Kept apart from the body, so a routine that never resumed can be told from one that got an
    // empty text.
    resumed = true;
    body = request->text();
  }
};
VM_DEFINE_COMPONENT(Fetcher)
void Fetcher::describe(Describe<Fetcher>& d) { d.routine("Fetch", &Fetcher::Fetch); }

TEST(WebClient, ARoutineWaitsForItsRequestAndReadsTheBodyOnTheMainThread) {
  LocalServer server;
  server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello, player", "text/plain");
  });
  server.start();
  auto engine = engineWithWeb({});
  Fetcher* fetcher = nullptr;
  // The pointer is filled in when the scene is built, so the scene has to be loaded and a frame
  // run before it is used below.
  engine->registerScene("S", [&](Scene& s) { fetcher = &s.createObject("f").addComponent<Fetcher>(); });
  engine->loadScene("S");
  engine->tick();
  fetcher->url = server.base() + "/hello";
  ASSERT_TRUE(fetcher->startRoutine("Fetch"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The request is hidden inside the routine, so runUntilDone cannot watch it; this loop watches
  // the component instead.
  while (!fetcher->resumed && std::chrono::steady_clock::now() < deadline) {
    engine->tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(fetcher->resumed);
  EXPECT_EQ(fetcher->body, "hello, player");
}

// The worker hands a finished result to the main thread; only the main thread's
// run of that hand-over (the start of a frame) makes the request done.
TEST(WebClient, ResultsOnlyTurnDoneWhenTheMainThreadTakesThem) {
  LocalServer server;
  server.routes().Get("/x",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  server.start();
  // Guards posted, which the worker fills and this thread empties.
  std::mutex mutex;
  std::condition_variable handedOver;
  std::vector<std::function<void()>> posted;
  // Declared after the mutex, the condition and the queue, so it is destroyed before them; its
  // worker uses all three through the callback.
  WebClient client;
  // Takes the place of the engine's frame: the work is stored instead of run, so the test decides
  // when the main thread takes it. It has to be set before the request is made.
  client.setMainThread([&](std::function<void()> work) {
    std::lock_guard lock(mutex);
    posted.push_back(std::move(work));
    handedOver.notify_all();
  });
  auto request = client.getText(server.base() + "/x");
  std::vector<std::function<void()>> taken;
  {
    std::unique_lock lock(mutex);
    // The condition is tested under the lock, so a hand-over that came before the wait began is
    // not missed and a spurious wake-up does not end it.
    ASSERT_TRUE(handedOver.wait_for(lock, std::chrono::seconds(30), [&] { return !posted.empty(); }))
        << "the worker never handed the result over";
    // Moves the work out so that it runs without the lock. The callback takes the same mutex, so
    // work that posted more while it was held would block for good.
    taken.swap(posted);
  }
  EXPECT_FALSE(request->done()) << "the worker has finished, but the main thread has not taken the result";
  for (auto& work : taken) work();
  ASSERT_TRUE(request->done());
  EXPECT_EQ(request->result(), WebResultKind::Success);
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->error(), "");
}

struct FailureCase {
  const char* name;
  const char* path;  // on the test server; the server answers it as the case says
  WebResultKind kind;
  // Zero for each NetworkError case, even for a body over the cap, where the server did answer.
  long status;
  const char* errorPart;
};

TEST(WebClient, FailuresAreReportedByKindWithTheirText) {
  LocalServer server;
  server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  server.routes().Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  server.routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
    // The length of 5000 is announced with the answer, so this one can be refused against the cap
    // of 1000 before the body is read.
    res.set_content(std::string(5000, 'x'), "text/plain");
  });
  server.routes().Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
    // No length up front: the cap has to stop the reading itself.
    res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      const std::string piece(700, 'y');
      // Ten pieces of 700 make 7000 bytes. The second piece already brings the total to 1400, over
      // the cap of 1000.
      for (int i = 0; i < 10; ++i) sink.write(piece.data(), piece.size());
      sink.done();
      return true;
    });
  });
  server.start();
  test::SilentListener silent;
  WebClientConfig config;
  config.maxBodyBytes = 1000;
  // Ends the case that never answers after a second, well inside the 30 seconds that runUntilDone
  // allows.
  config.timeoutSeconds = 1.0;
  auto engine = engineWithWeb(config);

  const std::vector<std::pair<std::string, FailureCase>> cases{
      {server.base() + "/missing", {"404", "", WebResultKind::HttpError, 404, "404"}},
      {server.base() + "/broken", {"500", "", WebResultKind::HttpError, 500, "500"}},
      {server.base() + "/big", {"over the cap", "", WebResultKind::NetworkError, 0, "larger than the limit of 1000"}},
      {server.base() + "/big-chunked",
       {"over the cap, chunked", "", WebResultKind::NetworkError, 0, "larger than the limit of 1000"}},
      {"http://127.0.0.1:" + std::to_string(test::closedPort()) + "/",
       {"refused", "", WebResultKind::NetworkError, 0, "connect"}},
      {silent.base() + "/", {"never answers", "", WebResultKind::NetworkError, 0, "timed out"}},
  };
  // The cases share one engine, so this also shows that the client goes on working after a
  // failure.
  for (const auto& [url, c] : cases) {
    auto request = engine->services().web->getText(url);
    ASSERT_TRUE(runUntilDone(*engine, *request)) << c.name;
    EXPECT_EQ(request->result(), c.kind) << c.name;
    EXPECT_EQ(request->status(), c.status) << c.name;
    EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << c.name << ": " << request->error();
    // No part of a body that went over the cap is given out.
    EXPECT_EQ(request->text(), "") << c.name;
  }
}

TEST(WebClient, RefusedAddressesAndOfflineFailWithoutARequest) {
  LocalServer server;
  server.routes().Get("/",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("up", "text/plain"); });
  server.start();
  struct Case {
    const char* name;
    bool offline;
    std::string url;
    const char* errorPart;
  };
  const std::vector<Case> cases{
      {"offline", true, server.base() + "/", "offline"},
      {"plain http to another host", false, "http://example.com/", "needs https"},
      {"a file", false, "file:///etc/passwd", "only http and https"},
      {"not an address", false, "::not an address::", "not a web address"},
  };
  for (const Case& c : cases) {
    // Whether the client is offline is part of its configuration, so each case needs an engine of
    // its own.
    WebClientConfig config;
    config.offline = c.offline;
    auto engine = engineWithWeb(config);
    auto request = engine->services().web->getText(c.url);
    EXPECT_FALSE(request->done()) << c.name << ": a refusal is handed over at the next frame like any result";
    // One frame has to be enough, since a refusal waits for no server.
    engine->tick();
    ASSERT_TRUE(request->done()) << c.name;
    EXPECT_EQ(request->result(), WebResultKind::NetworkError) << c.name;
    EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << c.name << ": " << request->error();
    // The blocking call has to obey the same rules as the queued one.
    WebResult now = engine->services().web->getTextNow(c.url);
    EXPECT_EQ(now.kind, WebResultKind::NetworkError) << c.name;
  }
  // The server was up and had an answer for the offline case, so no hits means that the request
  // was stopped before it was sent.
  EXPECT_EQ(server.hits(), 0);
}

TEST(WebClient, TheAddressRuleAllowsHttpsLoopbackAndTheNetworkCheckOnly) {
  WebClientConfig config;
  // Plain http is let through for this one address and not for its host: the search page on the
  // same host is refused below.
  config.networkCheckUrl = "http://www.google.com/";
  const std::vector<std::pair<std::string, bool>> cases{
      {"https://feeds.example.com/feeds/worksheets/x/public/full", true},
      {"http://127.0.0.1:8765/x", true},
      {"http://127.4.5.6/", true},
      {"http://localhost:9/", true},
      {"http://LOCALHOST:9/", true},
      {"http://[::1]:9/", true},
      {"http://www.google.com/", true},
      {"http://www.google.com", true},  // the same address, written without its root slash
      {"http://www.google.com/search?q=x", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost.example.com/", false},
      {"http://128.0.0.1/", false},
      {"http://10.0.0.1/", false},
      {"ftp://127.0.0.1/", false},
      {"file:///etc/passwd", false},
      {"gopher://localhost/", false},
  };
  for (const auto& [url, allowed] : cases) {
    // refuseAddress gives a reason when it refuses and nothing when it allows, hence the negation.
    EXPECT_EQ(!refuseAddress(config, url).has_value(), allowed) << url;
  }
}

TEST(WebClient, PicturesAreDecodedAndBadOnesAreErrorsWithTheirText) {
  LocalServer server;
  const std::string png = test::solidPng(3, 2, 0x11223344u);
  server.routes().Get("/good.png",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
  server.routes().Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>not a picture</html>", "image/png");
  });
  server.routes().Get("/cut.png", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(png.substr(0, png.size() / 2), "image/png");
  });
  server.routes().Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
    // There is a header and no pixel data, so the refusal has to come from the width it declares,
    // 4097 against a limit of 4096.
    res.set_content(test::pngHeaderOnly(kMaxPictureSide + 1, 10), "image/png");
  });
  server.start();
  auto engine = engineWithWeb({});

  auto good = engine->services().web->getPicture(server.base() + "/good.png");
  ASSERT_TRUE(runUntilDone(*engine, *good));
  ASSERT_EQ(good->result(), WebResultKind::Success) << good->error();
  ASSERT_TRUE(good->picture().has_value());
  EXPECT_EQ(good->picture()->width, 3);
  EXPECT_EQ(good->picture()->height, 2);
  ASSERT_TRUE(good->picture()->hasPixels());
  // The colour's highest byte is the first of the pixel and its lowest the fourth, so 0x11223344
  // is stored as 11, 22, 33, 44.
  EXPECT_EQ((*good->picture()->pixels)[0], 0x11);
  EXPECT_EQ((*good->picture()->pixels)[3], 0x44);
  EXPECT_EQ(good->picture()->name, server.base() + "/good.png");

  // The texts differ by how far the reading got: the garbage is not recognised as a picture, the
  // half file is recognised but fails while decoding, and the large one is stopped by its size.
  const std::vector<std::pair<std::string, std::string>> bad{
      {"/garbage.png", "could not be read"},
      {"/cut.png", "could not be decoded"},
      {"/huge.png", "more than the limit of 4096 a side"},
  };
  for (const auto& [path, errorPart] : bad) {
    auto request = engine->services().web->getPicture(server.base() + path);
    ASSERT_TRUE(runUntilDone(*engine, *request)) << path;
    // The server answered each of these normally; a picture that cannot be used still counts as a
    // NetworkError.
    EXPECT_EQ(request->result(), WebResultKind::NetworkError) << path;
    EXPECT_FALSE(request->picture().has_value()) << path;
    EXPECT_NE(request->error().find(errorPart), std::string::npos) << path << ": " << request->error();
  }
}

TEST(WebClient, HttpsWithASelfSignedCertificateIsRefusedUnlessItsCaIsTrusted) {
  // Declared before the server, so the folder with the certificate and key is removed after the
  // server has gone.
  test::TempDir folder;
  const auto certificate = test::TestCertificate::make(folder.path());
  LocalServer server(certificate.certificate, certificate.key);
  server.routes().Get("/feed",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
  server.start();

  // With the default configuration nothing vouches for the server's certificate, so the transfer
  // must fail before any text arrives.
  auto strict = engineWithWeb({});
  auto refused = strict->services().web->getText(server.base() + "/feed");
  ASSERT_TRUE(runUntilDone(*strict, *refused));
  EXPECT_EQ(refused->result(), WebResultKind::NetworkError);
  EXPECT_NE(refused->error().find("certificate"), std::string::npos) << refused->error();

  WebClientConfig trusting;
  // The certificate is self-signed, so it serves as its own authority: naming it here is enough to
  // accept the server.
  trusting.caFile = certificate.certificate;
  auto engine = engineWithWeb(trusting);
  auto accepted = engine->services().web->getText(server.base() + "/feed");
  ASSERT_TRUE(runUntilDone(*engine, *accepted));
  EXPECT_EQ(accepted->result(), WebResultKind::Success) << accepted->error();
  EXPECT_EQ(accepted->text(), "secure");
  // The blocking call has to take the same authority file into account.
  EXPECT_EQ(engine->services().web->getTextNow(server.base() + "/feed").text, "secure");
}

TEST(WebClient, AnEngineEndingWithRequestsStillRunningCancelsThemAndStopsItsWorker) {
  test::SilentListener silent;
  WebClientConfig config;
  config.timeoutSeconds = 600;  // only the engine's end can stop these
  auto engine = engineWithWeb(config);
  // The test keeps this request, and the next one is dropped at once. Ending the engine has to
  // cope with both, whoever still holds the request.
  auto held = engine->services().web->getText(silent.base() + "/held");
  engine->services().web->getText(silent.base() + "/dropped");  // nobody keeps this one
  // Three frames pass and the request is still open, so the engine really ends in the middle of a
  // transfer.
  engine->run(3);
  EXPECT_FALSE(held->done());
  // The engine ends while the request is still held; waiting for it would take the whole time limit.
  auto ended = std::async(std::launch::async,
                          [engine = std::move(engine), held = std::move(held)]() mutable { engine.reset(); });
  // 60 seconds is far below the 600 second time limit, so being ready in time means that the
  // request was cancelled and did not run out. The future of std::async also waits in its
  // destructor, so a hang is reported here but the test ends only when the engine does.
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(60)), std::future_status::ready)
      << "the engine waited for a request that never ends";
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

TEST(AnswersOwed, ARequestIsOwedUntilItsResultIsHandedOverAndThenLandsInTheNextFrame) {
  // However slow the answer, waiting for none to be owed before a frame makes the frame
  // that sees it done the one after the request: the same frames every run.
  std::atomic<bool> answer{false};
  // Declared after answer, so the server, whose handler reads that flag, is destroyed first.
  LocalServer server;
  server.routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    while (!answer.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    res.set_content("late", "text/plain");
  });
  server.start();
  auto engine = engineWithWeb({});
  auto request = engine->services().web->getText(server.base() + "/slow");
  // Gives the worker time to send the request, so the count below is taken while the server is
  // holding back its answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(engine->services().answersOwed(), 1u) << "the server has not answered yet";
  answer = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // No frame is run in this loop. The count falls to 0 when the worker hands the result over,
  // which is earlier than the request turning done.
  while (engine->services().answersOwed() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(engine->services().answersOwed(), 0u);
  EXPECT_FALSE(request->done()) << "no frame has run yet";
  // The result was already waiting, so this first frame must be the one that makes the request
  // done.
  engine->tick();
  EXPECT_TRUE(request->done());
  EXPECT_EQ(request->text(), "late");
}

}  // namespace
}  // namespace vm
