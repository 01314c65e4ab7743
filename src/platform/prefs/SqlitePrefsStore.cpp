/*
 * Stores integers, floats and strings by key in one SQLite table, through one lookup and one
 * upsert statement prepared when the store opens. Opening checks the file first; a damaged one is
 * moved aside and a second attempt starts a new store in its place. A write outside a transaction
 * regains a lost file, runs the upsert, which commits at once, then checks that the path still
 * names the opened file. Inside a transaction those steps move to the outermost begin and commit.
 * A failed check sets a flag that the next such write or begin acts on, while reads go on using
 * the open connection.
 */
#include "platform/prefs/SqlitePrefsStore.h"

#include "platform/prefs/PersistWrites.h"
#include "platform/prefs/PrefsFileFormat.h"
#include "platform/prefs/PrefsFileHousekeeping.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace vm {
namespace fs = std::filesystem;
using prefs_file::describeFailure;
using prefs_file::FileState;

namespace {

constexpr const char* kSelectSql = "SELECT kind, value FROM prefs WHERE key = ?1";

// Kind and value change in one statement, so they cannot disagree. If a key holds the string "x",
// setInt(key, 5) leaves kind 1 with value 5, and getString then finds the wrong kind and gives "".
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

/// Resets a statement and drops its bindings when a use of it ends, so that no
/// read transaction stays open and no binding points at a caller's string.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  // Also runs when a read or write throws, by which time the message has already been taken from
  // the connection. A reset alone keeps the bindings, hence the second call.
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

/// Owns a connection until the store takes it over.
struct Connection {
  sqlite3* db = nullptr;
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  // SQLite usually hands out a connection even when opening fails, and it must still be closed;
  // closing null does nothing.
  ~Connection() { sqlite3_close_v2(db); }
  sqlite3* release() { return std::exchange(db, nullptr); }
};

// SQLITE_STATIC makes SQLite keep the pointer without copying, so `text` must outlive the step and
// the clearing of the bindings. The explicit length keeps text with zero bytes in it whole.
int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC,
                             SQLITE_UTF8);
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, fs::path path) : db_(db), path_(std::move(path)) {}

