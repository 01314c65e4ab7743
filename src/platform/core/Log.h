#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vm {

/// Severity of a debug log line. Debug lines are the detail of tools (the built-in
/// driver): kept in files and captures, shown on a terminal only when asked for.
enum class LogLevel { Debug, Log, Warning, Error };

/// "debug", "log", "warning" or "error".
const char* logLevelName(LogLevel level);

/// One line of the debug log.
struct LogLine {
  LogLevel level = LogLevel::Log;
  std::string text;
};

/// Where log lines go. Sinks may be called from worker threads.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogLine& line) = 0;
};

/// Writes `[log] text`, `[warning] text`, `[error] text` to standard error, and
/// `[debug] text` too when `showDebug`.
class StderrLogSink final : public LogSink {
 public:
  explicit StderrLogSink(bool showDebug = false) : showDebug_(showDebug) {}
  void write(const LogLine& line) override;

 private:
  bool showDebug_;
};

/// Appends the same lines to a file; a file that cannot be opened is reported once on stderr.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  bool isOpen() const { return file_ != nullptr; }
  void write(const LogLine& line) override;

 private:
  std::FILE* file_ = nullptr;
};

/// Keeps lines in memory for tests and the automation protocol.
class CaptureLogSink final : public LogSink {
 public:
  void write(const LogLine& line) override;
  /// The lines captured since the last call, and forgets them.
  std::vector<LogLine> take();
  /// All lines captured so far (a copy), without forgetting them.
  std::vector<LogLine> lines() const;
  /// True when some captured line contains `text`.
  bool contains(const std::string& text) const;

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  std::size_t taken_ = 0;
};

/// The debug log of one engine: four levels, any number of sinks.
class Log {
 public:
  void addSink(std::shared_ptr<LogSink> sink);
  void write(LogLevel level, std::string text);
  void debug(std::string text) { write(LogLevel::Debug, std::move(text)); }
  void log(std::string text) { write(LogLevel::Log, std::move(text)); }
  void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
  void error(std::string text) { write(LogLevel::Error, std::move(text)); }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<LogSink>> sinks_;
};

}  // namespace vm
