// The game finds its data files beside the program, built or installed, and a
// refused level file disables only its own level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

/// Plays level `level` of mode 1 for a moment and returns the replies and the log.
struct LevelRun {
  // One reply for each request, in order: four settings, the load, the step and the object query,
  // seven in a full run.
  std::vector<json> replies;
  // Everything the program wrote to standard error.
  std::string log;
};

// Stores the choice of level, loads the play scene and then asks for the checkpoint. The program
// must end with status 0 even when the level cannot be played; callers tell the outcome from the
// replies and the log.
LevelRun playLevel(const std::string& program, const fs::path& prefs, int level, std::vector<std::string> extra = {}) {
  std::string script;
  // The first entry spells out std::pair so that the list's type can be deduced; the bare braces
  // after it follow that type.
  for (auto [key, value] : {std::pair{"Mode", 1}, {"SubMode", 1}, {"Level", level}, {"My_Car", 1}})
    script += json{{"op", "prefs.set"}, {"key", key}, {"kind", "int"}, {"value", value}}.dump() + "\n";
  // The query comes after five frames, so the scene has had time to set up, and it comes last
  // because hasCheckpoint() looks at the last reply.
  script += R"({"op":"load","scene":"PlayArea"})"
            "\n"
            R"({"op":"step","frames":5})"
            "\n"
            R"({"op":"object","tag":"CheckPoint"})"
            "\n";
  std::vector<std::string> args{"--headless", "--drive", "--scene", "Loading", "--prefs", prefs.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto result = test::runProgram(program, args, script);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  LevelRun run{{}, result.err};
  std::istringstream out(result.out);
  for (std::string line; std::getline(out, line);) run.replies.push_back(json::parse(line));
  return run;
}

// A playable level has an object tagged CheckPoint. The emptiness test comes first because back()
// on an empty vector is undefined.
bool hasCheckpoint(const LevelRun& run) { return !run.replies.empty() && run.replies.back()["found"] == true; }

TEST(VelmarshInstall, TheInstalledGameRunsFromItsPrefixWithItsDataFiles) {
  test::TempDir prefix;
  // Installs the existing build into a temporary prefix, so nothing on the system is touched.
  const auto install = test::runProgram(VELMARSH_CMAKE, {"--install", VELMARSH_BUILD_DIR, "--prefix", prefix.path()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  const fs::path program = prefix / "bin/velmarsh";
  ASSERT_TRUE(fs::exists(program));
  EXPECT_TRUE(fs::exists(prefix / "share/velmarsh/assets/levels/level-3-10.json"));

  // No assets folder is passed, so the installed program has to find its data files by itself.
  const LevelRun run = playLevel(program.string(), prefix / "prefs.sqlite3", 1);
  EXPECT_TRUE(hasCheckpoint(run)) << run.log;
  EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
}

TEST(VelmarshInstall, ARefusedLevelFileDisablesOnlyItsLevelAndChoosingItSaysWhy) {
  test::TempDir dir;
  // Works on a copy, because the next step overwrites a level file and the project's own must stay
  // as they are.
  fs::copy(fs::path(VELMARSH_SOURCE_DIR) / "assets", dir / "assets", fs::copy_options::recursive);
  // The text is well-formed JSON, but 1e400 is beyond the largest double, about 1.8e308, so the
  // file is refused for a value and not for its syntax.
  std::ofstream(dir / "assets/levels/level-1-2.json", std::ios::trunc)
      << R"({"format":"velmarsh-level","version":1,"mode":1,"level":2,"obstacles":[{"position":[1e400,0,0]}]})";
  const std::vector<std::string> assets{"--set", "storage.assets_dir=" + (dir / "assets").string()};

  // Chooses the damaged level itself: there is no checkpoint, and the log has an error with the
  // cause.
  const LevelRun broken = playLevel(test::velmarshBinary(), dir / "prefs.sqlite3", 2, assets);
  EXPECT_FALSE(hasCheckpoint(broken));
  EXPECT_NE(broken.log.find("[error] play area: the chosen level 1-2 cannot be played: level-1-2.json: a number is "
                            "out of range"),
            std::string::npos)
      << broken.log;

  // The same damaged file is now only a warning, since level 3 was chosen and plays normally.
  const LevelRun other = playLevel(test::velmarshBinary(), dir / "prefs.sqlite3", 3, assets);
  EXPECT_TRUE(hasCheckpoint(other)) << other.log;
  EXPECT_NE(other.log.find("[warning] play area: level 1-2 is disabled: level-1-2.json"), std::string::npos)
      << other.log;
  // A level that was not chosen must not raise an error, or every run with one bad file would look
  // failed.
  EXPECT_EQ(other.log.find("[error]"), std::string::npos) << other.log;
}

}  // namespace
}  // namespace vm
