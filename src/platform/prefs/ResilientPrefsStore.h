#pragma once

#include "platform/prefs/PrefsStore.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vm {

/// Keeps the game going when its store refuses writes (a read-only file, another
/// program holding the lock, a full disk).
///
/// A write the store refuses is kept in memory, so every later read sees it, and
/// is tried again on the next write and at least every `kRetryInterval` until the
/// store takes it; all that is kept is tried in one transaction, so that what one
/// transaction wrote is saved whole or not at all. The first refusal of an outage is reported once through the
/// warning sink, and so is the recovery. While an outage lasts, writes wait for a
/// held lock only briefly, so that a frame is never held for seconds. A read the
/// store refuses reads as the kind's default and is reported the same way.
/// Main thread only.
class ResilientPrefsStore final : public PrefsStore {
 public:
  using Clock = std::chrono::steady_clock;
  using WarningSink = std::function<void(const std::string&)>;

  /// How often kept values are tried again while nothing else writes.
  static constexpr std::chrono::seconds kRetryInterval{2};
  /// How long a write waits for a held lock while the store is refusing writes.
  static constexpr std::chrono::milliseconds kOutageLockWait{20};
  /// How long a write waits for a held lock otherwise (a second copy of the game):
  /// short, so that a lock held by another program costs a frame no more than this.
  static constexpr std::chrono::milliseconds kNormalLockWait{50};

  ResilientPrefsStore(std::unique_ptr<PrefsStore> store, WarningSink onWarning);
  ~ResilientPrefsStore() override;
  ResilientPrefsStore(const ResilientPrefsStore&) = delete;
  ResilientPrefsStore& operator=(const ResilientPrefsStore&) = delete;

  int32_t getInt(const std::string& key) override;
  float getFloat(const std::string& key) override;
  std::string getString(const std::string& key) override;
  void setInt(const std::string& key, int32_t value) override;
  void setFloat(const std::string& key, float value) override;
  void setString(const std::string& key, const std::string& value) override;
  void checkpoint() override;
  /// Writes made until the matching commit are kept in memory and then saved in one
  /// transaction of the store, or kept together when it refuses them.
  void beginTransaction() override;
  void commitTransaction() override;
  /// The guard never drops a write: it ends the transactions and saves what they wrote.
  void rollbackTransaction() override;

  /// Tries the kept values again when `kRetryInterval` has passed since the last try.
  void retryIfDue();
  /// Tries the kept values once more, waiting for a held lock as long as normal
  /// writes do, and reports every key that still could not be saved. For quitting.
  void finish();

  /// "ok", or the store's reason for refusing the last write or read.
  std::string status() const;
  /// The keys whose latest values are kept in memory only, sorted.
  std::vector<std::string> unsavedKeys() const;

 private:
  using Value = std::variant<int32_t, float, std::string>;

  template <class T>
  T read(const std::string& key, T (PrefsStore::*get)(const std::string&));
  void write(const std::string& key, Value value);
  void writeOne(const std::string& key, const Value& value);
  /// Rolls the store's transaction of a failed flush back, when it opened one.
  void abandonTransaction(bool grouped);
  /// Writes every kept value the store takes; true when none is left.
  bool flush();
  void reportFailure(const std::string& reason);
  /// Ends an outage: normal lock waits again, and the recovery reported.
  void recovered(std::size_t saved);

  std::unique_ptr<PrefsStore> store_;
  WarningSink onWarning_;
  std::map<std::string, Value> unsaved_;
  std::string failure_;
  Clock::time_point lastTry_{};
  int transactionDepth_ = 0;
};

}  // namespace vm
