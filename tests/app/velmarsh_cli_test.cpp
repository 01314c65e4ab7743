/*
 * Runs the game's program as a user or script would and checks its exit status, standard output
 * and standard error. In these tests status 0 is a normal end, 2 a command line, setting, scene or
 * display the program cannot run with, and 1 a saved state it cannot open. Drive sessions answer
 * on standard output in JSON lines, while messages and reports go to standard error. The fixture
 * gives each test its own folder, so runs within a test can share a saved state but tests cannot.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

// Parses strictly: any line on standard output that is not JSON throws and fails the test, so
// stray log text there is caught too.
std::vector<json> replies(const std::string& out) {
  std::vector<json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// gtest builds a new fixture for each test, so the first run of a test finds no saved state from
// another one.
struct VelmarshCli : ::testing::Test {
  test::TempDir dir;
  // The caller's options come last, after the common ones.
  std::vector<std::string> headless(std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--prefs", (dir / "prefs.sqlite3").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
};

TEST_F(VelmarshCli, TheLoadingScreenHandsOverToThePlaySceneWithTheLevelsParameters) {
  const std::string script = R"({"op":"prefs.set","key":"Mode","kind":"int","value":2})"
                             "\n"
                             R"({"op":"prefs.set","key":"Level","kind":"int","value":9})"
                             "\n"
                             R"({"op":"load","scene":"Loading"})"
                             "\n"
                             R"({"op":"wait","seconds":4})"
                             "\n"
                             R"({"op":"scenes"})"
                             "\n"
                             R"({"op":"prefs.get","key":"My_Car","kind":"int"})"
                             "\n"
                             R"({"op":"prefs.get","key":"TargetTime","kind":"float"})"
                             "\n"
                             R"({"op":"prefs.get","key":"TurnAround","kind":"int"})"
                             "\n"
                             R"({"op":"quit"})"
                             "\n"
                             R"({"op":"scenes"})"
                             "\n";
  // Mode and level are stored before the Loading scene is loaded again, so the reloaded scene
  // starts with the choice in place. The second scenes request follows quit and must get no
  // answer.
  const auto result = test::runProgram(test::velmarshBinary(), headless({"--drive", "--scene", "Loading"}), script);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto r = replies(result.out);
  ASSERT_EQ(r.size(), 9u) << "nothing is answered after quit";
  for (const json& reply : r) EXPECT_EQ(reply["ok"], true) << reply;
  // Four seconds make 240 frames, which is 60 frames a second; the set and load requests before
  // the wait add none.
  EXPECT_EQ(r[3]["frame"], 240);
  EXPECT_NE(std::find(r[4]["scenes"].begin(), r[4]["scenes"].end(), "PlayArea"), r[4]["scenes"].end()) << r[4];
  // The script never sets these three keys, so the values must have been written by the game for
  // mode 2, level 9.
  EXPECT_EQ(r[5]["value"], 1);
  EXPECT_EQ(r[6]["value"], 63.0);
  EXPECT_EQ(r[7]["value"], 270);
}

TEST_F(VelmarshCli, BadLinesGetErrorRepliesAndTheSessionGoesOn) {
  const auto result = test::runProgram(test::velmarshBinary(), headless({"--drive", "--scene", "Loading"}),
                                       "garbage\n\n{\"op\":\"jump\"}\n{\"op\":\"step\",\"frames\":2}\n");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto r = replies(result.out);
  // Four lines go in and three replies come out: the empty line is skipped without an answer.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0]["ok"], false);
  EXPECT_EQ(r[1]["error"], "unknown op 'jump'");
  // The bad lines ran no frame, so the two-frame step ends at frame 2.
  EXPECT_EQ(r[2]["frame"], 2);
}

TEST_F(VelmarshCli, SavedStateSurvivesBetweenRuns) {
  // The script has no quit request, so this also shows that the value is kept when the input
  // simply ends.
  test::runProgram(test::velmarshBinary(), headless({"--drive", "--scene", "Loading"}),
                   R"({"op":"prefs.set","key":"RateClick","kind":"int","value":1})"
                   "\n");
  const auto result = test::runProgram(test::velmarshBinary(), headless({"--drive", "--scene", "Loading"}),
                                       R"({"op":"prefs.get","key":"RateClick","kind":"int"})"
                                       "\n");
  EXPECT_EQ(replies(result.out).at(0)["value"], 1);
}

TEST_F(VelmarshCli, RefusesWhatItCannotRunWithAClearMessage) {
  {
    // Without any display the window cannot open: the game says so and points to the headless mode.
    const test::ScopedEnv noX("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt),
        noDriver("SDL_VIDEODRIVER", std::nullopt);
    // Does not use headless(), because only a run without that option tries to open a window.
    auto windowed = test::runProgram(test::velmarshBinary(), {"--prefs", (dir / "prefs.sqlite3").string()});
    EXPECT_EQ(windowed.exitCode, 2);
    EXPECT_NE(windowed.err.find("no display"), std::string::npos) << windowed.err;
    EXPECT_NE(windowed.err.find("--headless"), std::string::npos);
  }

  const auto settings = dir / "settings.toml";
  // The misspelt key is on the third line, which is the line number the message has to give. The
  // unnamed stream closes at the end of this statement, so the file is complete before the program
  // reads it.
  std::ofstream(settings) << "[engine]\nframe_time = 0.02\nframe_tme = 1\n";
  auto bad = test::runProgram(test::velmarshBinary(), headless({"--settings", settings.string(), "--frames", "1"}));
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("settings.toml:3:"), std::string::npos) << bad.err;

  auto scene = test::runProgram(test::velmarshBinary(), headless({"--scene", "Atlantis", "--frames", "1"}));
  EXPECT_EQ(scene.exitCode, 2);
  EXPECT_NE(scene.err.find("no scene named 'Atlantis'"), std::string::npos);

  // A regular file stands where a folder is needed, so the path cannot be created even by root,
  // whom permissions would not stop.
  std::ofstream(dir / "file") << "x";
  auto prefs = test::runProgram(test::velmarshBinary(),
                                {"--headless", "--prefs", (dir / "file" / "sub" / "prefs.sqlite3").string(), "--scene",
                                 "Loading", "--frames", "1"});
  EXPECT_EQ(prefs.exitCode, 1);
  EXPECT_NE(prefs.err.find("[error]"), std::string::npos) << prefs.err;
}

TEST_F(VelmarshCli, BadArgumentsExitWithStatus2NamingTheOptionAndTheLimit) {
  // Each case pairs the extra arguments with text the error must contain. The values sit on or
  // past the edges: 18446744073709551616 is one more than 64 unsigned bits hold, 1e-300 is above 0
  // but below the 0.001 minimum, and nan compares false with every bound, so a plain test for too
  // small or too large would let it through.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus"}, "The following argument was not expected: --bogus"},
      {{"--frames", "-1"}, "--frames: must be a whole number of frames from 0 to 18446744073709551615, not -1"},
      {{"--frames", "18446744073709551616"}, "--frames: must be a whole number of frames from 0 to"},
      {{"--seconds", "nan"}, "--seconds: must be a number of seconds from 0 to 86400, not nan"},
      {{"--seconds", "1e308"}, "--seconds: must be a number of seconds from 0 to 86400, not 1e308"},
      {{"--frame-time", "0"}, "--frame-time: must be a frame time in seconds from 0.001 to 1, not 0"},
      {{"--frame-time", "1e-300"}, "--frame-time: must be a frame time in seconds from 0.001 to 1, not 1e-300"},
      {{"--time-limit", "nan"},
       "--time-limit: must be a number of level seconds more than 0 and at most 86400, not nan"},
      {{"--time-limit", "0"}, "--time-limit: must be a number of level seconds more than 0 and at most 86400, not 0"},
      {{"--seed", "-3"}, "--seed: must be a whole number from 0 to 9223372036854775807, not -3"},
      {{"--settings", (dir / "missing.toml").string()}, "--settings: File does not exist"},
      {{"--settings", "/dev/zero"}, "/dev/zero: the settings file is a device, not a regular file"},
      {{"--set", "engine.seed=abc"}, "'engine.seed' must be an integer, not 'abc'"},
  };
  for (const auto& [extra, message] : cases) {
    // The base arguments are valid by themselves, so the refusal comes from the case's own option.
    // Some cases repeat --frames, and the bad second value must still be reported.
    std::vector<std::string> args = headless({"--scene", "Loading", "--frames", "1"});
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = test::runProgram(test::velmarshBinary(), args);
    EXPECT_EQ(run.exitCode, 2) << extra[0] << ": " << run.err;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
  // Asking for help is not an error, so it ends with status 0.
  EXPECT_EQ(test::runProgram(test::velmarshBinary(), {"--help"}).exitCode, 0);
}

TEST_F(VelmarshCli, ASavedStateThatCannotBeUsedExitsWithStatus1NamingTheFileAndTheCause) {
  const std::string foreign = (dir / "notes.sqlite3").string();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(foreign.c_str(), &other), SQLITE_OK);
  // SQLite keeps the application id in the database header, where a program can tell its own files
  // from others. This file is a sound database that carries a foreign id.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA application_id=42; CREATE TABLE notes(t)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the run, so that the game meets a finished file and no open connection of this
  // process.
  sqlite3_close(other);
  auto refused = test::runProgram(test::velmarshBinary(),
                                  {"--headless", "--prefs", foreign, "--scene", "Loading", "--frames", "1"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("[error] prefs: " + foreign + " is another program's database"), std::string::npos)
      << refused.err;
  EXPECT_TRUE(std::filesystem::exists(foreign)) << "another program's file stays where it is";

  // A folder the player may not write. Root may write anywhere, so as root the check runs as an
  // ordinary user, on a copy of the game in a folder of /tmp that this user can reach wherever the
  // build lives (a clone in a private folder keeps its build from other users).
  namespace fs = std::filesystem;
  const bool asRoot = geteuid() == 0;
  // As root the folder is put in /tmp directly, because the configured temporary folder may itself
  // be closed to other users.
  const test::TempDir reachable(asRoot ? fs::path("/tmp") : fs::temp_directory_path());
  const fs::perms readAndEnter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  // Other users need read and enter rights to reach what is inside; the owner keeps the right to
  // write, as the copy and the locked folder are still to be made here.
  fs::permissions(reachable.path(), readAndEnter | fs::perms::owner_write);
  fs::path game = test::velmarshBinary();
  if (asRoot) {
    game = reachable / "velmarsh";
    fs::copy_file(test::velmarshBinary(), game);
    fs::permissions(game, readAndEnter);
  }
  const auto locked = reachable / "locked";
  fs::create_directories(locked);
  // Drops the write right for everyone, the owner included, so an ordinary user who owns the
  // folder is refused as well.
  fs::permissions(locked, readAndEnter);
  const std::vector<std::string> args{
      "--headless", "--prefs", (locked / "prefs.sqlite3").string(), "--scene", "Loading", "--frames", "1"};
  // The "--" ends runuser's own options; what follows is the game and its arguments, passed on
  // untouched.
  std::vector<std::string> asUser{"-u", "nobody", "--", game.string()};
  asUser.insert(asUser.end(), args.begin(), args.end());
  auto denied = asRoot ? test::runProgram("/usr/sbin/runuser", asUser) : test::runProgram(game.string(), args);
  EXPECT_EQ(denied.exitCode, 1) << denied.err;
  // The message must carry the system's own cause, not just the path.
  EXPECT_NE(denied.err.find("prefs: cannot open " + (locked / "prefs.sqlite3").string() + ": Permission denied"),
            std::string::npos)
      << denied.err;
}

TEST_F(VelmarshCli, TheLastPrefsOptionWinsSoAScriptsOwnStoreCanBeOverridden) {
  const auto run = test::runProgram(test::velmarshBinary(),
                                    {"--headless", "--scene", "Loading", "--frames", "1", "--prefs",
                                     (dir / "script.sqlite3").string(), "--prefs", (dir / "mine.sqlite3").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "mine.sqlite3"));
  // The overridden store must not even be created, so the program has to settle on one path before
  // it opens any.
  EXPECT_FALSE(std::filesystem::exists(dir / "script.sqlite3"));
}

TEST_F(VelmarshCli, RunsAFixedNumberOfFramesHeadlessAndLogsToStandardError) {
  auto run = test::runProgram(test::velmarshBinary(), headless({"--scene", "Loading", "--seconds", "4"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Without --drive there are no replies to print, so standard output must stay empty.
  EXPECT_TRUE(run.out.empty());
}

TEST_F(VelmarshCli, ProfilingPrintsEachClassesFrameTimeOnExitToStandardError) {
  auto run = test::runProgram(test::velmarshBinary(), headless({"--scene", "PlayArea", "--frames", "60", "--profile"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty()) << "standard output stays the protocol's";
  const auto report = run.err.find("frame-time report: 60 frames in ");
  ASSERT_NE(report, std::string::npos) << run.err;
  // Reads from the report's title on, so log lines printed before it cannot be taken for rows.
  std::istringstream lines(run.err.substr(report));
  std::string line;
  std::getline(lines, line);
  // The first read passes the title; the second gets the row of column headings, which must start
  // with "class".
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("class", 0), 0u) << line;
  // The player's car drives in every frame after its first: one row with its calls.
  bool carRow = false;
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    std::string name;
    double totalMs = 0;
    unsigned long long calls = 0;
    // Takes the first three columns and ignores the rest. A line of another shape leaves the calls
    // at zero and so cannot pass as the car's row.
    row >> name >> totalMs >> calls;
    // The range allows for up to two of the 60 frames without a call, but not for a second call in
    // each frame, which would give about 120.
    if (name == "VehicleController") carRow = calls >= 58 && calls <= 60 && totalMs > 0;
  }
  EXPECT_TRUE(carRow) << run.err;

  // The same run without the option shows that the report is printed on request only.
  auto quiet = test::runProgram(test::velmarshBinary(), headless({"--scene", "PlayArea", "--frames", "60"}));
  EXPECT_EQ(quiet.err.find("frame-time report"), std::string::npos) << "no report without --profile";
}

}  // namespace
}  // namespace vm
