/*
 * Runs one set of reading and writing rules against four setups of the preferences store: in
 * memory, on a file, on a file behind the guard, and behind the guard while its inner store
 * refuses writes. Values travel as a variant, and small helpers pick the matching typed setter or
 * getter, so one table of edge cases serves both the shared rules and the reopening test. Separate
 * tests then cover what is special to one class: how the guard changes the lock wait around an
 * outage, whether values outlive the store object, and whether in-memory stores are independent.
 */
#include "PrefsTestFiles.h"
#include "support/TempDir.h"

#include "platform/prefs/ResilientPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <variant>

namespace vm {
namespace {
namespace fs = std::filesystem;
using test::TempDir;

using Value = std::variant<int32_t, float, std::string>;

// The setter follows from the type the variant holds, so a caller must build the value with the
// exact kind it means, such as `int32_t{3}`.
void write(PrefsStore& store, const std::string& key, const Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The branches must be `if constexpr`: with a plain `if`, passing a string to `setInt`
        // would have to compile too.
        if constexpr (std::is_same_v<T, int32_t>) {
          store.setInt(key, v);
        } else if constexpr (std::is_same_v<T, float>) {
          store.setFloat(key, v);
        } else {
          store.setString(key, v);
        }
      },
      value);
}

/// Reads `key` with the kind of `like`.
Value read(PrefsStore& store, const std::string& key, const Value& like) {
  // The case numbers follow the order of types in `Value`: 0 is int, 1 is float, and the rest is
  // string. Reordering the variant means changing this, `show` and `same` as well.
  switch (like.index()) {
    case 0:
      return store.getInt(key);
    case 1:
      return store.getFloat(key);
    default:
      return store.getString(key);
  }
}

/// Equality that treats NaN as equal to NaN and tells 0.0 from -0.0.
bool same(const Value& a, const Value& b) {
  // Plain `==` fails both ways here: NaN differs from itself, and 0.0 equals -0.0. The sign bit
  // separates the two zeros, so a store that drops the sign of "negZero" is caught.
  if (a.index() == 1 && b.index() == 1) {
    const float x = std::get<float>(a);
    const float y = std::get<float>(b);
    return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
  }
  return a == b;
}

std::string show(const Value& v) {
  switch (v.index()) {
    case 0:
      return "int " + std::to_string(std::get<int32_t>(v));
    case 1:
      return "float " + std::to_string(std::get<float>(v));
    default:
      // The cut at 40 characters keeps the 200000-character value from flooding a failure message.
      return "string '" + std::get<std::string>(v).substr(0, 40) + "'";
  }
}

struct Entry {
  std::string key;
  Value value;
};

/// Keys and values at the edges of each kind; keys are awkward on purpose.
std::vector<Entry> edgeEntries() {
  // Keys must stay distinct, since the tests write the whole table before reading it back. The
  // strings with an embedded NUL need their explicit lengths, 7 and 3; without them the
  // constructor would stop at the NUL and store "nul" and "a". The smallest denormal float shows
  // whether tiny values are flushed to zero.
  return {
      {"Mode", int32_t{3}},
      {"zero", int32_t{0}},
      {"negative", int32_t{-1}},
      {"max", std::numeric_limits<int32_t>::max()},
      {"min", std::numeric_limits<int32_t>::min()},
      {"TargetTime", 41.5f},
      {"negZero", -0.0f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", std::numeric_limits<float>::max()},
      {"inf", std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"LastPlayed", std::string("3/14/2025")},
      {"empty", std::string()},
      {"quote'; DROP TABLE prefs; --", std::string("'); DELETE FROM prefs; --")},
      {"ключ", std::string("значение ünïcode")},
      {std::string("nul\0key", 7), std::string("a\0b", 3)},
      {"", int32_t{7}},
      {"long", std::string(200000, 'x')},
  };
}

/// A store that refuses every write, as a full disk would; reads find nothing.
class RefusingStore final : public PrefsStore {
 public:
  // Reads give defaults, so a value read back through a guard around this store can have come only
  // from the guard's memory.
  int32_t getInt(const std::string&) override { return 0; }
  float getFloat(const std::string&) override { return 0; }
  std::string getString(const std::string&) override { return {}; }
  void setInt(const std::string& key, int32_t) override { refuse(key); }
  void setFloat(const std::string& key, float) override { refuse(key); }
  void setString(const std::string& key, const std::string&) override { refuse(key); }

 private:
  [[noreturn]] static void refuse(const std::string& key) { throw PrefsError("prefs: cannot store '" + key + "'"); }
};

using StoreFactory = std::function<std::unique_ptr<PrefsStore>(const fs::path& folder)>;

// `make` is given the test's temporary folder; factories that need no file ignore it.
struct StoreKind {
  const char* name;
  StoreFactory make;
};

// Test output shows the short name, as GoogleTest would otherwise print the bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class PrefsStoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  // `folder_` must be declared before `store_`: the factory needs its path, and in reverse order
  // of destruction the store goes before the folder does.
  TempDir folder_;
  std::unique_ptr<PrefsStore> store_ = GetParam().make(folder_.path());
};

