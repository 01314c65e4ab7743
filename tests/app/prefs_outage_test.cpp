// A level played while another program holds the saved-state file's lock: the
// game goes on, keeps what it could not save, and saves it once the lock is gone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/automation/DriveSession.h"
#include "platform/prefs/ResilientPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"
#include "support/TempDir.h"

namespace vm {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

/// A second connection to the store's file, as another program would open it.
class OtherProgram {
 public:
  explicit OtherProgram(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~OtherProgram() { sqlite3_close(db_); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  /// Takes the write lock and keeps it until `release`.
  void holdLock() { ASSERT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); }
  void release() { ASSERT_EQ(sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK); }

  /// Every key on disk with its value as text.
  std::map<std::string, std::string> rows() {
    std::map<std::string, std::string> found;
    sqlite3_exec(
        db_, "SELECT key, CAST(value AS TEXT) FROM prefs",
        [](void* into, int, char** values, char**) {
          (*static_cast<std::map<std::string, std::string>*>(into))[values[0]] = values[1] ? values[1] : "";
          return 0;
        },
        &found, nullptr);
    return found;
  }

 private:
  sqlite3* db_ = nullptr;
};

struct PrefsOutage : ::testing::Test {
  test::TempDir dir;
  fs::path file = dir / "prefs.sqlite3";
  std::unique_ptr<Engine> engine;
  std::unique_ptr<DriveSession> session;

  void SetUp() override {
    EngineConfig config;
    config.services.prefs = SqlitePrefsStore::open(file);
    engine = std::make_unique<Program>(std::move(config));
    registerGameScenes(*engine);
    session = std::make_unique<DriveSession>(*engine);
  }
  json send(const json& request) {
    json reply = json::parse(session->handleLine(request.dump()));
    EXPECT_EQ(reply["ok"], true) << request.dump() << " → " << reply.dump();
    return reply;
  }
  void setInt(const char* key, int value) {
    send({{"op", "prefs.set"}, {"key", key}, {"kind", "int"}, {"value", value}});
  }
  /// The store's warnings since the last call (the play scene's own, such as a poster
  /// that its content server did not send, are not the store's).
  std::vector<std::string> warnings() {
    std::vector<std::string> found;
    const json reply = send({{"op", "log"}});
    for (const json& line : reply["lines"])
      if (line["level"] == "warning" && line["text"].get<std::string>().rfind("prefs: ", 0) == 0)
        found.push_back(line["text"]);
    return found;
  }
};

TEST_F(PrefsOutage, ALevelGoesOnWhileTheStoreIsLockedAndEveryValueIsSavedOnceItIsFree) {
  for (auto [key, value] : {std::pair{"Mode", 1}, {"SubMode", 1}, {"Level", 1}, {"My_Car", 1}}) setInt(key, value);
  send({{"op", "load"}, {"scene", "PlayArea"}});
  send({{"op", "wait"}, {"seconds", 0.5}});
  warnings();

  OtherProgram other(file);
  other.holdLock();
  // The game's own saves (the win's stars, score and time) and the protocol's.
  send({{"op", "call"}, {"component", "PlayArea"}, {"method", "GameWinMethod"}});
  setInt("Level", 2);
  send({{"op", "prefs.set"}, {"key", "Note"}, {"kind", "string"}, {"value", "during the outage"}});
  const json during = send({{"op", "prefs.status"}});
  EXPECT_NE(during["status"].get<std::string>().find("database is locked"), std::string::npos) << during;
  const std::vector<std::string> unsaved = during["unsaved"];
  EXPECT_GE(unsaved.size(), 4u) << during;

  // How briefly a write waits for the lock during an outage is the store's own test's to show.
  const auto frameBefore = send({{"op", "step"}, {"frames", 1}})["frame"].get<int>();
  EXPECT_EQ(send({{"op", "wait"}, {"seconds", 1}})["frame"].get<int>(), frameBefore + 60) << "the game goes on";
  setInt("Level", 3);
  EXPECT_EQ(send({{"op", "object"}, {"tag", "Player"}})["found"], true);
  EXPECT_EQ(send({{"op", "prefs.get"}, {"key", "Level"}, {"kind", "int"}})["value"], 3) << "reads see kept values";
  const std::vector<std::string> outageWarnings = warnings();
  ASSERT_EQ(outageWarnings.size(), 1u) << "an outage is reported once";
  EXPECT_NE(outageWarnings[0].find("the game goes on, keeps unsaved values in memory"), std::string::npos);

  // Freed: the periodic retry saves every kept value without another write.
  other.release();
  std::this_thread::sleep_for(ResilientPrefsStore::kRetryInterval);
  send({{"op", "step"}, {"frames", 1}});
  const json after = send({{"op", "prefs.status"}});
  EXPECT_EQ(after["status"], "ok");
  EXPECT_TRUE(after["unsaved"].empty()) << after;
  const std::map<std::string, std::string> onDisk = other.rows();
  for (const std::string& key : unsaved) EXPECT_TRUE(onDisk.count(key)) << key << " is not on disk";
  EXPECT_EQ(onDisk.at("Level"), "3");
  EXPECT_EQ(onDisk.at("Note"), "during the outage");
  EXPECT_EQ(onDisk.at("111STAR"), std::to_string(engine->prefs().getInt("111STAR")));
  const std::vector<std::string> recovery = warnings();
  ASSERT_EQ(recovery.size(), 1u);
  EXPECT_NE(recovery[0].find("prefs: the store works again; saved the"), std::string::npos) << recovery[0];
}

TEST_F(PrefsOutage, QuittingWhileTheStoreIsLockedReportsWhatCouldNotBeSaved) {
  OtherProgram other(file);
  other.holdLock();
  setInt("Level", 4);
  std::vector<std::string> quitWarnings;
  auto sink = std::make_shared<CaptureLogSink>();
  engine->log().addSink(sink);
  session.reset();
  engine.reset();
  for (const LogLine& line : sink->take())
    if (line.level == LogLevel::Warning) quitWarnings.push_back(line.text);
  ASSERT_FALSE(quitWarnings.empty());
  EXPECT_NE(quitWarnings.back().find("prefs: could not save 1 values before quitting (Level): "), std::string::npos)
      << quitWarnings.back();
  other.release();
  EXPECT_EQ(other.rows().count("Level"), 0u);
}

}  // namespace
}  // namespace vm
