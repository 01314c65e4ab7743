#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vm {

/// Leaves a crash report in a folder when the program dies of a fatal signal
/// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or of an uncaught exception: the
/// cause, the time, the program's version and a stack trace, as a text file
/// "crash-<unix time>-<pid>.txt".
///
/// Signal handlers belong to the whole process, so the writer does too: the
/// first `install` wins and later ones (other engines of the same process)
/// change nothing. The handler only uses async-signal-safe calls: the folder
/// and the version are formatted when it is installed, the file is written with
/// open/write and the trace with backtrace_symbols_fd. After the report the
/// signal's default action runs, so the process still dies of it.
class CrashReportWriter {
 public:
  /// Starts writing reports into `folder` (created when missing) for a program of `version`.
  /// False when the folder cannot be used; no report is written then.
  static bool install(const std::filesystem::path& folder, const std::string& version);

  /// Reports in `folder` that no earlier call named; each is renamed "<name>.seen" once named,
  /// so that it is kept but reported only once.
  static std::vector<std::filesystem::path> takeEarlierReports(const std::filesystem::path& folder);
};

}  // namespace vm
