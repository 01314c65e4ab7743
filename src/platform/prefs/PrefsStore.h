#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vm {

/// Raised when the store cannot be opened, read or written at all: a folder that
/// cannot be created, a file that cannot be opened for writing, a disk that is full.
/// A damaged store file is not an error: it is moved aside and a fresh store starts.
class PrefsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The game's lasting key-value store: 32-bit integers, 32-bit floats and strings by
/// string key. Every lasting value of the game lives here; there is no other save file.
///
/// Contract shared by every implementation:
/// - a key that was never written reads as 0, 0.0f or the empty string;
/// - each key holds one kind: writing a key with a new kind replaces the old value,
///   and reading a key with a kind other than the one it holds gives that kind's
///   default, exactly as if the key were missing;
/// - every write is durable once the call returns (it survives the process being
///   killed) and is visible to every later read; inside a transaction (see
///   `PrefsTransaction`) the writes become durable together when the outermost one ends.
/// Main thread only.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  /// The integer under `key`, or 0 when the key is missing or holds another kind.
  virtual int32_t getInt(const std::string& key) = 0;
  /// The float under `key`, or 0.0f when the key is missing or holds another kind.
  virtual float getFloat(const std::string& key) = 0;
  /// The string under `key`, or "" when the key is missing or holds another kind.
  virtual std::string getString(const std::string& key) = 0;

  /// Stores an integer under `key`, replacing whatever the key held.
  virtual void setInt(const std::string& key, int32_t value) = 0;
  /// Stores a float under `key`, replacing whatever the key held.
  virtual void setFloat(const std::string& key, float value) = 0;
  /// Stores a string under `key`, replacing whatever the key held.
  virtual void setString(const std::string& key, const std::string& value) = 0;

  /// A moment when a pause of a few milliseconds is harmless (a scene load, exit):
  /// a store that keeps a journal folds it into its main file here.
  virtual void checkpoint() {}
  /// How long a write may wait for another program holding the store before it
  /// fails; stores that never wait ignore it.
  virtual void setLockWait(std::chrono::milliseconds) {}

  /// Opens a transaction: the writes until the matching `commitTransaction` land
  /// together or not at all. Transactions nest; only the outermost one commits.
  /// Stores that write nothing lasting ignore it.
  virtual void beginTransaction() {}
  /// Ends the transaction opened last; the outermost one makes its writes durable.
  virtual void commitTransaction() {}
  /// Drops every write of the open transactions and closes them all.
  virtual void rollbackTransaction() {}
};

/// Groups the writes made while it lives (the records and unlocks of one win) so
/// that a killed process leaves all of them or none. For the game's guarded store,
/// which keeps what it cannot save instead of throwing; code that writes to the
/// SQLite store alone calls `beginTransaction` and `commitTransaction` itself.
class PrefsTransaction {
 public:
  explicit PrefsTransaction(PrefsStore& prefs) : prefs_(prefs) { prefs_.beginTransaction(); }
  ~PrefsTransaction() { prefs_.commitTransaction(); }
  PrefsTransaction(const PrefsTransaction&) = delete;
  PrefsTransaction& operator=(const PrefsTransaction&) = delete;

 private:
  PrefsStore& prefs_;
};

}  // namespace vm
