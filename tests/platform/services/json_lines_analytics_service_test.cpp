/*
 * Checks an analytics service that keeps what it is given in two places: as JSON lines in a file,
 * and as records the caller collects with takeDelivered. Lines go through a queue, so a test calls
 * flush, or lets the service end, before it looks at the file or counts warnings. Trouble with the
 * file goes to a warning sink and leaves the collected records untouched. The dependency check
 * reports through a callback on a thread of its own, so those tests share atomics with it and spin
 * until they change.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/program/Program.h"
#include "platform/services/JsonLinesAnalyticsService.h"
#include "platform/settings/Settings.h"
#include "support/TempDir.h"

namespace vm {
namespace {

using nlohmann::json;

// A line that is not complete JSON makes json::parse throw and fails the test. A missing file
// reads as no lines, because getline fails at once on a stream that did not open.
std::vector<json> readLines(const std::filesystem::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

JsonLinesAnalyticsConfig writingTo(const std::filesystem::path& file) {
  JsonLinesAnalyticsConfig config;
  config.eventsFile = file;
  return config;
}

TEST(JsonLinesAnalyticsService, AppendsEventsWithTypedParametersInOrderAndProperties) {
  test::TempDir dir;
  // Nothing in the test creates the "data" folder, so the service has to make it before it can
  // write.
  const auto file = dir / "data" / "analytics.jsonl";
  {
    JsonLinesAnalyticsService service(writingTo(file));
    service.logEvent("level_win", {{"levelNo", std::string("3")}, {"count", std::int64_t{1}}, {"speed", 2.5}});
    service.setUserProperty("session_count", "1");
    service.logEvent(service.appOpenEventName());
    // The file is read while the service is still alive, so the queue must be written out first or
    // fewer than three lines might be there.
    service.flush();
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 3u);
    // Parsed values are compared, so the order of keys in an object does not matter but the order
    // of the params array does. The count must stay a JSON number, not the text "1".
    EXPECT_EQ(lines[0], json::parse(R"({"kind":"event","name":"level_win","params":[
        {"name":"levelNo","type":"text","value":"3"},
        {"name":"count","type":"int","value":1},
        {"name":"speed","type":"double","value":2.5}]})"));
    EXPECT_EQ(lines[1], json::parse(R"({"kind":"property","name":"session_count","value":"1"})"));
    EXPECT_EQ(lines[2], json::parse(R"({"kind":"event","name":"app_open","params":[]})"));

    // The collected records hold parameter values as text, unlike the typed JSON: the integer 1
    // becomes "1" and 2.5 becomes "2.5".
    EXPECT_EQ(service.takeDelivered(),
              (std::vector<AnalyticsRecord>{
                  AnalyticsRecord::event("level_win", {{"levelNo", "3"}, {"count", "1"}, {"speed", "2.5"}}),
                  AnalyticsRecord::property("session_count", "1"), AnalyticsRecord::event("app_open")}));
    // Taking the records also empties the list.
    EXPECT_TRUE(service.takeDelivered().empty());
  }
  // A later run appends; what the first one queued was written before it ended.
  {
    JsonLinesAnalyticsService service(writingTo(file));
    // There is no flush here, so the line reaches the file only if the service writes out its
    // queue as it ends.
    service.logEvent("gameplay", {{"gplay_count", std::int64_t{1}}});
  }
  const auto lines = readLines(file);
  // Three lines from the first run and one from the second; opening the file afresh would leave
  // just one.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3]["name"], "gameplay");
}

TEST(JsonLinesAnalyticsService, AFileThatCannotBeWrittenIsOneWarningAndTheRecordIsKept) {
  test::TempDir dir;
  // A regular file stands where the events file needs a folder, so the path below it can never be
  // opened.
  std::ofstream(dir / "plain-file") << "not a folder";
  JsonLinesAnalyticsService service(writingTo(dir / "plain-file" / "analytics.jsonl"));
  std::vector<std::string> warnings;
  std::mutex mutex;
  // The sink may be called from another thread than the test's, so the list is touched only under
  // the mutex, here and in the checks below.
  service.setWarningSink([&](const std::string& w) {
    std::lock_guard lock(mutex);
    warnings.push_back(w);
  });
  service.logEvent("internet", {{"action", std::string("on")}});
  service.flush();
  // The second failure must stay silent: two failed writes, one warning.
  service.logEvent("internet", {{"action", std::string("off")}});
  service.flush();
  std::lock_guard lock(mutex);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("analytics: cannot write " + (dir / "plain-file" / "analytics.jsonl").string()),
            std::string::npos)
      << warnings[0];
  EXPECT_EQ(service.takeDelivered().size(), 2u);
}

TEST(JsonLinesAnalyticsService, ItsWarningsReachTheEnginesLog) {
  test::TempDir dir;
  EngineConfig config;
  // The events file is given as the folder itself, which cannot be opened for writing.
  config.services.analytics = std::make_unique<JsonLinesAnalyticsService>(writingTo(dir.path()));
  Program engine(std::move(config));
  auto log = std::make_shared<CaptureLogSink>();
  engine.log().addSink(log);
  // The engine took over the service with the config, so the test reaches it through the engine.
  // The cast to a reference throws std::bad_cast if the engine holds another type.
  auto& service = dynamic_cast<JsonLinesAnalyticsService&>(*engine.services().analytics);
  service.logEvent("gameplay");
  service.flush();
  const auto lines = log->lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_NE(lines[0].text.find("analytics: cannot write " + dir.path().string()), std::string::npos);
}

TEST(JsonLinesAnalyticsService, AFullQueueDropsLinesWithOneWarning) {
  test::TempDir dir;
  auto config = writingTo(dir / "analytics.jsonl");
  // With no room at all, the very first line is already one too many, so the five events below
  // give five dropped lines but a single warning.
  config.queueCapacity = 0;
  JsonLinesAnalyticsService service(config);
  std::atomic<int> warnings{0};
  service.setWarningSink([&](const std::string& w) {
    if (w.find("is full") != std::string::npos) ++warnings;
  });
  for (int i = 0; i < 5; ++i) service.logEvent("gameplay");
  service.flush();
  EXPECT_EQ(warnings, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
  EXPECT_EQ(service.takeDelivered().size(), 5u) << "the record does not depend on the file";
}

TEST(JsonLinesAnalyticsService, TheDependencyCheckReportsItsStatusFromAWorkerThread) {
  for (auto status : {DependencyStatus::Available, DependencyStatus::UnavailableUpdating}) {
    JsonLinesAnalyticsConfig config;
    config.dependencyStatus = status;
    config.dependencyDelaySeconds = 0.01;
    JsonLinesAnalyticsService service(config);
    std::atomic<bool> done{false};
    std::optional<DependencyStatus> reported;
    std::thread::id reportedOn;
    service.checkAndFixDependencies([&](DependencyStatus s) {
      reported = s;
      reportedOn = std::this_thread::get_id();
      // This is set last on purpose: the atomic store publishes the two plain variables above it,
      // which the test reads only after it has seen done become true.
      done = true;
    });
    while (!done) std::this_thread::yield();
    EXPECT_EQ(reported, status);
    EXPECT_NE(reportedOn, std::this_thread::get_id());
  }
}

TEST(JsonLinesAnalyticsService, ACheckStillWaitingWhenTheServiceEndsIsAbandoned) {
  std::atomic<bool> called{false};
  {
    JsonLinesAnalyticsConfig config;
    // The wait is an hour, so the service's end has to cut it short; joining a thread that sleeps
    // it out would hang the test.
    config.dependencyDelaySeconds = 3600;
    JsonLinesAnalyticsService service(config);
    service.checkAndFixDependencies([&](DependencyStatus) { called = true; });
  }
  EXPECT_FALSE(called);
}

TEST(JsonLinesAnalyticsService, ACheckIsRunningUntilItsCallbackHasReturned) {
  JsonLinesAnalyticsConfig config;
  config.dependencyDelaySeconds = 0.05;
  JsonLinesAnalyticsService service(config);
  std::atomic<bool> release{false}, entered{false};
  service.checkAndFixDependencies([&](DependencyStatus) {
    entered = true;
    while (!release) std::this_thread::yield();
  });
  // A check counts from the moment it is asked for, while its delay is still running.
  EXPECT_EQ(service.checksRunning(), 1u);
  while (!entered) std::this_thread::yield();
  EXPECT_EQ(service.checksRunning(), 1u) << "the callback is still running";
  // The count falls only some time after the callback returns, so the test polls for zero instead
  // of reading it once.
  release = true;
  while (service.checksRunning() > 0) std::this_thread::yield();
  EXPECT_EQ(service.checksRunning(), 0u);
}

TEST(JsonLinesAnalyticsService, TakesItsFileAndCheckFromTheSettings) {
  Settings settings;
  settings.storage.dataDir = "/var/tmp/velmarsh-data";
  settings.analytics.dependencyStatus = "unavailable_missing";
  settings.analytics.dependencyDelaySeconds = 0.25;
  // The file name is appended to the data folder, and the status text becomes an enum value that
  // dependencyStatusName turns back into the same text.
  const auto config = JsonLinesAnalyticsConfig::fromSettings(settings);
  EXPECT_EQ(config.eventsFile, std::filesystem::path("/var/tmp/velmarsh-data/analytics.jsonl"));
  EXPECT_EQ(config.dependencyStatus, DependencyStatus::UnavailableMissing);
  EXPECT_EQ(config.dependencyDelaySeconds, 0.25);
  EXPECT_EQ(dependencyStatusName(config.dependencyStatus), "unavailable_missing");
}

}  // namespace
}  // namespace vm
