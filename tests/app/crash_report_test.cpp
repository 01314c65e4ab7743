#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/services/JsonLinesAnalyticsService.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace vm {
namespace {

/// Runs `die` in a child process whose analytics service reports crashes into `folder`; returns its wait status.
int crashInChild(const std::filesystem::path& folder, void (*die)()) {
  const pid_t child = ::fork();
  if (child == 0) {
    JsonLinesAnalyticsConfig config;
    config.crashFolder = folder;
    JsonLinesAnalyticsService service(config);
    service.startCrashReporting();
    // Nothing may catch what `die` throws: an exception leaving a noexcept call is uncaught.
    [die]() noexcept { die(); }();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

std::vector<std::filesystem::path> reportsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("crash-", 0) == 0) found.push_back(entry.path());
  return found;
}

std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void throwUncaught() { throw std::runtime_error("the wheel fell off"); }

TEST(CrashReport, AFatalSignalOrAnUncaughtExceptionLeavesOneReportAndTheProcessStillDiesOfIt) {
  const struct {
    void (*die)();
    int signal;
    const char* cause;
  } cases[] = {{[] { ::raise(SIGSEGV); }, SIGSEGV, "cause: signal: SIGSEGV"},
               {[] { ::raise(SIGFPE); }, SIGFPE, "cause: signal: SIGFPE"},
               {throwUncaught, SIGABRT, "cause: uncaught exception: the wheel fell off"}};
  for (const auto& c : cases) {
    test::TempDir dir;
    const int status = crashInChild(dir.path(), c.die);
    ASSERT_TRUE(WIFSIGNALED(status)) << c.cause;
    EXPECT_EQ(WTERMSIG(status), c.signal) << c.cause;
    const auto reports = reportsIn(dir.path());
    ASSERT_EQ(reports.size(), 1u) << c.cause << ": one report, also when the exception ends in an abort";
    const std::string report = contents(reports[0]);
    EXPECT_NE(report.find(c.cause), std::string::npos) << report;
    EXPECT_NE(report.find("version: " VELMARSH_VERSION), std::string::npos) << report;
    EXPECT_NE(report.find("time: "), std::string::npos) << report;
    const auto trace = report.find("stack trace:\n");
    ASSERT_NE(trace, std::string::npos) << report;
    EXPECT_GT(report.size(), trace + 20) << "the trace has frames";
  }
}

TEST(CrashReport, TheNextStartLogsTheReportOnce) {
  test::TempDir dir;
  crashInChild(dir.path(), [] { ::raise(SIGSEGV); });
  ASSERT_EQ(reportsIn(dir.path()).size(), 1u);
  const std::string report = reportsIn(dir.path())[0].string();

  const std::vector<std::string> args = {
      "--headless", "--seconds",          "1", "--set", "storage.data_dir=" + dir.path().string(),
      "--set",      "online.offline=true"};
  const auto first = test::runProgram(test::velmarshBinary(), args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.err.find("[warning] crash report from an earlier run: " + report), std::string::npos) << first.err;
  const auto second = test::runProgram(test::velmarshBinary(), args);
  EXPECT_EQ(second.err.find("crash report from an earlier run"), std::string::npos) << second.err;
  EXPECT_EQ(reportsIn(dir.path()).size(), 1u) << "the report is kept";
}

TEST(CrashReport, AGameStartedInAnySceneReportsACrashBeforeItsFirstFrame) {
  test::TempDir dir;
  const std::string program = test::velmarshBinary();
  const std::string dataDir = "storage.data_dir=" + dir.path().string();
  // Drive mode waits on its input before any frame runs: the crash comes while nothing has run yet.
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::close(input[1]);
    ::execl(program.c_str(), program.c_str(), "--headless", "--drive", "--scene", "PlayArea", "--set", dataDir.c_str(),
            "--set", "online.offline=true", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(input[0]);
  // The saved state is opened after the handler is installed: once it is there, the handler is too.
  for (int tries = 0; tries < 200 && !std::filesystem::exists(dir / "prefs.sqlite3"); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(dir / "prefs.sqlite3"));
  ::kill(child, SIGSEGV);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(input[1]);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const auto reports = reportsIn(dir.path());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(contents(reports[0]).find("cause: signal: SIGSEGV"), std::string::npos) << contents(reports[0]);
}

}  // namespace
}  // namespace vm
