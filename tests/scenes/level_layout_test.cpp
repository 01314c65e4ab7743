/*
 * Checks how level and world files are read: the shipped files must load, each field must arrive,
 * and bad input must end in a LevelDataError whose text names the file and the field. Most refusal
 * tests change one thing in a valid document, parse it and compare the start or the whole of the
 * message. The later tests work on folders, where one refused file costs only its own slot, and
 * where a cache returns its kept set until the text of a file changes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scenes/LevelLayout.h"
#include "scenes/WorldLayout.h"
#include "support/TempDir.h"

#include <fstream>

namespace vm {
namespace {

using nlohmann::json;

// Built from the source directory given at compile time, so the tests do not depend on the folder
// they are started in.
const std::filesystem::path kAssets = std::filesystem::path(VELMARSH_SOURCE_DIR) / "assets";

// Returns a new document on each call, so a test may change it freely. The checkpoints carry no
// name, which lets ReadsEveryField see the default one. The traffic car has `runnable` false and
// so needs its `wakeUp` volume; without it the level is refused.
json validLevel() {
  return json::parse(R"({
    "format": "velmarsh-level", "version": 1, "mode": 2, "level": 4,
    "obstacles": [{"name": "Barrier", "position": [1, 0, 2], "heading": 90, "size": [1, 1, 3]}],
    "checkpoints": [{"position": [0, 1, 10], "size": [5, 3, 1]}, {"position": [0, 1, 20], "size": [5, 3, 1]}],
    "parking": {"position": [0, 0, 30], "heading": 300, "size": [3, 0.05, 5.5]},
    "traffic": [{"name": "AICar", "start": [10, 0, 0], "loop": "No", "topSpeed": 18, "turnSpeed": 5,
                 "distance": 3, "runnable": false, "route": [[10, 0, 0], [10, 0, 20]],
                 "wakeUp": {"position": [0, 1, 5], "size": [6, 3, 2]}}]
  })");
}

TEST(LevelLayout, EveryShippedLevelLoadsInLevelObjectOrder) {
  const LevelSet set = loadLevelSet(kAssets / "levels");
  EXPECT_TRUE(set.refused.empty()) << set.refused.begin()->second;
  const auto& levels = set.levels;
  ASSERT_EQ(levels.size(), 30u);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // With ten levels to a mode, the slot is mode * 10 + level - 11: level 1-1 gives 0, level 2-1
    // gives 10 and level 3-10 gives 29. Code that indexes the set by slot relies on this order.
    EXPECT_EQ(levels[i].mode * 10 + levels[i].level - 11, static_cast<int>(i));
    EXPECT_GE(levels[i].checkpoints.size(), 4u) << "the parking place appears through checkpoint progress";
    EXPECT_FALSE(levels[i].traffic.empty());
  }
}

TEST(LevelLayout, ReadsEveryField) {
  const LevelLayout l = parseLevelLayout(validLevel().dump(), "level-2-4.json");
  EXPECT_EQ(l.mode, 2);
  EXPECT_EQ(l.level, 4);
  ASSERT_EQ(l.obstacles.size(), 1u);
  EXPECT_EQ(l.obstacles[0].name, "Barrier");
  EXPECT_EQ(l.obstacles[0].heading, 90);
  EXPECT_EQ(l.checkpoints[1].position, (Vec3{0, 1, 20}));
  // The document gives no name here, so this is the parser's default.
  EXPECT_EQ(l.checkpoints[0].name, "CheckPoint");
  EXPECT_EQ(l.parking.heading, 300);
  ASSERT_EQ(l.traffic.size(), 1u);
  EXPECT_FALSE(l.traffic[0].loop);
  EXPECT_FALSE(l.traffic[0].runnable);
  // Stops the test if the volume is absent, as the next line dereferences it.
  ASSERT_TRUE(l.traffic[0].wakeUp);
  EXPECT_EQ(l.traffic[0].wakeUp->size, (Vec3{6, 3, 2}));
}

TEST(LevelLayout, ObstaclesGiveTheirKindAndAKindWithoutASizeTakesItsModelsSize) {
  json doc = validLevel();
  // The first entry has no kind and must come out as a box. The cone, the hatchback and the
  // bollard leave out their size, while the wall and the other parked car give one that must win
  // over the default.
  doc["obstacles"] = json::parse(R"([
    {"position": [0, 0, 0], "size": [1, 1, 3]},
    {"kind": "cone", "position": [1, 0, 0]},
    {"kind": "wall", "position": [2, 0, 0], "size": [8, 2.5, 0.3]},
    {"kind": "parked_car", "position": [3, 0, 0], "size": [2, 2, 5.1], "colour": "#1E90Ff"},
    {"kind": "parked_car", "position": [4, 0, 0], "body": "hatchback"},
    {"kind": "bollard", "position": [5, 0, 0]}
  ])");
  const LevelLayout l = parseLevelLayout(doc.dump(), "level-2-4.json");
  // A fatal check, because the loop below uses the same index for the six expected entries.
  ASSERT_EQ(l.obstacles.size(), 6u);
  struct Expected {
    ObstacleKind kind;
    Vec3 size;
  };
  const Expected expected[] = {{ObstacleKind::Box, {1, 1, 3}},
                               {ObstacleKind::Cone, obstacleDefaultSize(ObstacleKind::Cone, CarBody::Saloon)},
                               {ObstacleKind::Wall, {8, 2.5f, 0.3f}},
                               {ObstacleKind::ParkedCar, {2, 2, 5.1f}},
                               {ObstacleKind::ParkedCar, carBodyStandingSize(CarBody::Hatchback)},
                               {ObstacleKind::Bollard, obstacleDefaultSize(ObstacleKind::Bollard, CarBody::Saloon)}};
  for (std::size_t i = 0; i < l.obstacles.size(); ++i) {
    EXPECT_EQ(l.obstacles[i].look.kind, expected[i].kind) << i;
    EXPECT_EQ(l.obstacles[i].size, expected[i].size) << i;
  }
  // If each kind had the same default size, the comparisons above could not tell whether the kind
  // was used. Two different defaults rule that out.
  EXPECT_NE(obstacleDefaultSize(ObstacleKind::Cone, CarBody::Saloon),
            obstacleDefaultSize(ObstacleKind::Wall, CarBody::Saloon));
  // A parked car of a van's length is drawn as a van; one naming its body keeps it.
  EXPECT_EQ(l.obstacles[3].look.body, CarBody::Van);
  EXPECT_EQ(l.obstacles[4].look.body, CarBody::Hatchback);
  ASSERT_TRUE(l.obstacles[3].look.colour);
  // The file writes the colour as "#1E90Ff", so hex digits are accepted in either case.
  EXPECT_EQ(*l.obstacles[3].look.colour, Color::rgba8(0x1e, 0x90, 0xff));
  EXPECT_FALSE(l.obstacles[4].look.colour);
  // Turns each kind into its name and back, so a kind missing from either direction shows up here.
  for (ObstacleKind kind : kObstacleKinds) EXPECT_EQ(obstacleKindNamed(obstacleKindName(kind)), kind);
}

TEST(LevelLayout, ABadFileIsRefusedNamingTheFileTheLevelAndTheField) {
  struct Case {
    std::function<void(json&)> spoil;
    std::string message;
  };
  // Faults in format, version and mode are reported with the file name alone; the later ones add
  // "level 2-4", which can be named once mode and level are read. The whole-number cases are
  // chosen to look valid if cut to 32 bits: 4294967297 would become version 1 and -4294967294
  // would become mode 2. The range must therefore be checked before the value is narrowed.
  const std::vector<Case> cases = {
      {[](json& j) { j["format"] = "other"; }, "level-2-4.json: format: expected \"velmarsh-level\""},
      {[](json& j) { j["version"] = 2; }, "level-2-4.json: version: version 2 is not supported"},
      {[](json& j) { j["mode"] = 4; }, "level-2-4.json: mode: must be 1 to 3"},
      {[](json& j) { j.erase("parking"); }, "level-2-4.json: level 2-4: parking: missing"},
      {[](json& j) {
         // One side of zero is enough to refuse the size, even with the other two positive.
         j["checkpoints"][1]["size"] = {5, 0, 1};
       },
       "level-2-4.json: level 2-4: checkpoints[1].size: every side must be greater than 0"},
      {[](json& j) { j["checkpoints"].erase(1); },
       "level-2-4.json: level 2-4: checkpoints: a route needs at least 2 checkpoints"},
      {[](json& j) {
         j["obstacles"][0]["position"] = {1, 2};
       },
       "level-2-4.json: level 2-4: obstacles[0].position: expected [x, y, z]"},
      {[](json& j) { j["obstacles"][0]["kind"] = "tree"; },
       "level-2-4.json: level 2-4: obstacles[0].kind: \"tree\" is not a kind (box, parked_car, cone, barrier, pillar, "
       "wall, bollard)"},
      {[](json& j) { j["obstacles"][0]["kind"] = 3; },
       "level-2-4.json: level 2-4: obstacles[0].kind: expected a string"},
      {[](json& j) { j["obstacles"][0].erase("size"); }, "level-2-4.json: level 2-4: obstacles[0].size: missing"},
      {[](json& j) { j["obstacles"][0]["colour"] = "#ff0000"; },
       "level-2-4.json: level 2-4: obstacles[0].colour: only a parked_car has a colour"},
      {[](json& j) {
         // The JSON library turns a list of pairs that start with strings into an object, so
         // update() sets these two members and leaves the obstacle's others as they were.
         j["obstacles"][0].update({{"kind", "parked_car"}, {"body", "limousine"}});
       },
       "level-2-4.json: level 2-4: obstacles[0].body: \"limousine\" is not a body (hatchback, saloon, estate, van, "
       "pickup)"},
      {[](json& j) {
         // The length is right and only the last digit is not hexadecimal, so counting characters
         // would not catch it. The next case has neither the # nor the length.
         j["obstacles"][0].update({{"kind", "parked_car"}, {"colour", "#12345g"}});
       },
       "level-2-4.json: level 2-4: obstacles[0].colour: expected a colour \"#rrggbb\""},
      {[](json& j) {
         j["obstacles"][0].update({{"kind", "parked_car"}, {"colour", "red"}});
       },
       "level-2-4.json: level 2-4: obstacles[0].colour: expected a colour \"#rrggbb\""},
      {[](json& j) { j["traffic"][0]["loop"] = "Sometimes"; },
       "level-2-4.json: level 2-4: traffic[0].loop: expected \"Yes\" or \"No\""},
      {[](json& j) { j["traffic"][0]["route"][1] = "north"; },
       "level-2-4.json: level 2-4: traffic[0].route[1]: expected [x, y, z]"},
      {[](json& j) { j["traffic"][0]["wakeUp"] = nullptr; },
       "level-2-4.json: level 2-4: traffic[0].wakeUp: a car that does not drive from the start needs a wake-up volume"},
      {[](json& j) { j["traffic"][0]["topSpeed"] = -1; },
       "level-2-4.json: level 2-4: traffic[0].topSpeed: must be greater than 0"},
      // Numbers beyond what the game can hold, and sizes beyond sane limits.
      {[](json& j) { j["version"] = 4294967297; },
       "level-2-4.json: version: 4294967297 does not fit a 32-bit whole number"},
      {[](json& j) { j["mode"] = -4294967294; },
       "level-2-4.json: mode: -4294967294 does not fit a 32-bit whole number"},
      {[](json& j) {
         // 3e38 still fits in a float, so a test for overflow alone would let it through; the
         // limit of 10000 refuses it. The heading of 1e39 below does not fit in a float, yet the
         // message shows it unchanged, so the value is checked while it is still a double.
         j["checkpoints"][1]["position"] = {0, 1, 3e38};
       },
       "level-2-4.json: level 2-4: checkpoints[1].position: 3e+38 lies beyond ±10000"},
      {[](json& j) {
         j["parking"]["size"] = {3, 0.05, 1e6};
       },
       "level-2-4.json: level 2-4: parking.size: 1000000.0 lies beyond ±10000"},
      {[](json& j) { j["obstacles"][0]["heading"] = 1e39; },
       "level-2-4.json: level 2-4: obstacles[0].heading: 1e+39 lies beyond ±3600"},
      {[](json& j) { j["traffic"][0]["topSpeed"] = 1e30; },
       "level-2-4.json: level 2-4: traffic[0].topSpeed: 1e+30 lies beyond ±1000"},
      {[](json& j) {
         j["traffic"][0]["route"][1] = {10, 0, -20000};
       },
       "level-2-4.json: level 2-4: traffic[0].route[1]: -20000 lies beyond ±10000"},
      {[](json& j) {
         // A checkpoint has the position and size a plain box needs, so its copies are valid
         // obstacles and only their number, one over the limit, is wrong.
         j["obstacles"] = json::array();
         for (int i = 0; i < 2001; ++i) j["obstacles"].push_back(j["checkpoints"][0]);
       },
       "level-2-4.json: level 2-4: obstacles: 2001 entries, more than the 2000 a list may hold"},
      {[](json& j) {
         // Each pass appends a copy of the first car, then gives car i a route of 2000 waypoints.
         // The copies made in the second and third pass already have the long route, so all four
         // cars end with 2000, or 8000 waypoints together. No single list is over its own limit of
         // 2000, which leaves the total for the whole level to refuse the file.
         for (int i = 0; i < 3; ++i) {
           j["traffic"].push_back(j["traffic"][0]);
           j["traffic"][i]["route"] = json::array();
           for (int w = 0; w < 2000; ++w) j["traffic"][i]["route"].push_back({1, 0, w % 100});
         }
       },
       "level-2-4.json: level 2-4: places 8008 objects, more than the 5000 a level may hold"},
  };
  for (const Case& c : cases) {
    json doc = validLevel();
    c.spoil(doc);
    try {
      parseLevelLayout(doc.dump(), "level-2-4.json");
      // Reached only when the parser accepted the spoiled document. The handler takes
      // LevelDataError alone, so an exception of another type also fails the test.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const LevelDataError& ex) {
      // Compares the start of the text only, so the parser may add details after it.
      EXPECT_EQ(std::string(ex.what()).rfind(c.message, 0), 0u) << ex.what();
    }
  }
  // Text that is not JSON at all must surface as the same error type as a bad field, so callers
  // have one type to catch.
  EXPECT_THROW(parseLevelLayout("{nope", "x.json"), LevelDataError);
  try {
    // 1e400 is too large even for a double, so reading the JSON text already fails and no field
    // can be named. 1e39 above does fit in a double and gets as far as the field checks.
    parseLevelLayout(R"({"format":"velmarsh-level","version":1,"mode":1,"level":1,"heading":1e400})", "x.json");
    ADD_FAILURE() << "a number beyond the double range was accepted";
  } catch (const LevelDataError& ex) {
    EXPECT_EQ(std::string(ex.what()).rfind("x.json: a number is out of range: ", 0), 0u) << ex.what();
  }
  // A file that does not exist is reported through the same error type.
  EXPECT_THROW(loadLevelLayout(kAssets / "levels" / "level-9-9.json"), LevelDataError);
}

TEST(LevelLayout, OnlyARegularFileWithinItsKindsSizeLimitIsRead) {
  test::TempDir dir;
  const std::filesystem::path large = dir / "level-1-1.json";
  // Three times 1024 * 1024 is 3145728 bytes, against a limit of 2097152. The content is only
  // spaces, which is not valid JSON either, so a message about the size shows that the size is
  // checked before parsing.
  std::ofstream(large) << std::string(3 * 1024 * 1024, ' ');
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {large, "level-1-1.json: is 3145728 bytes, more than the 2097152 bytes a level file may hold"},
      {"/dev/zero", "zero: is a device, not a regular file"},
  };
  for (const auto& [file, message] : cases) {
    try {
      loadLevelLayout(file);
      ADD_FAILURE() << file << " was read";
    } catch (const LevelDataError& ex) {
      EXPECT_EQ(std::string(ex.what()).rfind(message, 0), 0u) << ex.what();
    }
  }
  try {
    // The world loader must apply the same rule before it reads.
    loadWorldLayout("/dev/zero");
    ADD_FAILURE() << "a device was read as the world";
  } catch (const LevelDataError& ex) {
    EXPECT_EQ(std::string(ex.what()).rfind("zero: is a device, not a regular file", 0), 0u) << ex.what();
  }
}

TEST(WorldLayout, TheShippedWorldHasAFloorUnderEveryHeightAndChecksItsFields) {
  const WorldLayout world = loadWorldLayout(kAssets / "world" / "world.json");
  EXPECT_EQ(world.floors.size(), 4u);
  EXPECT_EQ(world.ramps.size(), 3u);
  try {
    // The floors go down from -10 to -20, and the error names index 1, the first entry that breaks
    // the order.
    parseWorldLayout(R"({"format":"velmarsh-world","version":1,"footprint":{"min":[0,0],"max":[1,1]},
                         "floors":[-10,-20],"ramps":[]})",
                     "world.json");
    ADD_FAILURE();
  } catch (const LevelDataError& ex) {
    EXPECT_STREQ(ex.what(), "world.json: world: floors[1]: floors must be listed from the lowest up");
  }
  // Each entry holds only the members that follow the version; the loop puts them into a version 1
  // document. The full message is compared here, not just its start.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {R"("footprint":{"min":[-3e38,0],"max":[1,1]},"floors":[0],"ramps":[])",
       "world.json: world: footprint.min: -3e+38 lies beyond ±10000"},
      {R"("footprint":{"min":[0,0],"max":[1,1]},"floors":[0, 1e39],"ramps":[])",
       "world.json: world: floors[1]: 1e+39 lies beyond ±10000"},
      {R"("footprint":{"min":[0,0],"max":[1,1]},"floors":[0],"ramps":[{"from":[0,0,0],"to":[0,5,1e5],"width":6}])",
       "world.json: world: ramps[0].to: 100000.0 lies beyond ±10000"},
  };
  for (const auto& [fields, message] : bad) {
    try {
      parseWorldLayout(R"({"format":"velmarsh-world","version":1,)" + fields + "}", "world.json");
      ADD_FAILURE() << "accepted: " << message;
    } catch (const LevelDataError& ex) {
      EXPECT_EQ(ex.what(), message);
    }
  }
}

TEST(WorldLayout, TheSecondVersionPlacesGroundPatchesAndFurnitureAndChecksThem) {
  const WorldLayout shipped = loadWorldLayout(kAssets / "world" / "world.json");
  EXPECT_GE(shipped.grounds.size(), 4u) << "the street and one deck per upper floor";
  EXPECT_FALSE(shipped.solids.empty());
  EXPECT_FALSE(shipped.kerbs.empty());
  EXPECT_FALSE(shipped.markings.empty());

  // A version 2 document with `grounds` and no `footprint`, unlike the version 1 documents above.
  // Kerbs and markings are left out to show that they are optional.
  const std::string good =
      R"("floors":[-1, 3],"grounds":[{"name":"Deck","floor":1,"min":[0,0],"max":[10,20]}],"ramps":[],
                              "solids":[{"name":"Pillar","kind":"pillar","position":[1,4,1],"size":[0.6,4,0.6]}])";
  const WorldLayout world = parseWorldLayout(R"({"format":"velmarsh-world","version":2,)" + good + "}", "world.json");
  ASSERT_EQ(world.grounds.size(), 1u);
  EXPECT_EQ(world.grounds[0].name, "Deck");
  // The floor is an index into `floors`, counted from 0, so 1 means the floor at height 3.
  EXPECT_EQ(world.grounds[0].floor, 1u);
  // `min` and `max` hold x and then z, so the 20 of [10,20] arrives as maxZ.
  EXPECT_EQ(world.grounds[0].maxZ, 20);
  ASSERT_EQ(world.solids.size(), 1u);
  EXPECT_EQ(world.solids[0].name, "Pillar");
  EXPECT_EQ(world.solids[0].look.kind, ObstacleKind::Pillar);
  EXPECT_TRUE(world.kerbs.empty()) << "furniture lists may be left out";

  // The version is part of each entry here, so that the first can ask for an unsupported one. In
  // the second, floor 1 is refused because a list of one floor has only index 0.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {R"("version":3,"floors":[0],"grounds":[],"ramps":[])",
       "world.json: world: version: version 3 is not supported (this build reads 1 and 2)"},
      {R"("version":2,"floors":[0],"grounds":[{"floor":1,"min":[0,0],"max":[1,1]}],"ramps":[])",
       "world.json: world: grounds[0].floor: must name one of the 1 floors"},
      {R"("version":2,"floors":[0],"grounds":[{"floor":0,"min":[0,0],"max":[1,-1]}],"ramps":[])",
       "world.json: world: grounds[0].max: must lie beyond min"},
      {R"("version":2,"floors":[0],"grounds":[],"ramps":[],"solids":[{"position":[0,0,0],"size":[1,0,1]}])",
       "world.json: world: solids[0].size: every side must be greater than 0"},
      {R"("version":2,"floors":[0],"grounds":[],"ramps":[],"solids":[{"kind":"kerb","position":[0,0,0]}])",
       "world.json: world: solids[0].kind: \"kerb\" is not a kind (box, parked_car, cone, barrier, pillar, wall, "
       "bollard)"},
      {R"("version":2,"floors":[0],"grounds":[],"ramps":[],"kerbs":[{"position":[0,0,1e5],"size":[1,1,1]}])",
       "world.json: world: kerbs[0].position: 100000.0 lies beyond ±10000"},
  };
  for (const auto& [fields, message] : bad) {
    try {
      parseWorldLayout(R"({"format":"velmarsh-world",)" + fields + "}", "world.json");
      ADD_FAILURE() << "accepted: " << message;
    } catch (const LevelDataError& ex) {
      EXPECT_EQ(ex.what(), message);
    }
  }
}

TEST(LevelLayout, OneRefusedFileDisablesOnlyItsOwnSlot) {
  test::TempDir folder;
  // Works on a copy of the shipped levels, so breaking files leaves the assets untouched.
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "levels"))
    std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
  // The file is there but cannot be parsed, while the one removed next cannot be opened. Each must
  // cost one slot, which leaves 28 of 30.
  std::ofstream(folder.path() / "level-2-3.json", std::ios::trunc) << R"({"format":"velmarsh-level","version":1e400})";
  std::filesystem::remove(folder.path() / "level-3-10.json");

  const LevelSet set = loadLevelSet(folder.path());
  EXPECT_EQ(set.levels.size(), 28u);
  // The lookups below use at(), which throws if the key is missing, so the count is made a fatal
  // check.
  ASSERT_EQ(set.refused.size(), 2u);
  EXPECT_EQ(set.refused.at({2, 3}).rfind("level-2-3.json: a number is out of range", 0), 0u) << set.refused.at({2, 3});
  EXPECT_EQ(set.refused.at({3, 10}).rfind("level-3-10.json: cannot be read", 0), 0u) << set.refused.at({3, 10});
  for (const LevelLayout& level : set.levels) EXPECT_FALSE(level.mode == 2 && level.level == 3);
}

TEST(LevelLayout, AKeptSetIsReusedOnlyWhileItsFilesReadTheSame) {
  test::TempDir folder;
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "levels"))
    std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
  LevelSetCache cache;
  const LevelSet& first = cache.load(folder.path());
  ASSERT_EQ(first.levels.size(), 30u);
  // Keeps the address of the level array as a sign of reuse: a set that was parsed again into a
  // new array would show another address. This and the parking position are read before the next
  // load, which may replace what `first` refers to.
  const LevelLayout* kept = first.levels.data();
  const float parkingX = first.levels[1].parking.position.x;
  EXPECT_EQ(cache.load(folder.path()).levels.data(), kept) << "unchanged files are not parsed again";

  // An edit that keeps the file's time stamp is still seen: the texts are compared, not the times.
  const auto file = folder.path() / "level-1-2.json";
  const auto stamp = std::filesystem::last_write_time(file);
  json doc = json::parse(std::ifstream(file));
  doc["parking"]["position"][0] = parkingX + 1;
  std::ofstream(file, std::ios::trunc) << doc.dump();
  // The stream above is a temporary and is closed at the end of its statement, so the restored
  // time is not overwritten by a late write.
  std::filesystem::last_write_time(file, stamp);
  // Index 1 is level 1-2, the file just edited.
  EXPECT_EQ(cache.load(folder.path()).levels[1].parking.position.x, parkingX + 1);

  // A file gone refuses its slot; put back, the slot loads again.
  const auto text = doc.dump();
  std::filesystem::remove(file);
  const LevelSet& without = cache.load(folder.path());
  EXPECT_EQ(without.levels.size(), 29u);
  EXPECT_TRUE(without.refused.contains({1, 2}));
  // Writes back the edited text, not the shipped one; the slot only has to load again.
  std::ofstream(file) << text;
  const LevelSet& back = cache.load(folder.path());
  EXPECT_EQ(back.levels.size(), 30u);
  EXPECT_TRUE(back.refused.empty());

  // Another folder with other files is read as its own.
  test::TempDir other;
  // An empty folder is not an error for the whole set: each of the 30 expected slots is refused by
  // itself. The slots are therefore fixed and not taken from the files found.
  const LevelSet& empty = cache.load(other.path());
  EXPECT_TRUE(empty.levels.empty());
  EXPECT_EQ(empty.refused.size(), 30u);
}

}  // namespace
}  // namespace vm
