#include "analytics/AnalyticsReadyEvent.h"

#include <algorithm>

namespace vm {

AnalyticsAction makeAnalyticsAction(std::function<void()> work) {
  return std::make_shared<const std::function<void()>>(std::move(work));
}

void AnalyticsReadyEvent::add(AnalyticsAction action) { actions_.push_back(std::move(action)); }

void AnalyticsReadyEvent::remove(const AnalyticsAction& action) {
  auto it = std::find(actions_.rbegin(), actions_.rend(), action);
  if (it != actions_.rend()) actions_.erase(std::next(it).base());
}

void AnalyticsReadyEvent::fire() {
  const auto waiting = actions_;
  for (const auto& action : waiting) (*action)();
  // The entries run are the oldest ones; removing the first entry of each keeps
  // an action that was added during the run (even the same action) waiting.
  for (const auto& action : waiting) {
    auto it = std::find(actions_.begin(), actions_.end(), action);
    if (it != actions_.end()) actions_.erase(it);
  }
}

}  // namespace vm
