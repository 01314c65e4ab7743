/*
 * Passes each log line to the sinks in the order they were added: standard error, an appended file
 * or memory. The log's mutex covers both the sink list and the writing; the capture sink has its
 * own, because its readers do not go through the log.
 */
#include "platform/core/Log.h"

#include <algorithm>

namespace vm {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Log:
      return "log";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "log";
}

void StderrLogSink::write(const LogLine& line) {
  if (line.level == LogLevel::Debug && !showDebug_) return;
  std::fprintf(stderr, "[%s] %s\n", logLevelName(line.level), line.text.c_str());
}

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {
  if (!file_) std::fprintf(stderr, "[warning] cannot open log file %s\n", path.c_str());
}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::write(const LogLine& line) {
  if (!file_) return;
  std::fprintf(file_, "[%s] %s\n", logLevelName(line.level), line.text.c_str());
  // Flushed per line, so the lines written so far reach the file even if the program ends
  // abruptly.
  std::fflush(file_);
}

void CaptureLogSink::write(const LogLine& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

std::vector<LogLine> CaptureLogSink::take() {
  std::lock_guard lock(mutex_);
  std::vector<LogLine> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(taken_), lines_.end());
  // Only this mark moves; the lines stay stored for lines and contains. With 5 lines and a mark of
  // 3, the last 2 are returned.
  taken_ = lines_.size();
  return fresh;
}

std::vector<LogLine> CaptureLogSink::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool CaptureLogSink::contains(const std::string& text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Log::write(LogLevel level, std::string text) {
  const LogLine line{level, std::move(text)};
  // Held while the sinks write, so a sink must not log to this same Log: the mutex is not
  // recursive.
  std::lock_guard lock(mutex_);
  for (auto& sink : sinks_) sink->write(line);
}

}  // namespace vm
