#pragma once

#include "platform/prefs/PrefsFileHousekeeping.h"
#include "platform/prefs/PrefsStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vm {

/// Receives the store's warnings (a damaged file moved aside, a journal mode that
/// could not be set). The engine plugs its log in here.
using PrefsWarningSink = std::function<void(const std::string&)>;

/// The `PrefsStore` kept in one SQLite file.
///
/// The file runs in WAL mode with `synchronous=NORMAL` and every write is its own
/// committed transaction: a write that has returned survives the process being
/// killed. A power cut may lose the last few commits; that is the price of not
/// syncing the disk on every write (about 20 µs instead of milliseconds per write).
///
/// `beginTransaction` / `commitTransaction` group writes into one SQLite
/// transaction (taken with the write lock at its start). A write that fails inside
/// one makes its commit roll the whole group back and throw.
///
/// After every commit the store checks, with one `stat`, that the file at its path
/// is still the one it opened. When the file was removed, moved or replaced (its
/// folder deleted while the game runs), the commit throws a `PrefsError` saying so,
/// and the next write re-creates the store at its path, as a copy of everything the
/// old file held, once the folder can be made again. Reads go on meanwhile.
///
/// SQLite's automatic checkpoint (which syncs the disk) runs only once the journal
/// passes a size limit; `checkpoint()` folds it in at the game's safe points.
///
/// The file carries a magic number (`PRAGMA application_id`) and a format version
/// (`PRAGMA user_version`). Another program's database or a store of a newer
/// version is left in place and refused with a `PrefsError` naming the file and
/// what it holds. A file that is not a database or fails its integrity check is
/// moved aside as `<name>.damaged-<YYYYmmdd-HHMMSS>` (with its `-wal`, `-shm` and
/// `-journal` companions), reported through the warning sink, and a fresh store
/// starts in its place: nothing is deleted.
class SqlitePrefsStore final : public PrefsStore {
 public:
  /// Magic number in the file header: "VMPS" (Velmarsh prefs store).
  static constexpr int32_t kApplicationId = 0x564D5053;
  /// The format version this build writes and reads.
  static constexpr int32_t kFormatVersion = 1;
  /// How long a write waits for another program holding the file (a second copy of
  /// the game) before it fails: short, so that no frame waits longer.
  static constexpr std::chrono::milliseconds kLockWait{50};

  /// Opens (or creates) the store at `file`, creating its parent folders.
  /// Throws `PrefsError` naming the path and the OS reason when the folder or
  /// the file cannot be created, opened or written, and naming what it found
  /// when the file is another program's or a newer version's.
  static std::unique_ptr<SqlitePrefsStore> open(const std::filesystem::path& file, PrefsWarningSink onWarning = {});

  /// A store in a private in-memory SQLite database, gone when the store is.
  static std::unique_ptr<SqlitePrefsStore> openInMemory();

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  int32_t getInt(const std::string& key) override;
  float getFloat(const std::string& key) override;
  std::string getString(const std::string& key) override;
  void setInt(const std::string& key, int32_t value) override;
  void setFloat(const std::string& key, float value) override;
  void setString(const std::string& key, const std::string& value) override;
  void checkpoint() override;
  void setLockWait(std::chrono::milliseconds wait) override;
  void beginTransaction() override;
  void commitTransaction() override;
  void rollbackTransaction() override;

  /// The file this store lives in (":memory:" for the in-memory form).
  const std::filesystem::path& path() const { return path_; }

 private:
  /// Kind codes stored beside each value; part of the file format.
  enum class Kind : int { Int = 1, Float = 2, String = 3 };

  SqlitePrefsStore(sqlite3* db, std::filesystem::path path);

  /// Opens `file` and checks it. Returns null and fills `damage` when the file is
  /// damaged; throws `PrefsError` when it cannot be opened at all.
  static std::unique_ptr<SqlitePrefsStore> tryOpen(const std::filesystem::path& file, bool inMemory,
                                                   const PrefsWarningSink& onWarning, std::string& damage);

  /// Looks `key` up; true when it holds a value of `kind`, which the select
  /// statement's second column then carries until the statement is reset.
  bool selectRow(const std::string& key, Kind kind);
  /// Binds the key and kind of the upsert statement; returns SQLite's code.
  int bindUpsertKey(const std::string& key, Kind kind);
  /// Runs the bound upsert (committed at once outside a transaction); throws when it fails.
  void runUpsert(const std::string& key, int bindCode);
  /// Runs one statement of a transaction's start or end; throws naming `what` when it fails.
  void execTransactionStep(const char* sql, const char* what);
  /// After a commit: throws when the file at the path is no longer the one opened.
  void checkFileIdentity();
  /// Before a write: when the file was lost, re-creates the store at its path.
  void regainFile();

  /// The prefs' warning sink, kept for the store that `regainFile` opens.
  PrefsWarningSink onWarning_;
  /// The file's identity when opened; empty for the in-memory form.
  std::optional<prefs_file::FileIdentity> identity_;
  bool fileLost_ = false;
  int lockWaitMs_ = static_cast<int>(kLockWait.count());
  int transactionDepth_ = 0;
  bool transactionFailed_ = false;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::filesystem::path path_;
};

}  // namespace vm
