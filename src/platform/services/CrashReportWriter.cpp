#include "platform/services/CrashReportWriter.h"

// The browser's C library has no stack walker: its reports carry no trace.
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define VM_HAS_BACKTRACE 1
#else
#define VM_HAS_BACKTRACE 0
#endif
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>

namespace vm {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kMaxFrames = 64;

/// Everything the handler needs, prepared before any crash. A process has one.
struct Prepared {
  char folder[1024] = {};
  char version[64] = {};
  std::atomic<bool> installed{false};
  /// Set by the first fatal path, so that an abort after an uncaught exception writes no second report.
  std::atomic<bool> writing{false};
};

Prepared& prepared() {
  // Process-wide on purpose: signal handlers cannot reach an engine.
  static Prepared p;
  return p;
}

/// Async-signal-safe text building into a fixed buffer.
struct Text {
  char data[2048];
  std::size_t size = 0;
  void add(const char* s) {
    while (*s && size + 1 < sizeof data) data[size++] = *s++;
  }
  void add(unsigned long long n) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n && count < 24);
    while (count && size + 1 < sizeof data) data[size++] = digits[--count];
  }
};

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGFPE:
      return "SIGFPE (arithmetic error)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGABRT:
      return "SIGABRT (abort)";
    default:
      return "fatal signal";
  }
}

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

/// Writes one report; `cause` and `detail` are already safe texts.
void writeReport(const char* cause, const char* detail) {
  Prepared& p = prepared();
  const unsigned long long now = static_cast<unsigned long long>(::time(nullptr));
  Text path;
  path.add(p.folder);
  path.add("/crash-");
  path.add(now);
  path.add("-");
  path.add(static_cast<unsigned long long>(::getpid()));
  path.add(".txt");
  path.data[path.size] = '\0';
  const int fd = ::open(path.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  Text head;
  head.add("velmarsh crash report\nversion: ");
  head.add(p.version);
  head.add("\ntime: ");
  head.add(now);
  head.add(" (seconds since 1970-01-01 UTC)\ncause: ");
  head.add(cause);
  if (detail && *detail) {
    head.add(": ");
    head.add(detail);
  }
  head.add("\nstack trace:\n");
  writeAll(fd, head.data, head.size);
#if VM_HAS_BACKTRACE
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, static_cast<int>(kMaxFrames));
  ::backtrace_symbols_fd(frames, count, fd);
#endif
  ::fsync(fd);
  ::close(fd);
}

void onFatalSignal(int signal) {
  if (!prepared().writing.exchange(true)) writeReport("signal", signalName(signal));
  // The default action ends the process with the same signal.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void onTerminate() {
  if (!prepared().writing.exchange(true)) {
    // Not a signal context: the exception's text may be read normally.
    std::string what = "unknown exception";
    if (const std::exception_ptr error = std::current_exception()) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& ex) {
        what = ex.what();
      } catch (...) {
      }
    } else {
      what = "terminate without an exception";
    }
    writeReport("uncaught exception", what.c_str());
  }
  ::signal(SIGABRT, SIG_DFL);
  std::abort();
}

void copyInto(char* target, std::size_t capacity, const std::string& text) {
  const std::size_t n = std::min(capacity - 1, text.size());
  std::memcpy(target, text.data(), n);
  target[n] = '\0';
}

}  // namespace

bool CrashReportWriter::install(const std::filesystem::path& folder, const std::string& version) {
  Prepared& p = prepared();
  if (p.installed.load()) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string name = folder.string();
  if (!std::filesystem::is_directory(folder, ec) || name.size() + 64 >= sizeof p.folder) return false;
  if (p.installed.exchange(true)) return true;
  copyInto(p.folder, sizeof p.folder, name);
  copyInto(p.version, sizeof p.version, version);

  // backtrace loads its unwinder on first use, which is not safe inside a handler: load it now.
#if VM_HAS_BACKTRACE
  void* warmUp[1];
  ::backtrace(warmUp, 1);
#endif

  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  sigemptyset(&action.sa_mask);
  // Alternate signal stacks are per thread and this may run on any thread, so
  // none is set here; a thread that has one (sanitizer builds do) reports there.
  action.sa_flags = SA_ONSTACK;
  for (int signal : kFatalSignals) ::sigaction(signal, &action, nullptr);
  std::set_terminate(onTerminate);
  return true;
}

std::vector<std::filesystem::path> CrashReportWriter::takeEarlierReports(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> reports;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("crash-", 0) != 0 || entry.path().extension() != ".txt") continue;
    std::filesystem::path seen = entry.path();
    seen += ".seen";
    std::filesystem::rename(entry.path(), seen, ec);
    reports.push_back(ec ? entry.path() : seen);
  }
  std::sort(reports.begin(), reports.end());
  return reports;
}

}  // namespace vm
