/*
 * Keeps the time each runnable car was first seen standing; moving or no longer being runnable
 * erases it, so the wait starts afresh.
 */
#include "driver/StuckTraffic.h"

namespace vm {

void StuckTraffic::mark(std::vector<TrafficView>& traffic, double now, double stuckSeconds) {
  for (TrafficView& car : traffic) {
    if (!car.object) continue;
    if (!car.runnable || !car.standing()) {
      car.stuck = false;
      standingSince_.erase(car.object);
      continue;
    }
    const double since = standingSince_.try_emplace(car.object, now).first->second;
    car.stuck = now - since >= stuckSeconds;
  }
}

}  // namespace vm
