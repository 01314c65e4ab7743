#pragma once

#include "platform/prefs/SqlitePrefsStore.h"

#include <filesystem>
#include <string>

struct sqlite3;

namespace vm::prefs_file {

/// SQLite's message for the last failure on `db`, with the OS reason when there
/// is one ("out of memory" when there is no connection at all).
std::string describeFailure(sqlite3* db);

/// What a look at an opened file found. A foreign or newer file is left alone: it
/// is someone's data, not damage.
enum class FileState { Fresh, Valid, Damaged, Foreign, Newer };

/// Decides what the file opened on `db` is, from its magic number, its format
/// version and SQLite's integrity check; fills `finding` with what was found when
/// it is not a fresh database or a valid store of this format. Throws `PrefsError`
/// when the file cannot be read at all.
FileState inspect(sqlite3* db, const std::filesystem::path& file, std::string& finding);

/// Sets the journal and the sync level of a file store; an unavailable WAL mode
/// is reported through `onWarning`, not fatal, since the store still works in
/// rollback mode.
void configureJournal(sqlite3* db, const std::filesystem::path& file, const PrefsWarningSink& onWarning);

/// Writes the table and the header of a fresh store in one transaction; throws
/// `PrefsError` and leaves the file empty when that fails.
void createFormat(sqlite3* db, const std::filesystem::path& file);

}  // namespace vm::prefs_file
