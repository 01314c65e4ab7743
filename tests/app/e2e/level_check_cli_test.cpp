/*
 * Runs the game binary with --check-levels and reads its standard output as one JSON object per
 * line. The first test checks the project's own assets; the other two damage a temporary copy of
 * the world and level folders and expect exit status 1 with the damage named. With a readable
 * world the output is one line per level, in order of mode and level, and a summary last, so a
 * level's line is found by its index. The helpers at the top run the program and move JSON between
 * files, output and tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path kAssets = fs::path(VELMARSH_SOURCE_DIR) / "assets";

// The parser throws on text that is not valid JSON or UTF-8, so one malformed output line fails
// the calling test. Empty output gives an empty vector, which is why callers assert the size
// before they index.
std::vector<json> jsonLines(const std::string& out) {
  std::vector<json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

test::ProgramResult checkLevels(const fs::path& assets) {
  return test::runProgram(test::velmarshBinary(),
                          {"--headless", "--check-levels", "--set", "storage.assets_dir=" + assets.string()});
}

json readJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

// Truncating leaves no tail of a longer old text, and the temporary stream closes at the end of
// the statement, so the program started next reads the whole document.
void writeJson(const fs::path& file, const json& doc) { std::ofstream(file, std::ios::trunc) << doc.dump(2); }

TEST(LevelCheckCli, EveryShippedLevelPassesEveryCheckAndIsMeasured) {
  test::TempDir dir;
  const fs::path document = dir / "levels.json";
  const test::ProgramResult run = test::runProgram(
      test::velmarshBinary(),
      {"--headless", "--check-levels", "--json", document.string(), "--set", "storage.assets_dir=" + kAssets.string()});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::vector<json> lines = jsonLines(run.out);
  ASSERT_EQ(lines.size(), 31u);
  for (std::size_t i = 0; i < 30; ++i) {
    const json& line = lines[i];
    // With ten levels a mode, the two numbers give the index: level 1-1 is 11 - 11 = 0, level 2-9
    // is 29 - 11 = 18 and level 3-10 is 40 - 11 = 29.
    EXPECT_EQ(line["mode"].get<int>() * 10 + line["level"].get<int>() - 11, static_cast<int>(i));
    EXPECT_EQ(line["passed"], true) << line;
    // Looks for the name of each check alone; whether the level met them is what "passed" above
    // tells.
    for (const char* check : {"start", "start ahead", "checkpoints", "parking", "heading", "clear", "traffic", "route"})
      EXPECT_TRUE(line["checks"].contains(check)) << line["file"] << " did not report " << check;
    const json& difficulty = line["difficulty"];
    EXPECT_EQ(difficulty["planned"], true) << line["file"] << ": the driver plans the whole level";
    EXPECT_GT(difficulty["score"].get<double>(), 0) << line["file"];
    // A route has to have a real length, while the measures below may be zero, as for a level that
    // climbs no floor.
    EXPECT_GT(difficulty["route_m"].get<double>(), 20) << line["file"];
    for (const char* measure : {"direction_changes", "narrowest_m", "bay_m", "traffic_crossings", "floors_climbed"})
      EXPECT_GE(difficulty[measure].get<double>(), 0) << line["file"] << " " << measure;
  }
  EXPECT_EQ(lines.back()["levels"], 30);
  EXPECT_EQ(lines.back()["passed"], 30);
  for (const char* mode : {"1", "2", "3"}) {
    // Modes are string keys here because JSON object keys are text. The test holds the correlation
    // to its mathematical range and asks for no particular strength.
    const double r = lines.back()["rank_correlation"][mode].get<double>();
    EXPECT_TRUE(r >= -1 && r <= 1) << mode << ": " << r;
  }
  // The file holds the same lines and summary as one document.
  const json written = readJson(document);
  // Fatal, because indexing a const JSON array past its end is undefined.
  ASSERT_EQ(written["levels"].size(), 30u);
  for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(written["levels"][i], lines[i]);
  EXPECT_EQ(written["summary"], lines.back());
}

TEST(LevelCheckCli, BrokenFilesFailWithStatusOneNamingFileLevelAndField) {
  test::TempDir dir;
  fs::copy(kAssets / "world", dir / "world", fs::copy_options::recursive);
  fs::copy(kAssets / "levels", dir / "levels", fs::copy_options::recursive);
  // Level 2-9 wants a heading near 270: a place turned to face north cannot meet it.
  json level29 = readJson(dir / "levels" / "level-2-9.json");
  // A car along this place faces 0 or 180, and both are 90 degrees away from 270.
  level29["parking"]["heading"] = 0;
  writeJson(dir / "levels" / "level-2-9.json", level29);
  // Level 1-6 copies the route of level 1-5.
  json level16 = readJson(dir / "levels" / "level-1-6.json");
  level16["checkpoints"] = readJson(dir / "levels" / "level-1-5.json")["checkpoints"];
  writeJson(dir / "levels" / "level-1-6.json", level16);
  // This is well-formed JSON, so the refusal has to come from the version number and not from the
  // parser.
  std::ofstream(dir / "levels" / "level-3-3.json", std::ios::trunc) << R"({"format":"velmarsh-level","version":7})";

  const test::ProgramResult run = checkLevels(dir.path());
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<json> lines = jsonLines(run.out);
  ASSERT_EQ(lines.size(), 31u);
  // Dumps the whole failure list as text, so a search finds the expected message even when the
  // level has other failures beside it. The indices follow mode and level: 2-9 is 18, 1-6 is 5 and
  // 3-3 is 22.
  const auto failuresOf = [&](int index) { return lines[static_cast<std::size_t>(index)]["failures"].dump(); };
  EXPECT_NE(failuresOf(18).find("level-2-9.json: level 2-9: parking.heading: a car along the place faces 0 or the "
                                "opposite way, which the rule 270 refuses"),
            std::string::npos)
      << failuresOf(18);
  EXPECT_NE(failuresOf(5).find("level-1-6.json: level 1-6: checkpoints: the same route as level 1-5"),
            std::string::npos)
      << failuresOf(5);
  EXPECT_NE(failuresOf(22).find("level-3-3.json: version: version 7 is not supported"), std::string::npos)
      << failuresOf(22);
  // Three files were changed but four levels fail, since a shared route counts against both of its
  // levels: 30 - 4 = 26.
  EXPECT_EQ(lines.back()["passed"], 26) << "1-5 and 1-6 share a route, 2-9 and 3-3 are broken";

  fs::remove(dir / "world" / "world.json");
  const test::ProgramResult noWorld = checkLevels(dir.path());
  EXPECT_EQ(noWorld.exitCode, 1);
  EXPECT_NE(noWorld.out.find("world.json: cannot be read"), std::string::npos) << noWorld.out;
}

TEST(LevelCheckCli, FilesOfBadBytesOrNotRegularFilesFailWithStatusOneNamingTheFileInValidJson) {
  test::TempDir dir;
  fs::copy(kAssets / "world", dir / "world", fs::copy_options::recursive);
  fs::copy(kAssets / "levels", dir / "levels", fs::copy_options::recursive);
  // The bytes ff and fe never occur in UTF-8, and c3 opens a two-byte character that the quote
  // does not finish. A report that copied them raw would not parse in jsonLines.
  std::ofstream(dir / "levels" / "level-1-2.json", std::ios::trunc) << "{\"format\": \"velmarsh-\xff\xfe\xc3\"}";
  fs::remove(dir / "levels" / "level-1-3.json");
  fs::create_directory(dir / "levels" / "level-1-3.json");
  fs::remove(dir / "levels" / "level-1-4.json");
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
  // checker that simply opened the file would hang.
  ASSERT_EQ(mkfifo((dir / "levels" / "level-1-4.json").c_str(), 0600), 0);

  const test::ProgramResult run = checkLevels(dir.path());
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<json> lines = jsonLines(run.out);  // each line parses
  ASSERT_EQ(lines.size(), 31u);
  const std::pair<int, std::string> expected[] = {{1, "level-1-2.json: not valid JSON: "},
                                                  {2, "level-1-3.json: is a folder"},
                                                  {3, "level-1-4.json: is a FIFO, not a regular file"}};
  for (const auto& [index, failure] : expected) {
    const json& line = lines[static_cast<std::size_t>(index)];
    EXPECT_EQ(line["passed"], false);
    ASSERT_EQ(line["failures"].size(), 1u) << line;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The parser's own words after the prefix are left open.
    EXPECT_EQ(line["failures"][0].get<std::string>().rfind(failure, 0), 0u) << line;
  }

  std::ofstream(dir / "world" / "world.json", std::ios::trunc) << "{\"\xff\": 1}";
  const test::ProgramResult badWorld = checkLevels(dir.path());
  EXPECT_EQ(badWorld.exitCode, 1) << badWorld.err;
  const std::vector<json> worldLines = jsonLines(badWorld.out);
  // With an unreadable world the report is a single line, without level lines or a summary after
  // it.
  ASSERT_EQ(worldLines.size(), 1u);
  EXPECT_EQ(worldLines[0]["failures"][0].get<std::string>().rfind("world.json: not valid JSON: ", 0), 0u)
      << worldLines[0];
}

}  // namespace
}  // namespace vm
