#include "PrefsTestFiles.h"
#include "support/TempDir.h"

#include "platform/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace vm {
namespace {
namespace fs = std::filesystem;

std::string keyOf(int32_t n) { return "key" + std::to_string(n); }

/// Write number `n` gets one of the three kinds, so all of them are killed mid-write.
void writeNumbered(PrefsStore& store, int32_t n) {
  switch (n % 3) {
    case 0:
      store.setInt(keyOf(n), n);
      break;
    case 1:
      store.setFloat(keyOf(n), static_cast<float>(n) + 0.5f);
      break;
    default:
      store.setString(keyOf(n), "value " + std::to_string(n));
      break;
  }
  store.setInt("Level", n);  // an update of one row, beside the inserts
}

bool holdsNumbered(PrefsStore& store, int32_t n) {
  switch (n % 3) {
    case 0:
      return store.getInt(keyOf(n)) == n;
    case 1:
      return store.getFloat(keyOf(n)) == static_cast<float>(n) + 0.5f;
    default:
      return store.getString(keyOf(n)) == "value " + std::to_string(n);
  }
}

/// The child: writes numbered keys from `first` on, reporting each one through
/// `report` once its writes have returned. It never ends by itself.
[[noreturn]] void writeUntilKilled(const fs::path& file, int32_t first, int report) {
  try {
    auto store = SqlitePrefsStore::open(file);
    for (int32_t n = first; n < first + 10'000'000; ++n) {
      writeNumbered(*store, n);
      if (write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
        _exit(3);
      }
    }
  } catch (...) {
    _exit(2);
  }
  _exit(4);
}

/// Reads the next reported number; nullopt at the end of the pipe or after 30 s of silence.
std::optional<int32_t> nextReport(int pipe) {
  int32_t n = 0;
  size_t got = 0;
  while (got < sizeof n) {
    pollfd waitFor{pipe, POLLIN, 0};
    if (poll(&waitFor, 1, 30'000) <= 0) {
      return std::nullopt;
    }
    const ssize_t r = read(pipe, reinterpret_cast<char*>(&n) + got, sizeof n - got);
    if (r <= 0) {
      if (r < 0 && errno == EINTR) {
        continue;
      }
      return std::nullopt;
    }
    got += static_cast<size_t>(r);
  }
  return n;
}

TEST(SqlitePrefsStore, EveryWriteThatReturnedSurvivesASigkillOfTheWriter) {
  test::TempDir folder;
  const fs::path file = folder.path() / "prefs.sqlite3";
  int32_t next = 0;
  std::vector<int32_t> everReported;
  // Several rounds on the same file, killed after different numbers of writes.
  for (int32_t killAfter : {150, 600, 1200}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeUntilKilled(file, next, fds[1]);
    }
    close(fds[1]);

    std::vector<int32_t> reported;
    while (static_cast<int32_t>(reported.size()) < killAfter) {
      std::optional<int32_t> n = nextReport(fds[0]);
      if (!n) {
        break;
      }
      reported.push_back(*n);
    }
    kill(child, SIGKILL);
    while (std::optional<int32_t> n = nextReport(fds[0])) {
      reported.push_back(*n);  // written before the kill landed
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself with status " << status;
    ASSERT_GE(static_cast<int32_t>(reported.size()), killAfter);

    std::vector<std::string> warnings;
    auto store = SqlitePrefsStore::open(file, [&warnings](const std::string& w) { warnings.push_back(w); });
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    everReported.insert(everReported.end(), reported.begin(), reported.end());
    int missing = 0;
    for (int32_t n : everReported) {
      if (!holdsNumbered(*store, n)) {
        ++missing;
        ADD_FAILURE_AT(__FILE__, __LINE__) << "reported write " << n << " was lost";
        if (missing > 5) {
          break;
        }
      }
    }
    // The write after the last report may or may not have landed; nothing older may be missing.
    const int32_t level = store->getInt("Level");
    EXPECT_TRUE(level == reported.back() || level == reported.back() + 1) << level;
    store.reset();
    EXPECT_EQ(prefs_test::rawIntegrityCheck(file), "ok");
    next = reported.back() + 2;
  }
}

}  // namespace
}  // namespace vm
