/*
 * Checks the reset request of the drive protocol by running the real program and comparing state
 * hashes. A script of JSON lines goes in on standard input, and the replies come back in order,
 * one for each request, so tests find a reply by the position of its request. The main test plays
 * one session with a reset in the middle, then repeats its two halves as separate processes that
 * share a saved-state file, and expects equal hashes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

/// The replies of a `velmarsh --headless --drive --scene Loading` run on `seed` that answers `requests`.
std::vector<nlohmann::json> drive(const std::string& prefs, int seed, const std::vector<std::string>& requests) {
  std::string script;
  for (const std::string& line : requests) script += line + "\n";
  const auto run = test::runProgram(
      test::velmarshBinary(),
      {"--headless", "--drive", "--scene", "Loading", "--seed", std::to_string(seed), "--prefs", prefs}, script);
  // This is a non-fatal check because gtest's ASSERT macros need a function that returns void. A
  // line that is not JSON makes the parse below throw, which fails the test.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> replies;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) replies.push_back(nlohmann::json::parse(line));
  return replies;
}

// Keeps the order of the replies, so hashes from two runs can be compared pair by pair.
std::vector<std::string> hashesOf(const std::vector<nlohmann::json>& replies) {
  std::vector<std::string> hashes;
  for (const auto& reply : replies)
    if (reply.contains("hash")) hashes.push_back(reply["hash"]);
  return hashes;
}

// Hashes once before any waiting, to compare the starting states, and once after seven seconds
// with steering, to catch runs that drift apart later.
const std::vector<std::string> kDriveAndHash = {R"({"op":"hash"})", R"({"op":"wait","seconds":4})",
                                                R"({"op":"input","throttle":1,"steer":0.3})",
                                                R"({"op":"wait","seconds":3})", R"({"op":"hash"})"};

TEST(ResetOp, AResetRunEqualsAFreshProcessOnThatSeedAndSavedState) {
  test::TempDir dir;
  const std::vector<std::string> before = {R"({"op":"wait","seconds":4})", R"({"op":"input","throttle":1})",
                                           R"({"op":"wait","seconds":2})", R"({"op":"hash"})"};
  std::vector<std::string> requests = before;
  requests.push_back(R"({"op":"reset","seed":9})");
  // The requests now stand at fixed places: 0 to 3 before the reset, 4 the reset, 5 the first
  // hash, 6 the four-second wait and 9 the last hash. The indexes below rely on this.
  requests.insert(requests.end(), kDriveAndHash.begin(), kDriveAndHash.end());
  const auto reset = drive((dir / "reset.sqlite3").string(), 5, requests);
  // The fresh process starts on the saved state the first run left: the same run, quit instead of reset.
  const std::string fresh = (dir / "fresh.sqlite3").string();
  // The replies are dropped; this run matters for the saved state it leaves in the file, which the
  // next run opens with seed 9.
  drive(fresh, 5, before);
  const auto afterFresh = drive(fresh, 9, kDriveAndHash);

  ASSERT_EQ(reset.size(), requests.size());
  for (const auto& reply : reset) EXPECT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reset[4]["seed"], 9);
  const auto afterReset = hashesOf(reset);
  // Stops here on a wrong count, since the lines below index the hashes and skip the first one.
  ASSERT_EQ(afterReset.size(), 3u);
  EXPECT_NE(afterReset[0], afterReset[1]) << "the run before the reset is left behind";
  EXPECT_EQ(std::vector(afterReset.begin() + 1, afterReset.end()), hashesOf(afterFresh));
  // The fresh run starts at frame 0 again.
  EXPECT_EQ(reset[6]["frame"], afterFresh[1]["frame"]);
}

TEST(ResetOp, RefusesASeedThatIsNoWholeNumberAndGoesOn) {
  test::TempDir dir;
  const auto replies = drive((dir / "prefs.sqlite3").string(), 1,
                             {R"({"op":"reset","seed":-1})", R"({"op":"reset","seed":1.5})", R"({"op":"reset"})",
                              R"({"op":"step","frames":2})"});
  ASSERT_EQ(replies.size(), 4u);
  // Negative, fractional and absent seeds are each refused.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(replies[static_cast<std::size_t>(i)]["ok"], false);
  EXPECT_NE(replies[0]["error"].get<std::string>().find("'seed' must be a whole number from 0"), std::string::npos);
  // Two frames stepped give frame 2, so the refused requests advanced nothing.
  EXPECT_EQ(replies[3]["frame"], 2) << "the session went on in the same run";
}

}  // namespace
}  // namespace vm
