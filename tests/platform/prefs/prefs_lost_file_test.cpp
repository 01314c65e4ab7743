// The saved state's folder removed or moved while the game runs: the store notices,
// keeps what it could not save, and re-creates itself at its path with everything.
#include "PrefsTestFiles.h"
#include "support/TempDir.h"

#include "platform/prefs/ResilientPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vm {
namespace {
namespace fs = std::filesystem;
using test::TempDir;

constexpr const char* kLostFile = "is no longer the store's file (removed or moved while the game runs)";

// Members are built in the order they are declared, so the paths and `warnings` exist before
// `prefs` opens the file and hands out a callback that captures `this`. They go in reverse, so the
// store is destroyed before the folder it lives in.
struct LostFolder : ::testing::Test {
  TempDir dir;
  fs::path folder = dir / "data";
  fs::path file = folder / "prefs.sqlite3";
  std::vector<std::string> warnings;
  ResilientPrefsStore prefs{SqlitePrefsStore::open(file), [this](const std::string& w) { warnings.push_back(w); }};

  /// What a fresh store opened on the file at the path reads.
  int32_t onDisk(const std::string& key) { return SqlitePrefsStore::open(file)->getInt(key); }
};

// `lose` is a plain function pointer, so the lambdas given for it must capture nothing; they get
// the folder as an argument.
struct FolderLoss {
  const char* name;
  void (*lose)(const fs::path& folder);
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const FolderLoss& loss, std::ostream* out) { *out << loss.name; }

class FolderLost : public LostFolder, public ::testing::WithParamInterface<FolderLoss> {};

TEST_P(FolderLost, IsAnOutageUntilTheStoreIsRecreatedWithEverythingItHeld) {
  prefs.setInt("Level", 7);
  prefs.setInt("11UnlockLevel", 7);
  GetParam().lose(folder);

  // This write is where the loss shows. Level 8 stays in memory, while 11UnlockLevel was saved
  // before the loss and so is not listed as unsaved.
  prefs.setInt("Level", 8);
  EXPECT_NE(prefs.status().find(file.string() + " " + kLostFile), std::string::npos) << prefs.status();
  EXPECT_EQ(prefs.unsavedKeys(), std::vector<std::string>{"Level"});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("the game goes on, keeps unsaved values in memory"), std::string::npos) << warnings[0];
  EXPECT_EQ(prefs.getInt("Level"), 8);
  EXPECT_EQ(prefs.getInt("11UnlockLevel"), 7) << "reads go on from the old file";

  // One more write ends the outage, and the new file gathers three sources: Level 8 from memory,
  // 11UnlockLevel 7 from the old file and Mode 2 from this call.
  prefs.setInt("Mode", 2);
  EXPECT_EQ(prefs.status(), "ok");
  EXPECT_TRUE(prefs.unsavedKeys().empty());
  EXPECT_EQ(onDisk("Level"), 8);
  EXPECT_EQ(onDisk("11UnlockLevel"), 7) << "what was saved before the loss is in the new file";
  EXPECT_EQ(onDisk("Mode"), 2);
  EXPECT_EQ(prefs_test::rawIntegrityCheck(file), "ok");

  prefs.setInt("SubMode", 3);
  EXPECT_EQ(onDisk("SubMode"), 3) << "later writes go to the new file";
}

INSTANTIATE_TEST_SUITE_P(Losses, FolderLost,
                         ::testing::Values(FolderLoss{"Removed",
                                                      [](const fs::path& folder) { fs::remove_all(folder); }},
                                           FolderLoss{"Renamed",
                                                      [](const fs::path& folder) {
                                                        // The new name is a sibling inside the same
                                                        // temporary directory, so the rename stays on one
                                                        // file system.
                                                        fs::rename(folder, folder.parent_path() / "data-moved");
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LostFolder, LastsWhileTheFolderCannotBeMadeAndEndsWhenItCan) {
  prefs.setInt("Level", 3);
  fs::remove_all(folder);
  // A regular file at the folder's path makes creating the folder fail whatever rights the test
  // runs with.
  std::ofstream(folder) << "a file where the folder was";

  prefs.setInt("Level", 4);
  prefs.setInt("Mode", 1);
  EXPECT_NE(prefs.status().find("prefs: cannot create folder " + folder.string()), std::string::npos) << prefs.status();
  EXPECT_EQ(prefs.unsavedKeys(), (std::vector<std::string>{"Level", "Mode"}));

  // With the blocking file gone, `finish` alone saves the kept values, with no further write to
  // set it off. Level must read 4, as the 3 saved earlier went away with the folder.
  fs::remove(folder);
  prefs.finish();
  EXPECT_EQ(prefs.status(), "ok");
  EXPECT_EQ(onDisk("Level"), 4);
  EXPECT_EQ(onDisk("Mode"), 1);
}

TEST_F(LostFolder, AFolderMovedBackIsTakenUpAgainAsItIs) {
  prefs.setInt("Level", 5);
  const fs::path away = dir / "away";
  fs::rename(folder, away);
  prefs.setInt("Level", 6);
  // Without an outage at this point, the checks below would pass without testing a return.
  ASSERT_NE(prefs.status(), "ok");
  fs::rename(away, folder);

  prefs.setInt("Mode", 1);
  EXPECT_EQ(prefs.status(), "ok");
  EXPECT_EQ(onDisk("Level"), 6);
  // The returned file is used in place, not set aside as damaged and replaced.
  EXPECT_EQ(prefs_test::filesStartingWith(folder, "prefs.sqlite3.damaged").size(), 0u);
}

}  // namespace
}  // namespace vm
