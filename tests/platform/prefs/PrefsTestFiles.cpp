/*
 * Lets the prefs tests inspect and alter store files without going through the store, by raw
 * bytes, direct SQLite calls and a folder listing. Each call opens and closes its own handle, so
 * none is left open between steps.
 */
#include "PrefsTestFiles.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vm::prefs_test {
namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A failed assertion returns only from this helper; the caller runs on with its test marked as
  // failed.
  ASSERT_TRUE(out.good()) << "cannot write " << file;
}

void rawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before it is freed, and the assertion comes after the close because its
  // early return would skip the cleanup.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(code, SQLITE_OK) << sql << ": " << message;
}

std::string rawIntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  // Without the create flag, a missing file is an error instead of a new empty database that would
  // pass the check.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return "cannot open " + file.string();
  }
  std::string rows;
  char* error = nullptr;
  const auto collect = [](void* into, int, char** values, char**) {
    auto* text = static_cast<std::string*>(into);
    *text += (text->empty() ? "" : "\n") + std::string(values[0] != nullptr ? values[0] : "");
    // Any other value would make SQLite stop after this row.
    return 0;
  };
  if (sqlite3_exec(db, "PRAGMA integrity_check", collect, &rows, &error) != SQLITE_OK) {
    rows = std::string("integrity check failed to run: ") + (error != nullptr ? error : "");
  }
  sqlite3_free(error);
  sqlite3_close(db);
  return rows;
}

std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Searching backwards from position 0 can match only at the very start.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace vm::prefs_test
