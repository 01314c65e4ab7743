/*
 * Turns events and user properties into an in-memory record and a line of JSON, and appends the
 * lines to a file when one is configured. Native builds queue lines for a writer thread, while the
 * browser build writes them during the call. One mutex guards the queue, the records and the stop
 * flag; file output and callbacks run outside it, because warnings take the same mutex.
 * Destruction stops pending dependency checks, lets the writer empty the queue, and then closes
 * the file.
 */
#include "platform/services/JsonLinesAnalyticsService.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/services/CrashReportWriter.h"
#include "platform/settings/Settings.h"

namespace vm {

using nlohmann::json;

namespace {

// Carries the type beside the value, so the integer 5 is written with "type":"int" and "value":5.
json parameterJson(const AnalyticsParameter& p) {
  json out = {{"name", p.name}};
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        out["type"] = std::is_same_v<V, std::string> ? "text" : std::is_same_v<V, std::int64_t> ? "int" : "double";
        out["value"] = v;
      },
      p.value);
  return out;
}

// Indent -1 keeps the object on one line, with line breaks inside strings escaped; invalid UTF-8
// is replaced instead of making dump throw.
std::string lineOf(const json& object) { return object.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

JsonLinesAnalyticsConfig JsonLinesAnalyticsConfig::fromSettings(const Settings& settings) {
  JsonLinesAnalyticsConfig config;
  config.eventsFile = settings.eventsFile();
  // The settings accept only known names; a future name the service does not know is a failure, never a success.
  config.dependencyStatus =
      dependencyStatusNamed(settings.analytics.dependencyStatus).value_or(DependencyStatus::UnavailableOther);
  config.dependencyDelaySeconds = settings.analytics.dependencyDelaySeconds;
  config.crashFolder = settings.storage.dataDir;
  return config;
}

std::vector<std::string> JsonLinesAnalyticsService::startCrashReporting() {
  if (config_.crashFolder.empty()) return {};
  std::vector<std::string> earlier;
  // Earlier reports are taken before the handlers are installed, and are returned even if
  // installing fails.
  for (const auto& report : CrashReportWriter::takeEarlierReports(config_.crashFolder))
    earlier.push_back(report.string());
  if (!CrashReportWriter::install(config_.crashFolder, VELMARSH_VERSION))
    warn("crash reports cannot be written into " + config_.crashFolder.string());
  return earlier;
}

AnalyticsRecord AnalyticsRecord::event(std::string name, std::vector<std::pair<std::string, std::string>> params) {
  return {Kind::Event, std::move(name), std::move(params), {}};
}

AnalyticsRecord AnalyticsRecord::property(std::string name, std::string value) {
  return {Kind::Property, std::move(name), {}, std::move(value)};
}

JsonLinesAnalyticsService::JsonLinesAnalyticsService(JsonLinesAnalyticsConfig config) : config_(std::move(config)) {
#ifndef __EMSCRIPTEN__
  // Without an events file no thread starts, and deliver then keeps records only.
  if (!config_.eventsFile.empty()) writer_ = std::thread([this] { writerLoop(); });
#endif
}

JsonLinesAnalyticsService::~JsonLinesAnalyticsService() {
  {
    // Setting the flag under the mutex keeps a waiting thread from missing it between testing its
    // condition and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
#ifdef __EMSCRIPTEN__
  *alive_ = false;
#endif
  stop_.notify_all();
  wake_.notify_all();
  // A check still in its delay ends without calling onDone; one already inside onDone is waited
  // for.
  for (auto& check : checks_) check.join();
  if (writer_.joinable()) writer_.join();
  if (file_) std::fclose(file_);
}

void JsonLinesAnalyticsService::checkAndFixDependencies(std::function<void(DependencyStatus)> onDone) {
#ifdef __EMSCRIPTEN__
  struct Pending {
    std::shared_ptr<bool> alive;
    std::function<void(DependencyStatus)> onDone;
    DependencyStatus status;
  };
  emscripten_async_call(
      [](void* waiting) {
        const std::unique_ptr<Pending> check(static_cast<Pending*>(waiting));
        // The timer can fire after the service is gone, so the shared flag is read instead of the
        // service; the request is freed either way.
        if (*check->alive) check->onDone(check->status);
      },
      new Pending{alive_, std::move(onDone), config_.dependencyStatus},
      static_cast<int>(config_.dependencyDelaySeconds * 1000));
#else
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  ++checksRunning_;
  checks_.emplace_back([this, onDone = std::move(onDone)] {
    const auto delay = std::chrono::duration<double>(config_.dependencyDelaySeconds);
    {
      std::unique_lock waitLock(mutex_);
      // True means the service is stopping, false that the full delay passed.
      if (stop_.wait_for(waitLock, delay, [this] { return stopping_; })) {
        --checksRunning_;
        return;
      }
    }
    // The mutex is free here, so onDone may call back into the service.
    onDone(config_.dependencyStatus);
    --checksRunning_;
  });
#endif
}

const AnalyticsApp& JsonLinesAnalyticsService::defaultApp() {
  std::lock_guard lock(mutex_);
  if (!app_) app_ = AnalyticsApp{"[DEFAULT]"};
  return *app_;
}

void JsonLinesAnalyticsService::logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  json params = json::array();
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& p : parameters) {
    params.push_back(parameterJson(p));
    texts.emplace_back(p.name, parameterText(p.value));
  }
  deliver(AnalyticsRecord::event(name, std::move(texts)),
          lineOf({{"kind", "event"}, {"name", name}, {"params", std::move(params)}}));
}

