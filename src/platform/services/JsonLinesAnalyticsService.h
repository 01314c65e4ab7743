#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/AnalyticsService.h"

namespace vm {

struct Settings;

/// How the embedded analytics service behaves.
struct JsonLinesAnalyticsConfig {
  /// File the lines are appended to; empty keeps only the in-memory record.
  std::filesystem::path eventsFile;
  /// What the dependency check reports.
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  /// How long the dependency check takes on its worker thread, in seconds.
  double dependencyDelaySeconds = 0;
  /// Lines waiting for the writer; more are dropped with a warning.
  std::size_t queueCapacity = 4096;
  /// Records kept for `takeDelivered`; beyond it the oldest go, with one warning.
  std::size_t recordCapacity = 65536;
  /// Folder that crash reports go to once crash reporting is started; empty for none.
  std::filesystem::path crashFolder;

  /// The program's analytics settings (file, dependency status and delay; crash reports in the data folder).
  static JsonLinesAnalyticsConfig fromSettings(const Settings& settings);
};

/// What reached the service, as the automation protocol shows it: an event
/// with its parameters as text, or a user property.
struct AnalyticsRecord {
  enum class Kind { Event, Property };
  Kind kind = Kind::Event;
  std::string name;
  /// An event's parameters in order: name and value as text.
  std::vector<std::pair<std::string, std::string>> params;
  /// A property's value.
  std::string value;
  bool operator==(const AnalyticsRecord&) const = default;

  static AnalyticsRecord event(std::string name, std::vector<std::pair<std::string, std::string>> params = {});
  static AnalyticsRecord property(std::string name, std::string value);
};

/// The embedded analytics service: appends one JSON object a line to a local
/// file, on a writer thread behind a bounded queue so that no call waits for
/// the disk. An event line reads
/// {"kind":"event","name":"level_win","params":[{"name":"levelNo","type":"text","value":"3"}, ...]}
/// with "type" one of "text", "int" and "double"; a property line reads
/// {"kind":"property","name":"session_count","value":"1"}. A file that cannot
/// be written is reported once through the warning sink and its lines are lost.
/// Its dependency check completes on a worker thread after the configured delay.
/// Its crash side writes a report file into the crash folder when the program dies.
class JsonLinesAnalyticsService final : public AnalyticsService {
 public:
  explicit JsonLinesAnalyticsService(JsonLinesAnalyticsConfig config = {});
  /// Writes what is queued, abandons dependency checks still waiting, joins its threads.
  ~JsonLinesAnalyticsService() override;
  JsonLinesAnalyticsService(const JsonLinesAnalyticsService&) = delete;
  JsonLinesAnalyticsService& operator=(const JsonLinesAnalyticsService&) = delete;

  void checkAndFixDependencies(std::function<void(DependencyStatus)> onDone) override;
  std::size_t checksRunning() const override { return checksRunning_.load(); }
  const AnalyticsApp& defaultApp() override;
  void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void logEvent(const std::string& name) override;
  std::string appOpenEventName() const override { return "app_open"; }
  void setUserProperty(const std::string& name, const std::string& value) override;
  void setWarningSink(WarningSink sink) override;
  /// Crash reports go to `crashFolder` as files (see CrashReportWriter).
  std::vector<std::string> startCrashReporting() override;

  /// Everything that reached the service since the last call, in order; forgets it.
  std::vector<AnalyticsRecord> takeDelivered();
  /// Waits until every line accepted so far has been written (or found unwritable).
  void flush();

 private:
  void deliver(AnalyticsRecord record, std::string line);
  void warn(const std::string& warning);
  void writerLoop();
  void writeLines(const std::deque<std::string>& lines);

  const JsonLinesAnalyticsConfig config_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::condition_variable stop_;
  std::deque<std::string> queue_;
  bool writing_ = false;
  bool stopping_ = false;
  bool dropping_ = false;
  bool recordOverflowReported_ = false;
  std::vector<AnalyticsRecord> delivered_;
  WarningSink sink_;
  std::optional<AnalyticsApp> app_;
  std::vector<std::thread> checks_;
  std::atomic<std::size_t> checksRunning_ = 0;

  // The writer thread's own.
  std::FILE* file_ = nullptr;
  bool fileFailureReported_ = false;
  std::thread writer_;
};

}  // namespace vm
