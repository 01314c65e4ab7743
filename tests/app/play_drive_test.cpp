/*
 * Plays one level through the --drive protocol in three separate processes that share a
 * saved-state file. The first run measures the clock and the car's movement and reports where the
 * wall and the parking place stand; the second uses the wall's pose to stage a crash, the third
 * the parking pose to stage a win. Requests are queued in full before a process starts, and
 * replies are picked by position, so a request added or removed in a script shifts the index of
 * the replies after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

/// One velmarsh --drive process answering requests one line at a time.
class DriveScript {
 public:
  // A dump without indentation has no line breaks, and those inside strings are escaped, so a
  // request stays on one line as the protocol needs.
  void add(const json& request) { lines_ += request.dump() + "\n"; }
  // Sends the whole script as standard input, so no request can depend on a reply from the same
  // run; that is why the poses found in step 1 are used in later runs. A wrong exit status does
  // not stop the test here, so callers assert the number of replies before indexing.
  std::vector<json> run(const std::string& prefs) {
    const auto result = test::runProgram(test::velmarshBinary(),
                                         {"--headless", "--drive", "--scene", "Loading", "--prefs", prefs}, lines_);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<json> replies;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) replies.push_back(json::parse(line));
    return replies;
  }

 private:
  std::string lines_;
};

json setInt(const char* key, int value) {
  return {{"op", "prefs.set"}, {"key", key}, {"kind", "int"}, {"value", value}};
}
json getKey(const std::string& key, const char* kind) { return {{"op", "prefs.get"}, {"key", key}, {"kind", kind}}; }
json field(const char* component, const char* name) {
  return {{"op", "field"}, {"component", component}, {"field", name}};
}

TEST(PlayDrive, ALevelPlayedThroughTheProtocolRunsCrashesAndWins) {
  test::TempDir dir;
  const std::string prefs = (dir / "prefs.sqlite3").string();

  // Step 1: the clock, driving and a crash, in level 1 of mode 1, sub-mode 1.
  DriveScript crash;
  // These five settings take replies 0 to 4; the target time, the load and the wait take 5 to 7,
  // which puts the timer at 8.
  for (auto [key, value] : {std::pair{"Mode", 1}, {"SubMode", 1}, {"Level", 1}, {"My_Car", 1}, {"TurnAround", 0}})
    crash.add(setInt(key, value));
  // Step 3 does not set this value again, but its win event shows the same 25 seconds as 00:25.00.
  crash.add({{"op", "prefs.set"}, {"key", "TargetTime"}, {"kind", "float"}, {"value", 25}});
  crash.add({{"op", "load"}, {"scene", "PlayArea"}});
  crash.add({{"op", "wait"}, {"seconds", 1}});
  crash.add(field("PlayArea", "TimerCounter"));      // 8
  crash.add({{"op", "object"}, {"tag", "Player"}});  // 9
  crash.add({{"op", "input"}, {"throttle", 1}});
  crash.add({{"op", "wait"}, {"seconds", 1.5}});
  crash.add({{"op", "object"}, {"tag", "Player"}});  // 12
  crash.add({{"op", "input"}, {"throttle", 0}, {"brake", 1}});
  crash.add({{"op", "object"}, {"name", "Wall"}});  // 14
  crash.add({{"op", "call"}, {"component", "PlayArea"}, {"method", "EnableDisable"}});
  crash.add({{"op", "object"}, {"tag", "ParkingPlace"}});  // 16
  const auto first = crash.run(prefs);
  ASSERT_EQ(first.size(), 17u);
  // The counter runs upwards; after a wait of one second the bound leaves a tenth of a second of
  // slack.
  EXPECT_GT(first[8]["value"].get<double>(), 0.9);
  const json before = first[9]["position"];
  const json after = first[12]["position"];
  // Measures x and z and leaves out the height at index 1, so a car that merely settles on its
  // wheels does not count as driven.
  const double moved =
      std::hypot(after[0].get<double>() - before[0].get<double>(), after[2].get<double>() - before[2].get<double>());
  EXPECT_GT(moved, 1.0) << "driving input moves the player's car";

  // Step 2: drive into the wall at the end of the route.
  const json wall = first[14];
  ASSERT_EQ(wall["found"], true);
  DriveScript hit;
  for (auto [key, value] : {std::pair{"Mode", 1}, {"SubMode", 1}, {"Level", 1}, {"My_Car", 1}})
    hit.add(setInt(key, value));
  hit.add({{"op", "load"}, {"scene", "PlayArea"}});
  hit.add({{"op", "wait"}, {"seconds", 0.5}});
  // The yaw in radians gives the forward direction as (sin, cos) in x and z. With a yaw of 90
  // degrees the car starts 4.5 lower in x at the same z and faces the wall along +x. Its height is
  // 0.95 below the wall's position.
  const double heading = wall["euler"][1].get<double>() * M_PI / 180;
  const json start = {wall["position"][0].get<double>() - 4.5 * std::sin(heading),
                      wall["position"][1].get<double>() - 0.95,
                      wall["position"][2].get<double>() - 4.5 * std::cos(heading)};
  hit.add({{"op", "place"}, {"tag", "Player"}, {"position", start}, {"euler", {0, wall["euler"][1], 0}}});
  hit.add({{"op", "input"}, {"throttle", 1}});
  hit.add({{"op", "wait"}, {"seconds", 1.5}});
  hit.add(field("PlayArea", "CrashAlert"));  // 9
  // The crash notice is read first and the rewind offer after a further 1.6 seconds, so each is
  // seen at its own moment.
  hit.add({{"op", "wait"}, {"seconds", 1.6}});
  hit.add(field("PlayArea", "RewindAlert"));  // 11
  const auto second = hit.run(prefs);
  ASSERT_EQ(second.size(), 12u);
  EXPECT_EQ(second[9]["value"]["shown"], true) << second[9];
  EXPECT_EQ(second[11]["value"]["shown"], true) << second[11];

  // Step 3: pass every checkpoint, stand on the parking place and win.
  const json parking = first[16];
  ASSERT_EQ(parking["found"], true);
  DriveScript win;
  for (auto [key, value] : {std::pair{"Mode", 1}, {"SubMode", 1}, {"Level", 1}, {"My_Car", 1}, {"TurnAround", 0}})
    win.add(setInt(key, value));
  // The lasting analytics front, made ready, then the level.
  win.add({{"op", "load"}, {"scene", "AnalyticsTest"}});
  win.add({{"op", "step"}, {"frames", 1}});
  win.add({{"op", "set"}, {"component", "AnalyticsManager"}, {"field", "IsFirebaseInitied"}, {"value", true}});
  win.add({{"op", "load"}, {"scene", "PlayArea"}});
  win.add({{"op", "wait"}, {"seconds", 0.5}});
  // The checkpoints are passed by calls, not by driving, and before the car is put on the parking
  // place. They take replies 10 to 13.
  for (int i = 0; i < 4; ++i) win.add({{"op", "call"}, {"component", "PlayArea"}, {"method", "EnableDisable"}});
  // The car is set down 0.05 above the place, turned along it, and left without input for the 2.5
  // seconds that follow. This process is new, so no throttle from the earlier runs carries over.
  win.add({{"op", "place"},
           {"tag", "Player"},
           {"position", {parking["position"][0], parking["position"][1].get<double>() + 0.05, parking["position"][2]}},
           {"euler", {0, parking["euler"][1], 0}}});
  win.add({{"op", "wait"}, {"seconds", 2.5}});
  win.add(field("PlayArea", "GameWinAlert"));  // 16
  // The three ones match the Mode, SubMode and Level set above.
  win.add(getKey("111STAR", "int"));
  win.add(getKey("111BESTSCORE", "int"));
  win.add(getKey("111BESTTIME", "float"));
  win.add(getKey("1SubMode1UnlockLevel", "int"));
  win.add({{"op", "events"}});
  const auto third = win.run(prefs);
  ASSERT_EQ(third.size(), 22u);
  EXPECT_EQ(third[16]["value"]["shown"], true) << third[16];
  const int stars = third[17]["value"].get<int>();
  // The exact stars, score and time are left open; the values read here also build the expected
  // event below, so the saved result and the event have to agree.
  EXPECT_GE(stars, 1);
  EXPECT_GT(third[18]["value"].get<int>(), 0);
  EXPECT_GT(third[19]["value"].get<double>(), 0.0);
  // Winning level 1 opens level 2.
  EXPECT_EQ(third[20]["value"], 2);
  // Parameters are an array of name and value pairs, so their order counts in the comparison, and
  // the values are strings: a number 1 would not equal "1".
  json params = json::array();
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, std::string>>{{"levelNo", "1"},
                                                        {"time", "00:25.00"},
                                                        {"score", std::to_string(third[18]["value"].get<int>())},
                                                        {"stars", std::to_string(stars)}})
    params.push_back(json::array({name, value}));
  const json winEvent = {{"name", "level_win"}, {"params", params}};
  const json& events = third[21]["events"];
  // Other events may stand in the list, but one has to equal the expected event as a whole,
  // without a missing or additional parameter.
  EXPECT_TRUE(std::find(events.begin(), events.end(), winEvent) != events.end()) << events.dump();
}

}  // namespace
}  // namespace vm
