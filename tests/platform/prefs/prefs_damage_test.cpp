/*
 * Opens SqlitePrefsStore on files and paths it cannot use as they are, and checks what becomes of
 * them. Damaged files are moved aside with a warning and replaced by a fresh store, while foreign
 * or newer databases and unusable paths give PrefsError and stay where they are. The tests work in
 * temporary folders, and those that check preservation read the bytes before opening and compare
 * them afterwards.
 */
#include "PrefsTestFiles.h"
#include "support/TempDir.h"

#include "platform/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace vm {
namespace {
namespace fs = std::filesystem;
using prefs_test::filesStartingWith;
using prefs_test::readBytes;
using prefs_test::writeBytes;
using test::TempDir;

// A linear congruential generator, so a seed gives the same bytes on every run and a failure can
// be repeated. Unsigned arithmetic wraps by definition, and the byte is taken from bit 16 up
// because the lowest bits of such a generator repeat quickly.
std::string garbage(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<char>(seed >> 16);
  }
  return bytes;
}

/// A store file holding a few keys, closed again.
void makeStore(const fs::path& file, int keys) {
  auto store = SqlitePrefsStore::open(file);
  // With 200 keys the values alone take 200 * 64 = 12800 bytes, more than the three pages of 4096
  // that the CorruptPage case asks for.
  for (int i = 0; i < keys; ++i) {
    store->setString("key" + std::to_string(i), std::string(64, static_cast<char>('a' + i % 26)));
  }
  store->setInt("Level", 7);
}

struct DamageCase {
  const char* name;
  /// Leaves a damaged store at `file`.
  std::function<void(const fs::path& file)> damage;
  /// Part of the reason the warning must give.
  const char* reason;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the struct's
// bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideWithAWarningAndAFreshStoreStarts) {
  TempDir folder;
  const fs::path file = folder.path() / "prefs.sqlite3";
  GetParam().damage(file);
  // Read before opening, since afterwards this path belongs to the fresh store. The same holds for
  // the journal below.
  const std::string originalBytes = readBytes(file);
  const bool hadWal = fs::exists(fs::path(file.string() + "-wal"));
  const std::string originalWal = hadWal ? readBytes(file.string() + "-wal") : "";

  std::vector<std::string> warnings;
  auto store = SqlitePrefsStore::open(file, [&warnings](const std::string& w) { warnings.push_back(w); });

  const std::vector<fs::path> moved = filesStartingWith(folder.path(), "prefs.sqlite3.damaged-");
  ASSERT_FALSE(moved.empty());
  // A moved journal starts with the same prefix, so the list may hold two entries. Sorting puts
  // the main file first, because its name is the shorter one that the journal's name extends.
  const fs::path& movedFile = moved.front();
  EXPECT_TRUE(std::regex_match(movedFile.filename().string(), std::regex(R"(prefs\.sqlite3\.damaged-\d{8}-\d{6})")))
      << movedFile;
  // Comparing inside EXPECT_TRUE keeps kilobytes of binary data out of a failure message.
  EXPECT_TRUE(readBytes(movedFile) == originalBytes) << "the damaged file must be kept as it was";
  if (hadWal) {
    EXPECT_TRUE(readBytes(movedFile.string() + "-wal") == originalWal) << "its journal must move with it";
  }

  ASSERT_EQ(warnings.size(), 1u);
  const std::string& warning = warnings.front();
  EXPECT_NE(warning.find("prefs: " + file.string() + " was damaged ("), std::string::npos) << warning;
  EXPECT_NE(warning.find(GetParam().reason), std::string::npos) << warning;
  EXPECT_NE(warning.find("; moved it to " + movedFile.string() + " and started a fresh store"), std::string::npos)
      << warning;

  // CorruptPage had stored 7 under Level, so a 0 here shows that nothing was carried over from the
  // damaged file.
  EXPECT_EQ(store->getInt("Level"), 0);
  EXPECT_EQ(store->getString("key0"), "");
  store->setInt("Level", 2);
  // Closes the store, so that the 2 read below has to come from the file.
  store.reset();