void JsonLinesAnalyticsService::logEvent(const std::string& name) { logEvent(name, {}); }

void JsonLinesAnalyticsService::setUserProperty(const std::string& name, const std::string& value) {
  deliver(AnalyticsRecord::property(name, value), lineOf({{"kind", "property"}, {"name", name}, {"value", value}}));
}

void JsonLinesAnalyticsService::setWarningSink(WarningSink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

std::vector<AnalyticsRecord> JsonLinesAnalyticsService::takeDelivered() {
  std::lock_guard lock(mutex_);
  return std::exchange(delivered_, {});
}

void JsonLinesAnalyticsService::flush() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the writer empties it before the batch reaches the file, so
  // writing_ covers that gap.
  drained_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void JsonLinesAnalyticsService::deliver(AnalyticsRecord record, std::string line) {
  std::string warning;
  {
    std::lock_guard lock(mutex_);
    // The second test covers a capacity of 0, where the newest record is still kept until the next
    // one replaces it.
    if (delivered_.size() >= config_.recordCapacity && !delivered_.empty()) {
      delivered_.erase(delivered_.begin());
      if (!recordOverflowReported_) {
        recordOverflowReported_ = true;
        warning = "analytics: more than " + std::to_string(config_.recordCapacity) +
                  " records were not taken; the oldest are forgotten";
      }
    }
    delivered_.push_back(std::move(record));
    if (writer_.joinable()) {
      if (queue_.size() < config_.queueCapacity) {
        queue_.push_back(std::move(line));
        // An accepted line ends the episode, so the next time the queue fills there is one new
        // warning.
        dropping_ = false;
      } else if (!dropping_) {
        dropping_ = true;
        warning = "analytics: the write queue of " + config_.eventsFile.string() +
                  " is full; lines are dropped until it drains";
      }
    }
  }
  wake_.notify_one();
#ifdef __EMSCRIPTEN__
  // No writer thread exists in this build, so `line` was not moved into the queue above.
  if (!config_.eventsFile.empty()) writeLines({line});
#endif
  if (!warning.empty()) warn(warning);
}

void JsonLinesAnalyticsService::warn(const std::string& warning) {
  WarningSink sink;
  {
    std::lock_guard lock(mutex_);
    // Copied so that the sink runs without the mutex and may itself call the service.
    sink = sink_;
  }
  if (sink) sink(warning);
}

void JsonLinesAnalyticsService::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, with everything written
    std::deque<std::string> batch;
    // Taking the whole queue at once lets callers add lines while this batch is written.
    batch.swap(queue_);
    writing_ = true;
    lock.unlock();
    writeLines(batch);
    lock.lock();
    writing_ = false;
    drained_.notify_all();
  }
}

void JsonLinesAnalyticsService::writeLines(const std::deque<std::string>& lines) {
  std::string failure;
  // A failed open leaves file_ null, so the next batch tries again; the warning is given only
  // once.
  if (!file_) {
    std::error_code ec;
    const auto folder = config_.eventsFile.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    file_ = std::fopen(config_.eventsFile.c_str(), "a");
    if (!file_) failure = std::strerror(errno);
  }
  if (file_) {
    for (const auto& line : lines) {
      std::fputs(line.c_str(), file_);
      std::fputc('\n', file_);
    }
    if (std::fflush(file_) != 0 || std::ferror(file_)) {
      failure = std::strerror(errno);
      std::clearerr(file_);
    }
  }
  if (failure.empty() || fileFailureReported_) return;
  fileFailureReported_ = true;
  warn("analytics: cannot write " + config_.eventsFile.string() + ": " + failure + "; events are not saved");
}

}  // namespace vm
