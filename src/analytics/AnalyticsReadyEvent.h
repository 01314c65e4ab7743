#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace vm {

/// A call waiting for the analytics service. Shared, so that an action built
/// once and added again is the same action (and removing it removes one of its
/// entries), as with the delegates the game was written with.
using AnalyticsAction = std::shared_ptr<const std::function<void()>>;

/// Wraps `work` as an action.
AnalyticsAction makeAnalyticsAction(std::function<void()> work);

/// The analytics-ready event: the ordered list of actions that wait for the
/// service. Main thread only.
class AnalyticsReadyEvent {
 public:
  void add(AnalyticsAction action);
  /// Removes the last entry of `action`, if any.
  void remove(const AnalyticsAction& action);
  bool empty() const { return actions_.empty(); }
  std::size_t size() const { return actions_.size(); }

  /// Runs every action waiting when it begins, in the order they were added,
  /// then removes the entries it ran. An action added meanwhile stays.
  void fire();

 private:
  std::vector<AnalyticsAction> actions_;
};

}  // namespace vm