// Statements go before the connection they belong to. Finalizing null does nothing, which covers a
// store dropped by tryOpen before both statements were prepared.
SqlitePrefsStore::~SqlitePrefsStore() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_close_v2(db_);
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::open(const fs::path& file, PrefsWarningSink onWarning) {
  std::error_code ec;
  // Absolute, so that a file named ":memory:" is still a file and messages name it fully.
  fs::path target = fs::absolute(file, ec);
  if (ec) {
    throw PrefsError("prefs: cannot use path " + file.string() + ": " + ec.message());
  }
  // SQLite creates a missing file but not a missing folder, so this comes before the first
  // attempt.
  prefs_file::ensureParentFolder(target);

  std::string damage;
  if (auto store = tryOpen(target, false, onWarning, damage)) {
    return store;
  }
  // Reached only when tryOpen returned null. Its exceptions (no access, another program's file, a
  // newer version) pass straight through, so those files stay where they are.
  const fs::path moved = prefs_file::moveDamagedFile(target);
  if (onWarning) {
    onWarning("prefs: " + target.string() + " was damaged (" + damage + "); moved it to " + moved.string() +
              " and started a fresh store");
  }
  std::string freshDamage;
  // There is one retry: a second verdict of damage throws instead of moving files aside again and
  // again.
  if (auto store = tryOpen(target, false, onWarning, freshDamage)) {
    return store;
  }
  throw PrefsError("prefs: a fresh store at " + target.string() + " reads as damaged: " + freshDamage);
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::openInMemory() {
  std::string damage;
  auto store = tryOpen(":memory:", true, {}, damage);
  if (!store) {
    throw PrefsError("prefs: cannot create an in-memory store: " + damage);
  }
  return store;
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::tryOpen(const fs::path& file, bool inMemory,
                                                            const PrefsWarningSink& onWarning, std::string& damage) {
  if (!inMemory && prefs_file::lacksSqliteHeader(file)) {
    damage = "file is not a database: it has no SQLite header";
    return nullptr;
  }
  Connection connection;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (inMemory ? SQLITE_OPEN_MEMORY : 0);
  if (sqlite3_open_v2(file.c_str(), &connection.db, flags, nullptr) != SQLITE_OK) {
    // SQLite's own errno is that of its last probe (often "No such file"); opening
    // the file the same way ourselves names the real cause, such as a folder without write permission.
    throw PrefsError("prefs: cannot open " + file.string() + ": " + prefs_file::openFailureReason(file));
  }
  if (!inMemory && sqlite3_db_readonly(connection.db, "main") == 1) {
    // SQLite quietly falls back to reading a file it may not write.
    throw PrefsError("prefs: cannot write " + file.string() + ": " +
                     std::generic_category().message(static_cast<int>(std::errc::permission_denied)));
  }
  sqlite3_extended_result_codes(connection.db, 1);
  // Set before the first look at the contents, so that a lock held by another program is waited
  // for instead of failing at once.
  sqlite3_busy_timeout(connection.db, static_cast<int>(kLockWait.count()));

  // `damage` also receives the description of a foreign or newer file, which the message below
  // uses. Returning null closes the connection before open moves the file.
  const FileState state = prefs_file::inspect(connection.db, file, damage);
  if (state == FileState::Damaged) {
    return nullptr;
  }
  if (state == FileState::Foreign || state == FileState::Newer) {
    throw PrefsError("prefs: " + file.string() + " is " + damage +
                     "; left it in place (move it away or choose another file with --prefs)");
  }
  // Comes after the verdict, so a refused file never gets this far.
  if (!inMemory) {
    prefs_file::configureJournal(connection.db, file, onWarning);
  }
  // The table must exist before the statements below are prepared, since SQLite resolves table and
  // column names at that point.
  if (state == FileState::Fresh) {
    prefs_file::createFormat(connection.db, file);
  }

  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(connection.release(), file));
  store->onWarning_ = onWarning;
  if (!inMemory) {
    // Remembered for the check after every commit; left empty for the in-memory form, which turns
    // that check off.
    store->identity_ = prefs_file::identityOf(file);
  }
  for (auto [sql, statement] : {std::pair{kSelectSql, &store->select_}, std::pair{kUpsertSql, &store->upsert_}}) {
    if (sqlite3_prepare_v3(store->db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      // Right header, wrong table: the file was not written by this store.
      damage = "its prefs table is unusable: " + std::string(sqlite3_errmsg(store->db_));
      return nullptr;
    }
  }
  return store;
}

void SqlitePrefsStore::checkpoint() {
  // PASSIVE never waits for another connection; what it cannot fold in now is
  // folded at the next safe point. The journal keeps every commit meanwhile.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SqlitePrefsStore::setLockWait(std::chrono::milliseconds wait) {
  // Kept because regainFile switches to a connection opened with the default wait. During an
  // outage, 20 ms is set here; the new connection starts at 50 ms and is put back to 20.
  lockWaitMs_ = static_cast<int>(wait.count());
  sqlite3_busy_timeout(db_, lockWaitMs_);
}

void SqlitePrefsStore::beginTransaction() {
  if (transactionDepth_ == 0) {
    // Must come before BEGIN, as it may swap the connection. The depth rises only after BEGIN
    // succeeds, so a throw here leaves no transaction to commit.
    regainFile();
    // IMMEDIATE takes the write lock now, so a held lock fails here and not half-way.
    execTransactionStep("BEGIN IMMEDIATE", "start a transaction in");
    transactionFailed_ = false;
  }
  ++transactionDepth_;
}

// A commit without a begin is ignored. The depth drops before any SQL runs, so after a throw from
// the outermost commit it is already 0 and a following rollbackTransaction does nothing.
void SqlitePrefsStore::commitTransaction() {
  if (transactionDepth_ == 0 || --transactionDepth_ > 0) {
    return;
  }
  // Set when a write inside the transaction failed, even if the caller caught that exception. If
  // the second of three writes fails, the third may still run, but all three are dropped here.
  if (transactionFailed_) {
    transactionFailed_ = false;
    execTransactionStep("ROLLBACK", "roll back a transaction in");
    throw PrefsError("prefs: rolled back a transaction in " + path_.string() + ": one of its writes failed");
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // Read before the rollback, which would replace the connection's last error.
    const std::string reason = describeFailure(db_);
    // A COMMIT refused because of a lock leaves the transaction open, while after some errors
    // SQLite has already ended it and a ROLLBACK would itself fail.
    if (sqlite3_get_autocommit(db_) == 0) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    throw PrefsError("prefs: cannot commit a transaction in " + path_.string() + ": " + reason);
  }
  // A throw from here does not undo the commit: the writes are in the old file. A caller that
  // keeps its values and writes them again gets them into the regained one.
  checkFileIdentity();
  persistWrites();
}

void SqlitePrefsStore::rollbackTransaction() {
  if (transactionDepth_ == 0) {
    return;
  }
  // Closes all nesting levels at once, and before the SQL, so that a failed ROLLBACK still leaves
  // the counters ready for a new transaction.
  transactionDepth_ = 0;
  transactionFailed_ = false;
  if (sqlite3_get_autocommit(db_) == 0) {
    execTransactionStep("ROLLBACK", "roll back a transaction in");
  }
}

void SqlitePrefsStore::execTransactionStep(const char* sql, const char* what) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw PrefsError(std::string("prefs: cannot ") + what + " " + path_.string() + ": " + describeFailure(db_));
  }
}

void SqlitePrefsStore::checkFileIdentity() {
  // A missing file gives nullopt, which differs from the stored identity, so removal and
  // replacement are caught by the same comparison.
  if (!identity_ || prefs_file::identityOf(path_) == identity_) {
    return;
  }
  fileLost_ = true;
  throw PrefsError("prefs: " + path_.string() +
                   " is no longer the store's file (removed or moved while the game runs); the last write went to "
                   "the old file");
}