TEST_P(PrefsStoreContract, EachKindReadsBackWhatWasWrittenAndMissingKeysReadAsDefaults) {
  EXPECT_EQ(store_->getInt("never"), 0);
  EXPECT_EQ(store_->getFloat("never"), 0.0f);
  EXPECT_EQ(store_->getString("never"), "");

  const std::vector<Entry> entries = edgeEntries();
  // Everything is written before anything is read, so a key cut short or confused with another
  // would show as a wrong value.
  for (const Entry& e : entries) {
    write(*store_, e.key, e.value);
  }
  for (const Entry& e : entries) {
    const Value got = read(*store_, e.key, e.value);
    EXPECT_TRUE(same(got, e.value)) << "key '" << e.key << "': wrote " << show(e.value) << ", read " << show(got);
  }
  // The hostile key was stored as data: the table and its other rows are intact.
  EXPECT_EQ(store_->getInt("Mode"), 3);
}

TEST_P(PrefsStoreContract, AKeyReadWithAnotherKindReadsAsThatKindsDefault) {
  const std::vector<Value> samples{int32_t{42}, 2.5f, std::string("text")};
  const std::vector<Value> defaults{int32_t{0}, 0.0f, std::string()};
  // The two loops try all nine pairs of written and asked kind. With `written` 0 and `asked` 1,
  // the int 42 is read as a float and must give 0.0, not 42.0. `samples` and `defaults` share one
  // order of kinds, so an index means the same kind in both.
  for (size_t written = 0; written < samples.size(); ++written) {
    const std::string key = "key" + std::to_string(written);
    write(*store_, key, samples[written]);
    for (size_t asked = 0; asked < samples.size(); ++asked) {
      const Value expected = asked == written ? samples[written] : defaults[asked];
      const Value got = read(*store_, key, samples[asked]);
      EXPECT_TRUE(same(got, expected)) << "wrote " << show(samples[written]) << ", read " << show(got);
    }
  }
}

