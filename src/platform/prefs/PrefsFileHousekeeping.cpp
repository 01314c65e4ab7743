/*
 * Handles the database file from outside its tables: preparing its folder, telling whether it
 * looks like SQLite's, explaining a failed open, setting a damaged file aside and copying an open
 * database into a new one. A database and its companion files are treated as one unit, since
 * SQLite finds the companions by name alone. Failures to make the folder, move a file or write the
 * copy throw PrefsError; the probing functions answer through their return values instead.
 */
#include "platform/prefs/PrefsFileHousekeeping.h"

#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>

namespace vm::prefs_file {
namespace fs = std::filesystem;

namespace {

/// SQLite's companion files, named by appending these to the database's name.
constexpr std::array<const char*, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};

// Appends to the name itself, with no path separator: "prefs.db" and "-wal" give "prefs.db-wal".
fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// Resolves to one second, so two calls within it give the same text; moveDamagedFile numbers its
// names to keep them apart.
std::string localTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

/// True for anything at `path`, a dangling link or an entry that cannot be looked
/// at included, so that moving a file aside never overwrites one.
bool isPresent(const fs::path& path) {
  std::error_code ec;
  // The status of the link itself is read, and a failed look yields a type other than not_found,
  // which counts as present.
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

/// True when neither the target nor any of its companions exist yet.
bool isFree(const fs::path& target) {
  if (isPresent(target)) {
    return false;
  }
  // A leftover "-wal" beside the target would be taken for the moved database's own journal.
  for (const char* suffix : kCompanionSuffixes) {
    if (isPresent(withSuffix(target, suffix))) {
      return false;
    }
  }
  return true;
}

void moveOne(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // A POSIX rename silently replaces an existing file, which is why the target is checked with
  // isFree beforehand.
  fs::rename(from, to, ec);
  if (ec) {
    throw PrefsError("prefs: cannot move damaged file " + from.string() + " to " + to.string() + ": " + ec.message());
  }
}

}  // namespace

void ensureParentFolder(const fs::path& file) {
  const fs::path folder = file.parent_path();
  // A bare file name has no parent part and lands in the current folder, so there is nothing to
  // create.
  if (folder.empty()) {
    return;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    throw PrefsError("prefs: cannot create folder " + folder.string() + ": " + ec.message());
  }
  if (!fs::is_directory(folder, ec)) {
    throw PrefsError("prefs: cannot use folder " + folder.string() + ": " +
                     std::make_error_code(std::errc::not_a_directory).message());
  }
}

bool lacksSqliteHeader(const fs::path& file) {
  static constexpr char kHeader[] = "SQLite format 3";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return false;  // missing or unreadable: SQLite creates it or reports why
  }
  // Sixteen bytes: the fifteen visible characters and the terminating zero, which belongs to
  // SQLite's header too.
  char start[sizeof kHeader] = {};
  in.read(start, sizeof start);
  const std::streamsize got = in.gcount();
  // An empty file does not count as lacking the header, because SQLite takes it for a new
  // database; a five-byte file does.
  return got > 0 &&
         (got < static_cast<std::streamsize>(sizeof start) || std::memcmp(start, kHeader, sizeof start) != 0);
}

std::string openFailureReason(const fs::path& file) {
  // Repeats the open by hand to get the system's own reason from errno; a missing file may be
  // created empty by this.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    return std::generic_category().message(errno);
  }
  ::close(fd);
  return "unknown reason";
}

fs::path moveDamagedFile(const fs::path& file) {
  const fs::path base = withSuffix(file, ".damaged-" + localTimeStamp());
  fs::path target = base;
  // The plain stamped name is tried first, then the same name with "-2", "-3" and so on.
  for (int attempt = 2; !isFree(target); ++attempt) {
    target = withSuffix(base, "-" + std::to_string(attempt));
  }
  moveOne(file, target);
  // The companions take the target's new name plus their old suffix, so SQLite still pairs them
  // with the moved database.
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = withSuffix(file, suffix);
    if (isPresent(companion)) {
      moveOne(companion, withSuffix(target, suffix));
    }
  }
  return target;
}

// Device and inode together name a file whatever path leads to it; links are followed, and a
// failed stat gives an empty result.
std::optional<FileIdentity> identityOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

void copyDatabase(sqlite3* db, const fs::path& file) {
  sqlite3* copy = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
    if (backup == nullptr) {
      // SQLite records a failed backup start on the destination connection, not on the source.
      code = sqlite3_errcode(copy);
    } else {
      sqlite3_backup_step(backup, -1);
      code = sqlite3_backup_finish(backup);
    }
  }
  const std::string reason = code == SQLITE_OK ? std::string() : sqlite3_errstr(code);
  // Closed on every path, since a failed open can still return a handle, and before the file is
  // removed below.
  sqlite3_close_v2(copy);
  if (code != SQLITE_OK) {
    // Only the copy's own half-written file goes: the caller makes it where nothing was.
    std::error_code ec;
    fs::remove(file, ec);
    throw PrefsError("prefs: cannot re-create " + file.string() + ": " + reason);
  }
}

}  // namespace vm::prefs_file
