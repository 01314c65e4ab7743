// Writes grouped in a transaction land together or not at all, through the SQLite
// store alone and through the guard that keeps the game going in an outage.
#include "PrefsTestFiles.h"
#include "support/TempDir.h"

#include "platform/prefs/ResilientPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

namespace vm {
namespace {
namespace fs = std::filesystem;
using test::TempDir;

/// The keys on disk, read by a connection of its own.
std::set<std::string> keysOnDisk(const fs::path& file) {
  // A set makes the result independent of row order, so tests can compare it with a plain list of
  // keys.
  std::set<std::string> keys;
  sqlite3* db = nullptr;
  // A second connection sees committed rows only, which is how the tests tell an open transaction
  // from a finished one. Read-only mode also keeps this check from creating the file.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_exec(
      db, "SELECT key FROM prefs",
      [](void* into, int, char** values, char**) {
        // The callback is a C function pointer and cannot capture, so the set arrives through the
        // `void*` argument. Returning 0 tells SQLite to go on to the next row.
        static_cast<std::set<std::string>*>(into)->insert(values[0]);
        return 0;
      },
      &keys, nullptr);
  sqlite3_close(db);
  return keys;
}

/// A SQLite store that refuses writes of one key, as a full disk might refuse the
/// one write that needs a new page.
class StoreRefusingKey final : public PrefsStore {
 public:
  StoreRefusingKey(const fs::path& file, std::string refused)
      : store_(SqlitePrefsStore::open(file)), refused_(std::move(refused)) {}
  int32_t getInt(const std::string& key) override { return store_->getInt(key); }
  float getFloat(const std::string& key) override { return store_->getFloat(key); }
  std::string getString(const std::string& key) override { return store_->getString(key); }
  // The refusal is checked for int writes alone, so the refused key must be one that the test
  // writes with `setInt`. It throws before the inner store is touched, leaving earlier writes of
  // the group in the open transaction for a rollback to undo.
  void setInt(const std::string& key, int32_t value) override {
    if (key == refused_) throw PrefsError("prefs: cannot store '" + key + "': disk is full");
    store_->setInt(key, value);
  }
  void setFloat(const std::string& key, float value) override { store_->setFloat(key, value); }
  void setString(const std::string& key, const std::string& value) override { store_->setString(key, value); }
  // Transactions go to the real store, so a rollback here removes real rows.
  void beginTransaction() override { store_->beginTransaction(); }
  void commitTransaction() override { store_->commitTransaction(); }
  void rollbackTransaction() override { store_->rollbackTransaction(); }
  /// Lets writes of the refused key through from now on.
  void accept() { refused_.clear(); }

 private:
  std::unique_ptr<SqlitePrefsStore> store_;
  std::string refused_;
};

TEST(SqlitePrefsStore, AProcessKilledInsideATransactionLeavesNoneOfItsWritesAndACommittedOneLeavesAll) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  // The temporary store is closed at the end of this statement, so no SQLite connection is open
  // across the `fork` below; SQLite does not allow one to be carried into a child.
  SqlitePrefsStore::open(file)->setInt("Level", 1);

  // The uncommitted run has to come first: it must find Level still at 1 and the two 111 keys
  // unset, which would no longer hold after the committed run.
  for (const bool commit : {false, true}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = SqlitePrefsStore::open(file);
      store->beginTransaction();
      store->setInt("111STAR", 3);
      store->setFloat("111TIME", 20.5f);
      store->setInt("Level", 2);
      if (commit) store->commitTransaction();
      // SIGKILL cannot be caught and runs no destructors, so the store gets no chance to commit,
      // roll back or close. It also keeps the child from running on into the parent's checks.
      raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = SqlitePrefsStore::open(file);
    EXPECT_EQ(store->getInt("111STAR"), commit ? 3 : 0) << "commit " << commit;
    EXPECT_EQ(store->getFloat("111TIME"), commit ? 20.5f : 0.0f) << "commit " << commit;
    EXPECT_EQ(store->getInt("Level"), commit ? 2 : 1) << "commit " << commit;
  }
  EXPECT_EQ(prefs_test::rawIntegrityCheck(file), "ok");
}

TEST(SqlitePrefsStore, NestedTransactionsCommitOnlyWithTheOutermost) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  auto store = SqlitePrefsStore::open(file);
  store->beginTransaction();
  store->setInt("a", 1);
  store->beginTransaction();
  store->setInt("b", 2);
  // This ends the inner level only: "a" and "b" both stay invisible to other connections until the
  // second commit.
  store->commitTransaction();
  EXPECT_TRUE(keysOnDisk(file).empty()) << "the inner commit saved nothing yet";
  EXPECT_EQ(store->getInt("b"), 2) << "the store itself reads its open transaction";
  store->commitTransaction();
  EXPECT_EQ(keysOnDisk(file), (std::set<std::string>{"a", "b"}));
}

TEST(ResilientPrefsStore, AWriteRefusedInsideATransactionKeepsTheWholeGroupAndSavesItTogetherLater) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite3";
  auto refusing = std::make_unique<StoreRefusingKey>(file, "Level");
  // The reference is taken before the pointer is moved away, and stays valid because `prefs` owns
  // the object until the end of the test.
  StoreRefusingKey& store = *refusing;
  std::vector<std::string> warnings;
  ResilientPrefsStore prefs(std::move(refusing), [&](const std::string& w) { warnings.push_back(w); });

  {
    // The inner scope matters: the group is written when `win` is destroyed at the closing brace,
    // so the checks after it see the outcome.
    const PrefsTransaction win(prefs);
    prefs.setInt("111STAR", 3);
    prefs.setFloat("111TIME", 20.5f);
    prefs.setInt("Level", 2);
    prefs.setInt("11UnlockLevel", 2);
    EXPECT_TRUE(keysOnDisk(file).empty()) << "nothing is written before the transaction ends";
  }
  EXPECT_TRUE(keysOnDisk(file).empty()) << "a refused write rolls its whole transaction back";
  EXPECT_NE(prefs.status().find("disk is full"), std::string::npos) << prefs.status();
  // The names come in byte order: "111TIME" precedes "11UnlockLevel" because '1' sorts before 'U'
  // in the third place.
  EXPECT_EQ(prefs.unsavedKeys(), (std::vector<std::string>{"111STAR", "111TIME", "11UnlockLevel", "Level"}));
  EXPECT_EQ(prefs.getInt("111STAR"), 3) << "kept values are read back";

  store.accept();
  // This write sets off the retry. The four kept values and Mode itself make the 5 in the second
  // warning; the first warning announced the outage.
  prefs.setInt("Mode", 1);
  EXPECT_EQ(prefs.status(), "ok");
  EXPECT_EQ(keysOnDisk(file), (std::set<std::string>{"111STAR", "111TIME", "11UnlockLevel", "Level", "Mode"}));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[1], "prefs: the store works again; saved the 5 values kept in memory");
}

}  // namespace
}  // namespace vm