void SqlitePrefsStore::regainFile() {
  if (!fileLost_) {
    return;
  }
  const std::optional<prefs_file::FileIdentity> now = prefs_file::identityOf(path_);
  // When the same file is back at its path, the open connection still fits and only the flag is
  // cleared.
  if (now != identity_) {
    prefs_file::ensureParentFolder(path_);
    if (!now) {
      // The old file is still open and readable: everything it held goes into the new one.
      prefs_file::copyDatabase(db_, path_);
    }
    // If this or a step before it throws, fileLost_ stays set and the old connection stays in use,
    // so the next write outside a transaction tries again.
    std::unique_ptr<SqlitePrefsStore> fresh = open(path_, onWarning_);
    // Statements work only with their own connection, so all three change hands together. `fresh`
    // then holds the old ones and closes them when it goes out of scope.
    std::swap(db_, fresh->db_);
    std::swap(select_, fresh->select_);
    std::swap(upsert_, fresh->upsert_);
    identity_ = fresh->identity_;
    sqlite3_busy_timeout(db_, lockWaitMs_);
  }
  fileLost_ = false;
}

// Needs a StatementUse alive in the caller, which resets the statement after the column is read. A
// missing key and a key of another kind both give false; any other result code throws.
bool SqlitePrefsStore::selectRow(const std::string& key, Kind kind) {
  int code = bindText(select_, 1, key);
  if (code == SQLITE_OK) {
    code = sqlite3_step(select_);
  }
  if (code == SQLITE_ROW) {
    return sqlite3_column_int(select_, 0) == static_cast<int>(kind);
  }
  if (code == SQLITE_DONE) {
    return false;
  }
  throw PrefsError("prefs: cannot read '" + key + "' from " + path_.string() + ": " + describeFailure(db_));
}

int SqlitePrefsStore::bindUpsertKey(const std::string& key, Kind kind) {
  const int code = bindText(upsert_, 1, key);
  return code != SQLITE_OK ? code : sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
}

// Takes the code of the binding steps so that a failed bind is reported like a failed step. An
// upsert returns no rows, so SQLITE_DONE is the one success code.
void SqlitePrefsStore::runUpsert(const std::string& key, int bindCode) {
  const int code = bindCode == SQLITE_OK ? sqlite3_step(upsert_) : bindCode;
  if (code != SQLITE_DONE) {
    transactionFailed_ = transactionDepth_ > 0;
    throw PrefsError("prefs: cannot store '" + key + "' in " + path_.string() + ": " + describeFailure(db_));
  }
  // Outside a transaction the step has already committed, so the checks belong here; otherwise
  // commitTransaction makes them once for the group.
  if (transactionDepth_ == 0) {
    checkFileIdentity();
    persistWrites();
  }
}

int32_t SqlitePrefsStore::getInt(const std::string& key) {
  StatementUse use(select_);
  if (!selectRow(key, Kind::Int)) {
    return 0;
  }
  return static_cast<int32_t>(sqlite3_column_int64(select_, 1));
}

float SqlitePrefsStore::getFloat(const std::string& key) {
  StatementUse use(select_);
  if (!selectRow(key, Kind::Float)) {
    return 0.0f;
  }
  // setFloat stores NaN as null. The kind still says float, so this differs from a missing key,
  // which reads as 0.0f.
  if (sqlite3_column_type(select_, 1) == SQLITE_NULL) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  return static_cast<float>(sqlite3_column_double(select_, 1));
}

std::string SqlitePrefsStore::getString(const std::string& key) {
  StatementUse use(select_);
  if (!selectRow(key, Kind::String)) {
    return {};
  }
  // The pointer is valid until the statement is reset, so the text is copied out before `use`
  // ends. SQLite gives null for a zero-length value.
  const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 1));
  const int size = sqlite3_column_bytes(select_, 1);
  return text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void SqlitePrefsStore::setInt(const std::string& key, int32_t value) {
  // Runs before `use` is made, because regaining the file replaces upsert_ and `use` would
  // otherwise hold the old statement.
  if (transactionDepth_ == 0) regainFile();
  StatementUse use(upsert_);
  int code = bindUpsertKey(key, Kind::Int);
  if (code == SQLITE_OK) {
    code = sqlite3_bind_int64(upsert_, 3, value);
  }
  runUpsert(key, code);
}

void SqlitePrefsStore::setFloat(const std::string& key, float value) {
  if (transactionDepth_ == 0) regainFile();
  StatementUse use(upsert_);
  int code = bindUpsertKey(key, Kind::Float);
  if (code == SQLITE_OK) {
    // Every float fits a double exactly, so getFloat gets the same number back when it narrows.
    code =
        std::isnan(value) ? sqlite3_bind_null(upsert_, 3) : sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
  }
  runUpsert(key, code);
}

void SqlitePrefsStore::setString(const std::string& key, const std::string& value) {
  if (transactionDepth_ == 0) regainFile();
  StatementUse use(upsert_);
  int code = bindUpsertKey(key, Kind::String);
  if (code == SQLITE_OK) {
    code = bindText(upsert_, 3, value);
  }
  runUpsert(key, code);
}

}  // namespace vm
