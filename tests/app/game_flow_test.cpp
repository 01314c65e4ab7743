#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "support/BackgroundProgram.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

/// velmarsh-content-server on a free loopback port, serving the build's content.
class ContentServerProcess {
 public:
  ContentServerProcess() : program_(VELMARSH_CONTENT_SERVER_BINARY, {"--port", "0"}) {
    const std::string line = program_.readLine();
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) == 0) base_ = line.substr(prefix.size());
  }
  const std::string& base() const { return base_; }

 private:
  test::BackgroundProgram program_;
  std::string base_;
};

/// The game's arguments with every online setting pointed at `server` and its data in `dir`.
std::vector<std::string> pointedAt(const ContentServerProcess& server, const test::TempDir& dir,
                                   std::vector<std::string> extra) {
  std::vector<std::string> args = {"--headless", "--prefs", (dir / "prefs.sqlite3").string()};
  for (const std::string& setting :
       {"storage.data_dir=" + dir.path().string(), "online.feed_base_url=" + server.base(),
        "online.marketing_base_url=" + server.base(), "online.network_check_url=" + server.base() + "/generate_204"}) {
    args.push_back("--set");
    args.push_back(setting);
  }
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST(GameFlow, AHeadlessRunGoesFromStartUpToTheMenuWithTheServedGamesInItsSlots) {
  ContentServerProcess server;
  ASSERT_FALSE(server.base().empty());
  test::TempDir dir;
  const auto run = test::runProgram(test::velmarshBinary(), pointedAt(server, dir, {"--seconds", "12"}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("[log] Internet is Connected !"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("[log] =============loading -->======LoadScene"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Failed to sync"), std::string::npos) << run.err;
  // Seven served games without the game's own entry fill all four slots, and every poster arrives.
  EXPECT_NE(run.err.find("[log] menu: 4 of 4 more-games slots filled from 6 listed games"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("[warning] error:"), std::string::npos) << run.err;
}

/// One drive session, started in "Startup" and kept to the wall clock.
class FlowScript {
 public:
  /// Adds a request; returns its index among the replies.
  std::size_t add(const json& request) {
    lines_ += request.dump() + "\n";
    return count_++;
  }
  std::size_t call(const char* component, const char* method, json args = json::array()) {
    return add({{"op", "call"}, {"component", component}, {"method", method}, {"args", std::move(args)}});
  }
  std::size_t field(const char* component, const char* name) {
    return add({{"op", "field"}, {"component", component}, {"field", name}});
  }
  std::size_t wait(double seconds) { return add({{"op", "wait"}, {"seconds", seconds}}); }
  std::size_t pref(const char* key) { return add({{"op", "prefs.get"}, {"key", key}, {"kind", "int"}}); }
  std::vector<json> run(const ContentServerProcess& server, const test::TempDir& dir) {
    const auto result = test::runProgram(
        test::velmarshBinary(), pointedAt(server, dir, {"--drive", "--set", "engine.pacing=real_time"}), lines_);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<json> replies;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) replies.push_back(json::parse(line));
    EXPECT_EQ(replies.size(), count_) << result.err;
    replies.resize(count_);
    return replies;
  }

 private:
  std::string lines_;
  std::size_t count_ = 0;
};

bool hasScene(const json& reply, const char* scene) {
  const json& scenes = reply["scenes"];
  return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

// From the start-up through the menu to level 1 of mode 1, sub-mode 1: a crash
// paid for with a rewarded video rewinds; without a video the try-again panel
// shows; declining leads to the loss panel, whose free unlock pays with a video
// for the next level.
TEST(GameFlow, RewardedVideosPayForTheRewindAndTheFreeUnlockThroughTheProtocol) {
  ContentServerProcess server;
  ASSERT_FALSE(server.base().empty());
  test::TempDir dir;
  FlowScript s;
  s.wait(4);
  const auto menu = s.add({{"op", "scenes"}});
  const auto slots = s.field("ChooseMode", "moreGamesURL");
  s.call("ChooseMode", "RateUs");
  s.call("ChooseMode", "ModeSelect", {1});
  s.call("ChooseMode", "SubModeClick", {1});
  s.call("ChooseMode", "SelectLevel", {1});
  s.wait(4);
  const auto level = s.add({{"op", "scenes"}});

  // A crash, the offer accepted, a video that pays.
  s.call("PlayArea", "GameCrashMethod");
  s.wait(1.6);
  const auto offer = s.field("PlayArea", "RewindAlert");
  s.add({{"op", "click"}, {"object", "RewindAcceptButton"}});
  const auto frozen = s.add({{"op", "timescale"}});
  s.wait(3.2);
  const auto rewinding = s.field("PlayArea", "RewindObject");
  const auto offerAfter = s.field("PlayArea", "RewindAlert");
  const auto rewindKey = s.pref("Rewind");
  const auto thawed = s.add({{"op", "timescale"}});

  // The level again, crashed, and no video to be had.
  s.call("PlayArea", "RestartClick");
  s.wait(4);
  s.call("PlayArea", "GameCrashMethod");
  s.wait(1.6);
  s.add({{"op", "ads"}, {"available", false}});
  s.add({{"op", "click"}, {"object", "RewindAcceptButton"}});
  const auto tryAgain = s.field("PlayArea", "TryAgainAlert");
  const auto noRewind = s.pref("Rewind");

  // Declined: the loss panel; its next button offers the locked level 2 for a video.
  s.add({{"op", "click"}, {"object", "CloseTryAgainButton"}});
  s.add({{"op", "click"}, {"object", "RewindDeclineButton"}});
  s.add({{"op", "ads"}, {"available", true}, {"outcome", "reward"}});
  s.add({{"op", "click"}, {"object", "LossNextButton"}});
  const auto unlockOffer = s.field("PlayArea", "FreeUnlockAlert");
  s.add({{"op", "click"}, {"object", "UnlockFreeButton"}});
  s.wait(3.2);
  const auto loading = s.add({{"op", "scenes"}});
  const auto levelAfter = s.pref("Level");
  const auto opened = s.pref("1SubMode1UnlockLevel");
  const auto unlockKey = s.pref("Unlock1_1");
  const auto links = s.add({{"op", "links"}});

  const auto r = s.run(server, dir);
  ASSERT_EQ(r.size(), s.add({}));
  EXPECT_TRUE(hasScene(r[menu], "ChooseMode")) << r[menu];
  EXPECT_EQ(r[slots]["value"].size(), 4u) << r[slots];
  EXPECT_TRUE(hasScene(r[level], "PlayArea")) << r[level];
  EXPECT_EQ(r[offer]["value"]["shown"], true) << r[offer];
  EXPECT_EQ(r[frozen]["value"], 0.0) << "the video freezes the game";
  EXPECT_EQ(r[rewinding]["value"]["active"], true) << "the rewind runs: its slider shows " << r[rewinding];
  EXPECT_EQ(r[offerAfter]["value"]["shown"], false) << r[offerAfter];
  EXPECT_EQ(r[rewindKey]["value"], 0);
  EXPECT_EQ(r[thawed]["value"], 1.0);
  EXPECT_EQ(r[tryAgain]["value"]["shown"], true) << r[tryAgain];
  EXPECT_EQ(r[noRewind]["value"], 0);
  EXPECT_EQ(r[unlockOffer]["value"]["shown"], true) << r[unlockOffer];
  EXPECT_TRUE(hasScene(r[loading], "Loading")) << r[loading];
  EXPECT_EQ(r[levelAfter]["value"], 2);
  EXPECT_EQ(r[opened]["value"], 2);
  EXPECT_EQ(r[unlockKey]["value"], 123456);
  const json& opens = r[links]["links"];
  EXPECT_NE(
      std::find(opens.begin(), opens.end(), "https://play.google.com/store/apps/details?id=com.korvadel.velmarsh"),
      opens.end())
      << opens;
}

}  // namespace
}  // namespace vm
