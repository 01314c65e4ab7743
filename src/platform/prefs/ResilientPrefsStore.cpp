#include "platform/prefs/ResilientPrefsStore.h"

#include <utility>

namespace vm {

ResilientPrefsStore::ResilientPrefsStore(std::unique_ptr<PrefsStore> store, WarningSink onWarning)
    : store_(std::move(store)), onWarning_(std::move(onWarning)) {}

ResilientPrefsStore::~ResilientPrefsStore() = default;

template <class T>
T ResilientPrefsStore::read(const std::string& key, T (PrefsStore::*get)(const std::string&)) {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) {
    const T* kept = std::get_if<T>(&it->second);
    return kept ? *kept : T{};
  }
  try {
    T value = (store_.get()->*get)(key);
    if (!failure_.empty() && unsaved_.empty()) {
      recovered(0);
    }
    return value;
  } catch (const PrefsError& error) {
    reportFailure(error.what());
    return T{};
  }
}

int32_t ResilientPrefsStore::getInt(const std::string& key) { return read(key, &PrefsStore::getInt); }
float ResilientPrefsStore::getFloat(const std::string& key) { return read(key, &PrefsStore::getFloat); }
std::string ResilientPrefsStore::getString(const std::string& key) { return read(key, &PrefsStore::getString); }

void ResilientPrefsStore::setInt(const std::string& key, int32_t value) { write(key, value); }
void ResilientPrefsStore::setFloat(const std::string& key, float value) { write(key, value); }
void ResilientPrefsStore::setString(const std::string& key, const std::string& value) { write(key, value); }

void ResilientPrefsStore::write(const std::string& key, Value value) {
  // The newest value of a key replaces any kept one; writing it through the
  // same path as the kept ones keeps every key's writes in order.
  unsaved_.insert_or_assign(key, std::move(value));
  if (transactionDepth_ == 0) {
    flush();
  }
}

void ResilientPrefsStore::beginTransaction() { ++transactionDepth_; }

void ResilientPrefsStore::rollbackTransaction() {
  // Only the writes since the outermost transaction began are kept here unsaved; the
  // guard keeps no record of which, so it saves them as usual instead of dropping them.
  transactionDepth_ = 0;
  if (!unsaved_.empty()) flush();
}

void ResilientPrefsStore::commitTransaction() {
  if (transactionDepth_ > 0 && --transactionDepth_ == 0 && !unsaved_.empty()) {
    flush();
  }
}

void ResilientPrefsStore::writeOne(const std::string& key, const Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int32_t>) {
          store_->setInt(key, v);
        } else if constexpr (std::is_same_v<T, float>) {
          store_->setFloat(key, v);
        } else {
          store_->setString(key, v);
        }
      },
      value);
}

bool ResilientPrefsStore::flush() {
  lastTry_ = Clock::now();
  const bool wasFailing = !failure_.empty();
  const std::size_t kept = unsaved_.size();
  // Everything kept lands in one transaction: the writes of one win, or of a whole
  // outage, are saved together or stay kept together.
  const bool grouped = kept > 1;
  std::string failure;
  try {
    if (grouped) store_->beginTransaction();
    for (const auto& [key, value] : unsaved_) writeOne(key, value);
    if (grouped) store_->commitTransaction();
  } catch (const PrefsError& error) {
    failure = error.what();
    abandonTransaction(grouped);
  }
  if (!failure.empty()) {
    reportFailure(failure);
    return false;
  }
  unsaved_.clear();
  if (wasFailing) {
    recovered(kept);
  }
  return true;
}

void ResilientPrefsStore::abandonTransaction(bool grouped) {
  if (!grouped) return;
  try {
    store_->rollbackTransaction();
  } catch (const PrefsError&) {
    // The first failure is the one reported; the kept values are tried again as a whole.
  }
}

void ResilientPrefsStore::recovered(std::size_t saved) {
  failure_.clear();
  store_->setLockWait(kNormalLockWait);
  if (onWarning_) {
    onWarning_("prefs: the store works again; saved the " + std::to_string(saved) + " values kept in memory");
  }
}

void ResilientPrefsStore::reportFailure(const std::string& reason) {
  const bool first = failure_.empty();
  failure_ = reason;
  if (!first) {
    return;
  }
  store_->setLockWait(kOutageLockWait);
  if (onWarning_) {
    onWarning_(reason + "; the game goes on, keeps unsaved values in memory and tries again every " +
               std::to_string(kRetryInterval.count()) + " s");
  }
}

void ResilientPrefsStore::checkpoint() {
  if (unsaved_.empty()) {
    store_->checkpoint();
  }
}

void ResilientPrefsStore::retryIfDue() {
  if (!unsaved_.empty() && Clock::now() - lastTry_ >= kRetryInterval) {
    flush();
  }
}

void ResilientPrefsStore::finish() {
  if (unsaved_.empty()) {
    store_->checkpoint();
    return;
  }
  store_->setLockWait(kNormalLockWait);
  if (flush()) {
    store_->checkpoint();
    return;
  }
  if (onWarning_) {
    std::string keys;
    for (const std::string& key : unsavedKeys()) {
      keys += (keys.empty() ? "" : ", ") + key;
    }
    onWarning_("prefs: could not save " + std::to_string(unsaved_.size()) + " values before quitting (" + keys +
               "): " + failure_);
  }
}

std::string ResilientPrefsStore::status() const { return failure_.empty() ? "ok" : failure_; }

std::vector<std::string> ResilientPrefsStore::unsavedKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : unsaved_) {
    keys.push_back(key);
  }
  return keys;
}

}  // namespace vm
