#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A level whose way into the bay backs up, so the recording holds presses of the
// drive / reverse button as well as steering: off by a frame, the replay misses the bay.
TEST(DriveRecording, TheDriversRecordedRunReplaysThroughTheProtocolToTheSameWin) {
  test::TempDir dir;
  const auto recording = dir / "drive.jsonl";
  const auto played = test::runProgram(test::velmarshBinary(), {"--headless", "--autoplay", "--mode", "3", "--level",
                                                                "9", "--record-drive", recording.string()});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  const json result = json::parse(played.out);
  EXPECT_EQ(result["result"], "win");

  const std::string script = readAll(recording);
  EXPECT_NE(script.find(R"("method":"GearClick")"), std::string::npos);
  const std::string questions = R"({"op":"field","component":"Panel","object":"GameWinAlert","field":"shown"})"
                                "\n"
                                R"({"op":"field","component":"PlayArea","field":"TimerCounter"})"
                                "\n";
  const auto replayed = test::runProgram(
      test::velmarshBinary(),
      {"--headless", "--drive", "--scene", "Loading", "--prefs", (dir / "prefs.sqlite3").string()}, script + questions);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
  std::vector<json> replies;
  std::istringstream lines(replayed.out);
  for (std::string line; std::getline(lines, line);) replies.push_back(json::parse(line));
  ASSERT_GE(replies.size(), 2u);
  for (const json& reply : replies) ASSERT_TRUE(reply["ok"].get<bool>()) << reply.dump();
  EXPECT_TRUE(replies[replies.size() - 2]["value"].get<bool>()) << "the replay ends on the win panel";
  EXPECT_NEAR(replies.back()["value"].get<double>(), result["time"].get<double>(), 0.01);
}

TEST(DriveRecording, AFileThatCannotBeWrittenIsRefused) {
  test::TempDir dir;
  const auto played = test::runProgram(test::velmarshBinary(), {"--headless", "--autoplay", "--record-drive",
                                                                (dir / "no-such-folder" / "drive.jsonl").string()});
  EXPECT_EQ(played.exitCode, 2);
  EXPECT_NE(played.err.find("--record-drive: cannot write"), std::string::npos) << played.err;
}

}  // namespace
}  // namespace vm