TEST_P(PrefsStoreContract, WritingAKeyWithANewKindReplacesTheOldValue) {
  store_->setInt("Level", 4);
  store_->setFloat("Level", 1.25f);
  // A key holds one value of one kind. After the float 1.25 replaces the int 4, reading an int
  // gives neither the old 4 nor a rounded 1, but the default 0.
  EXPECT_EQ(store_->getInt("Level"), 0);
  EXPECT_EQ(store_->getFloat("Level"), 1.25f);

  store_->setString("Level", "ten");
  store_->setInt("Level", 10);
  EXPECT_EQ(store_->getString("Level"), "");
  EXPECT_EQ(store_->getFloat("Level"), 0.0f);
  EXPECT_EQ(store_->getInt("Level"), 10);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreContract,
                         ::testing::Values(StoreKind{"InMemory",
                                                     [](const fs::path&) -> std::unique_ptr<PrefsStore> {
                                                       return SqlitePrefsStore::openInMemory();
                                                     }},
                                           StoreKind{"File",
                                                     [](const fs::path& folder) -> std::unique_ptr<PrefsStore> {
                                                       return SqlitePrefsStore::open(folder / "prefs.sqlite3");
                                                     }},
                                           StoreKind{"GuardedFile",
                                                     [](const fs::path& folder) -> std::unique_ptr<PrefsStore> {
                                                       // The null callback means no warnings are collected;
                                                       // the contract concerns values alone.
                                                       return std::make_unique<ResilientPrefsStore>(
                                                           SqlitePrefsStore::open(folder / "prefs.sqlite3"), nullptr);
                                                     }},
                                           // Every value is kept in memory: the kept values obey the contract too.
                                           StoreKind{"GuardedDuringAnOutage",
                                                     [](const fs::path&) -> std::unique_ptr<PrefsStore> {
                                                       return std::make_unique<ResilientPrefsStore>(
                                                           std::make_unique<RefusingStore>(), nullptr);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

/// An int store that refuses writes while `refusing` and records the lock waits asked of it.
class LockWaitRecorder final : public PrefsStore {
 public:
  bool refusing = false;
  std::vector<std::chrono::milliseconds> lockWaits;
  std::map<std::string, int32_t> ints;

  // `count` is asked first because `at` throws for an unknown key, and `[]` would add an entry and
  // so change the map under test.
  int32_t getInt(const std::string& key) override { return ints.count(key) ? ints.at(key) : 0; }
  float getFloat(const std::string&) override { return 0; }
  std::string getString(const std::string&) override { return {}; }
  void setInt(const std::string& key, int32_t value) override {
    // The throw comes before the assignment, so a refused value leaves no trace in `ints`.
    if (refusing) throw PrefsError("prefs: database is locked");
    ints[key] = value;
  }
  void setFloat(const std::string&, float) override {}
  void setString(const std::string&, const std::string&) override {}
  // Calls are recorded in order, so a test can check both how often the wait was changed and in
  // which direction.
  void setLockWait(std::chrono::milliseconds wait) override { lockWaits.push_back(wait); }
};

// An outage must not hold each frame for the full lock wait: from its first
// refused write the store waits only briefly, and normally again once the
// store takes the kept values.
TEST(ResilientPrefsStore, AnOutageShortensTheLockWaitUntilTheStoreTakesWritesAgain) {
  auto recorder = std::make_unique<LockWaitRecorder>();
  // Taken before the move, this reference lets the test switch refusal on and off inside the store
  // that the guard now owns.
  LockWaitRecorder& inner = *recorder;
  ResilientPrefsStore store(std::move(recorder), nullptr);
  store.setInt("Mode", 1);
  EXPECT_TRUE(inner.lockWaits.empty());

  inner.refusing = true;
  store.setInt("Level", 2);
  // The second refusal must not ask for the short wait again, so one entry is expected after two
  // refused writes. It also replaces the kept 2 with 3.
  store.setInt("Level", 3);
  EXPECT_EQ(inner.lockWaits, std::vector<std::chrono::milliseconds>{ResilientPrefsStore::kOutageLockWait});
  EXPECT_EQ(store.getInt("Level"), 3);

  inner.refusing = false;
  // Writing Mode lets the kept Level through as well. The store receives 3, the newest value, and
  // the list of waits grows by one entry for the return to normal.
  store.setInt("Mode", 2);
  EXPECT_EQ(inner.lockWaits, (std::vector<std::chrono::milliseconds>{ResilientPrefsStore::kOutageLockWait,
                                                                      ResilientPrefsStore::kNormalLockWait}));
  EXPECT_EQ(inner.ints.at("Level"), 3);
  EXPECT_TRUE(store.unsavedKeys().empty());
}

TEST(SqlitePrefsStore, ValuesOfEveryKindSurviveReopeningTheFile) {
  TempDir folder;
  // Neither parent folder exists yet, so this also checks that opening the store creates them.
  const fs::path file = folder.path() / "nested" / "deeper" / "prefs.sqlite3";
  std::vector<std::string> warnings;
  const auto sink = [&warnings](const std::string& w) { warnings.push_back(w); };
  const std::vector<Entry> entries = edgeEntries();
  {
    // The inner scope closes this store before the file is opened again, so the values below come
    // from the file and not from a live object.
    auto store = SqlitePrefsStore::open(file, sink);
    for (const Entry& e : entries) {
      write(*store, e.key, e.value);
    }
    store->setInt("Mode", 2);  // the last write of a key is the one kept
  }
  auto store = SqlitePrefsStore::open(file, sink);
  for (const Entry& e : entries) {
    // Mode was 3 in the table and was then overwritten with 2, so it is the one key whose expected
    // value differs from its entry.
    const Value expected = e.key == "Mode" ? Value{int32_t{2}} : e.value;
    const Value got = read(*store, e.key, e.value);
    EXPECT_TRUE(same(got, expected)) << "key '" << e.key << "': read " << show(got);
  }
  // Calling `front` on an empty vector would be undefined, but GoogleTest evaluates the streamed
  // message only on failure, when there is a warning to show.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_EQ(prefs_test::rawIntegrityCheck(file), "ok");
}

TEST(SqlitePrefsStore, TwoInMemoryStoresShareNothing) {
  auto first = SqlitePrefsStore::openInMemory();
  auto second = SqlitePrefsStore::openInMemory();
  // If both stores were connections to one shared in-memory database, the second would read 5 here
  // instead of the default 0.
  first->setInt("Level", 5);
  EXPECT_EQ(second->getInt("Level"), 0);
}

}  // namespace
}  // namespace vm