  warnings.clear();
  auto reopened = SqlitePrefsStore::open(file, [&warnings](const std::string& w) { warnings.push_back(w); });
  EXPECT_EQ(reopened->getInt("Level"), 2);
  // The message, and with it front(), is evaluated only on failure, when the list has an entry.
  EXPECT_TRUE(warnings.empty()) << "the fresh store must not read as damaged: " << warnings.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStore,
    ::testing::Values(DamageCase{"GarbageBytes", [](const fs::path& f) { writeBytes(f, garbage(8192, 1)); },
                                 "not a database"},
                      DamageCase{"GarbageWithStaleJournal",
                                 [](const fs::path& f) {
                                   writeBytes(f, garbage(4096, 2));
                                   // A journal left at the old path would lie beside the fresh
                                   // store's file, so it has to move along with the database it
                                   // came with.
                                   writeBytes(f.string() + "-wal", garbage(4096, 3));
                                 },
                                 "not a database"},
                      DamageCase{"ShortText", [](const fs::path& f) { writeBytes(f, "hello"); }, "not a database"},
                      DamageCase{"CorruptPage",
                                 [](const fs::path& f) {
                                   makeStore(f, 200);
                                   std::string bytes = readBytes(f);
                                   ASSERT_GT(bytes.size(), 3 * 4096u);
                                   // Scribble over the first page of the table (page 2).
                                   bytes.replace(4096, 512, garbage(512, 4));
                                   // Page 1 holds SQLite's header and is left intact, so the file
                                   // still passes as a database. The damage shows only further in,
                                   // hence a different reason from the garbage cases.
                                   writeBytes(f, bytes);
                                 },
                                 "malformed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefsStore, AForeignOrNewerStoreIsRefusedNamingTheFileAndWhatItHoldsAndLeftInPlace) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* found;
  };
  const std::vector<Case> cases{
      {"another program's file",
       [](const fs::path& f) {
         // 42 is 2A in hexadecimal, which the message shows padded to eight digits.
         prefs_test::rawExec(f,
                             "PRAGMA application_id=42; CREATE TABLE notes(text); INSERT INTO notes VALUES('keep');");
       },
       "another program's database (application id 0x0000002A, not a Velmarsh prefs store)"},
      {"a database without an id",
       [](const fs::path& f) {
         // SQLite reports an id of 0 when none was set, so a table named prefs is not enough to be
         // accepted.
         prefs_test::rawExec(f, "CREATE TABLE prefs(key, value); INSERT INTO prefs VALUES('Level', 3);");
       },
       "another program's database (application id 0x00000000, not a Velmarsh prefs store)"},
      {"a newer format",
       [](const fs::path& f) {
         makeStore(f, 3);
         // Only the version number is changed, on a store that is otherwise valid, so nothing else
         // can cause the refusal.
         prefs_test::rawExec(f, "PRAGMA user_version=2");
       },
       "a store of format version 2 from a newer Velmarsh (this build reads 1)"},
  };
  for (const Case& c : cases) {
    TempDir folder;
    const fs::path file = folder.path() / "prefs.sqlite3";
    c.make(file);
    const std::string before = readBytes(file);
    try {
      SqlitePrefsStore::open(file);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const PrefsError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("prefs: " + file.string() + " is " + c.found + "; left it in place"), std::string::npos)
          << c.name << ": " << message;
    }
    // Even a switch of journal mode would alter the header, so the refusal has to come before any
    // such write.
    EXPECT_TRUE(readBytes(file) == before) << c.name << ": the file must be untouched";
    EXPECT_TRUE(filesStartingWith(folder.path(), "prefs.sqlite3.damaged-").empty()) << c.name << ": nothing moved";
  }
}

TEST(SqlitePrefsStore, ASecondDamagedFileDoesNotOverwriteTheFirst) {
  TempDir folder;
  const fs::path file = folder.path() / "prefs.sqlite3";
  writeBytes(file, garbage(4096, 5));
  SqlitePrefsStore::open(file).reset();
  // The fresh store's side files would otherwise lie beside the second garbage file. If moved with
  // it, they would match the prefix and raise the count above two. Removing a file that does not
  // exist is no error here.
  fs::remove(file.string() + "-wal");
  fs::remove(file.string() + "-shm");
  writeBytes(file, garbage(4096, 6));
  SqlitePrefsStore::open(file).reset();

  std::vector<std::string> contents;
  for (const fs::path& moved : filesStartingWith(folder.path(), "prefs.sqlite3.damaged-")) {
    contents.push_back(readBytes(moved));
  }
  // When both moves fall within the same second, the name made from the time is already taken, and
  // the second file needs another one.
  ASSERT_EQ(contents.size(), 2u);
  EXPECT_TRUE(contents[0] != contents[1]);
}

TEST(SqlitePrefsStore, AFolderThatCannotBeUsedGivesPrefsErrorNamingPathAndReason) {
  TempDir folder;
  writeBytes(folder.path() / "file", "a regular file, not a folder");
  fs::create_directories(folder.path() / "taken" / "prefs.sqlite3");
  struct Case {
    fs::path file;
    std::string named;
    std::string reason;
  };
  // In the first two rows a regular file stands where a folder is needed, and the message must
  // contain that file's path. In the last row a folder already occupies the store's own path.
  const std::vector<Case> cases{
      {folder.path() / "file" / "sub" / "prefs.sqlite3", (folder.path() / "file").string(), "Not a directory"},
      {folder.path() / "file" / "prefs.sqlite3", (folder.path() / "file").string(), "Not a directory"},
      {folder.path() / "taken" / "prefs.sqlite3", (folder.path() / "taken" / "prefs.sqlite3").string(),
       "Is a directory"},
  };
  for (const Case& c : cases) {
    try {
      SqlitePrefsStore::open(c.file);
      ADD_FAILURE() << "opened " << c.file;
    } catch (const PrefsError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.named), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
  EXPECT_TRUE(fs::is_directory(folder.path() / "taken" / "prefs.sqlite3")) << "a folder is never moved aside";
}

}  // namespace
}  // namespace vm
