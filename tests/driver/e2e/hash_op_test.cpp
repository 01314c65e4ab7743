/*
 * Runs the velmarsh binary twice with one script and one seed and compares the hashes it replies
 * with. The helper sends one JSON command per line and keeps the hashes in reply order, so index 0
 * is from before the throttle input and index 1 from after it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

/// The replies of one `velmarsh --drive` run of level 2-4 that asks for the hash before and after driving.
std::vector<nlohmann::json> hashesOfARun(const std::string& prefs) {
  std::string script;
  for (const char* line :
       {R"({"op":"prefs.set","key":"Mode","kind":"int","value":2})",
        R"({"op":"prefs.set","key":"Level","kind":"int","value":4})", R"({"op":"load","scene":"Loading"})",
        R"({"op":"wait","seconds":4})", R"({"op":"hash"})", R"({"op":"input","throttle":1,"steer":0.2})",
        R"({"op":"wait","seconds":2})", R"({"op":"hash"})"})
    script += std::string(line) + "\n";
  const auto run = test::runProgram(
      test::velmarshBinary(), {"--headless", "--drive", "--scene", "Loading", "--seed", "5", "--prefs", prefs}, script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<nlohmann::json> hashes;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) {
    const nlohmann::json reply = nlohmann::json::parse(line);
    EXPECT_EQ(reply["ok"], true) << line;
    // Replies to the other commands carry no hash and are only checked for ok.
    if (reply.contains("hash")) hashes.push_back(reply["hash"]);
  }
  return hashes;
}

TEST(HashOp, TheSameRunGivesTheSameHashesAndDrivingChangesThem) {
  // Each run gets its own prefs file, so nothing the first run stores there can reach the second.
  test::TempDir dir;
  const auto first = hashesOfARun((dir / "first.sqlite3").string());
  const auto second = hashesOfARun((dir / "second.sqlite3").string());
  // Stops here on a wrong count, because the lines below index both entries.
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].get<std::string>().size(), 16u);
  EXPECT_NE(first[0], first[1]) << "the car moved";
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace vm
