#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace vm::prefs_file {

/// Which file a path names: its device and inode. A file removed, moved or replaced
/// under a running store no longer has the identity the store opened.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file at `path`, or nullopt when nothing is there.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);

/// Writes a copy of the whole database open on `db` as a new file at `file`.
/// Throws `PrefsError` naming the file and the reason when that fails.
void copyDatabase(sqlite3* db, const std::filesystem::path& file);

/// Creates the folders above `file` as needed. Throws `PrefsError` naming the
/// folder and the OS reason when they cannot be created.
void ensureParentFolder(const std::filesystem::path& file);

/// True when `file` has content but does not start with SQLite's header. Such a
/// file is never handed to SQLite, which could otherwise delete a journal beside
/// it while failing to read it.
bool lacksSqliteHeader(const std::filesystem::path& file);

/// Why `file` cannot be opened for reading and writing, in the OS's words, found
/// by opening it (creating it when missing) the way SQLite does; "unknown reason"
/// when that works.
std::string openFailureReason(const std::filesystem::path& file);

/// Moves a damaged store file aside as `<name>.damaged-<YYYYmmdd-HHMMSS>` (local
/// time, with "-2", "-3", ... appended when that name is taken), together with
/// its `-wal`, `-shm` and `-journal` companions, which keep their suffixes so the
/// moved copy can still be opened as it was. Returns the new path of the file.
/// Throws `PrefsError` when a file cannot be moved: a stale journal left beside
/// a fresh store would be replayed into it.
std::filesystem::path moveDamagedFile(const std::filesystem::path& file);

}  // namespace vm::prefs_file
