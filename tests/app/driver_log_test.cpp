#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

// The built-in driver's lines are debug lines: kept in the log file, shown on
// standard error only with --verbose, so that a terminal shows the campaign's
// progress bar and table rather than the driver's detail.
TEST(DriverLog, TheDriversLinesReachTheTerminalOnlyWithVerboseAndTheLogFileAlways) {
  for (const bool verbose : {false, true}) {
    test::TempDir dir;
    const std::string logFile = (dir / "game.log").string();
    std::vector<std::string> args = {"--headless", "--autoplay", "--mode", "1",           "--submode", "1",
                                     "--level",    "1",          "--set",  "log.file=" + logFile};
    if (verbose) args.push_back("--verbose");
    const auto run = test::runProgram(test::velmarshBinary(), args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("[debug] driver: surveyed the ground") != std::string::npos, verbose) << run.err;
    EXPECT_EQ(run.err.find("driver:") != std::string::npos, verbose) << run.err;
    std::ifstream file(logFile);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_NE(written.str().find("[debug] driver: surveyed the ground"), std::string::npos) << written.str();
  }
}

}  // namespace
}  // namespace vm
