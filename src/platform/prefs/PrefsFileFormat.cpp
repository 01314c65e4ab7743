#include "platform/prefs/PrefsFileFormat.h"

#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <cinttypes>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

namespace vm::prefs_file {
namespace fs = std::filesystem;

namespace {

/// Pages the write-ahead journal may hold before a write checkpoints it itself
/// (about 16 MiB at SQLite's 4 KiB pages; thousands of writes between safe points).
constexpr int kJournalPageLimit = 4096;
/// Size a journal is cut back to after a checkpoint.
constexpr int64_t kJournalByteLimit = 4 * 1024 * 1024;

/// The one table of the format. A float that is NaN is stored as NULL (SQLite
/// has no NaN) and read back as NaN.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

/// A failure that means the file's contents are unusable, not that it is unreachable.
bool isDamageCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// Result of a statement run while the file is being checked.
struct CheckStep {
  bool damaged = false;
  std::string damage;
};

/// Runs `sql` and hands each row to `onRow`. A damage code is reported in the
/// result; any other failure means the file cannot be used at all and throws.
template <typename OnRow>
CheckStep runCheck(sqlite3* db, const fs::path& file, const char* sql, OnRow onRow) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      onRow(statement);
    }
  }
  // Taken before finalizing, which may reset the connection's error state.
  const std::string failure = code == SQLITE_DONE ? std::string() : describeFailure(db);
  const std::string message = code == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  if (code == SQLITE_DONE) {
    return {};
  }
  if (isDamageCode(code)) {
    return {true, message};
  }
  throw PrefsError("prefs: cannot read " + file.string() + ": " + failure);
}

/// Runs a statement that returns no rows during set-up; throws when it fails.
void execOrThrow(sqlite3* db, const fs::path& file, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw PrefsError("prefs: cannot set up " + file.string() + ": " + describeFailure(db));
  }
}

}  // namespace

std::string describeFailure(sqlite3* db) {
  std::string text = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  const int osError = db != nullptr ? sqlite3_system_errno(db) : 0;
  if (osError != 0) {
    text += " (" + std::generic_category().message(osError) + ")";
  }
  return text;
}

FileState inspect(sqlite3* db, const fs::path& file, std::string& finding) {
  int64_t applicationId = 0;
  int64_t version = 0;
  int64_t objects = 0;
  const auto readInt = [](int64_t& into) {
    return [&into](sqlite3_stmt* row) { into = sqlite3_column_int64(row, 0); };
  };
  for (auto [sql, into] :
       {std::pair{"PRAGMA application_id", &applicationId}, std::pair{"PRAGMA user_version", &version},
        std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
    CheckStep step = runCheck(db, file, sql, readInt(*into));
    if (step.damaged) {
      finding = step.damage;
      return FileState::Damaged;
    }
  }
  if (applicationId == 0 && version == 0 && objects == 0) {
    return FileState::Fresh;
  }
  if (applicationId != SqlitePrefsStore::kApplicationId) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "another program's database (application id 0x%08" PRIX32 ", not a Velmarsh prefs store)",
                  static_cast<uint32_t>(applicationId));
    finding = text;
    return FileState::Foreign;
  }
  if (version > SqlitePrefsStore::kFormatVersion) {
    finding = "a store of format version " + std::to_string(version) + " from a newer Velmarsh (this build reads " +
              std::to_string(SqlitePrefsStore::kFormatVersion) + ")";
    return FileState::Newer;
  }
  if (version < 1) {
    finding = "unknown format version " + std::to_string(version);
    return FileState::Damaged;
  }
  std::optional<std::string> firstProblem;
  CheckStep step = runCheck(db, file, "PRAGMA integrity_check", [&firstProblem](sqlite3_stmt* row) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    const std::string line = text != nullptr ? text : "";
    if (line != "ok" && !firstProblem) {
      firstProblem = line;
    }
  });
  if (step.damaged) {
    finding = step.damage;
    return FileState::Damaged;
  }
  if (firstProblem) {
    finding = "integrity check failed: " + *firstProblem;
    return FileState::Damaged;
  }
  return FileState::Valid;
}

void configureJournal(sqlite3* db, const fs::path& file, const PrefsWarningSink& onWarning) {
  std::string mode;
  CheckStep step = runCheck(db, file, "PRAGMA journal_mode=WAL", [&mode](sqlite3_stmt* row) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    mode = text != nullptr ? text : "";
  });
  if (step.damaged) {
    throw PrefsError("prefs: cannot set up " + file.string() + ": " + step.damage);
  }
  if (mode != "wal" && onWarning) {
    onWarning("prefs: " + file.string() + " cannot use a WAL journal (mode is '" + mode +
              "'); every write still commits on its own");
  }
  execOrThrow(db, file, "PRAGMA synchronous=NORMAL");
  // SQLite's own checkpoint every 1000 pages syncs the disk inside a write; the
  // store checkpoints at safe points instead and lets SQLite step in only when
  // the journal grows past the limit. A checkpointed journal is cut back.
  sqlite3_wal_autocheckpoint(db, kJournalPageLimit);
  execOrThrow(db, file, ("PRAGMA journal_size_limit=" + std::to_string(kJournalByteLimit)).c_str());
}

void createFormat(sqlite3* db, const fs::path& file) {
  const std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateTable +
                          ";PRAGMA application_id=" + std::to_string(SqlitePrefsStore::kApplicationId) +
                          ";PRAGMA user_version=" + std::to_string(SqlitePrefsStore::kFormatVersion) + ";COMMIT";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string reason = describeFailure(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw PrefsError("prefs: cannot create a store in " + file.string() + ": " + reason);
  }
}

}  // namespace vm::prefs_file
