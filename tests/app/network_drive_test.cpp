#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

// online.offline keeps the game's network state unreachable from the first
// frame, so the paid offers show the no-network notice; without it the state
// starts reachable and only the network checks change it.
TEST(NetworkDrive, TheOfflineSettingMakesTheNetworkUnreachable) {
  for (const bool offline : {true, false}) {
    test::TempDir dir;
    std::vector<std::string> args = {"--headless", "--drive", "--scene", "Loading", "--prefs",
                                     (dir / "prefs.sqlite3").string()};
    if (offline) args.insert(args.end(), {"--set", "online.offline=true"});
    const auto result = test::runProgram(test::velmarshBinary(), args, R"({"op":"network"})"
                                                                       "\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(json::parse(result.out), (json{{"ok", true}, {"reachable", !offline}})) << result.out;
  }
}

}  // namespace
}  // namespace vm
