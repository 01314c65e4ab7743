#include "scenes/TrafficVariation.h"

#include <algorithm>

namespace vm {

namespace {

/// SplitMix64's finaliser: nearby seeds and levels give unrelated streams.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

std::uint64_t levelStreamSeed(std::uint64_t seed, int mode, int level) {
  const auto slot = static_cast<std::uint64_t>(mode) * 1000u + static_cast<std::uint64_t>(level);
  return mix(mix(seed) ^ slot);
}

}  // namespace

TrafficVariation::TrafficVariation(std::uint64_t seed, int mode, int level)
    : random_(levelStreamSeed(seed, mode, level)) {}

double TrafficVariation::unit() { return static_cast<double>(random_() >> 11) * 0x1.0p-53; }

LevelTrafficCar TrafficVariation::vary(const LevelTrafficCar& car) {
  LevelTrafficCar out = car;
  // Both draws are made for every car, so a car's variation does not depend on whether
  // the cars before it wait.
  const double speedFactor = 1 + kSpeedSpread * (2 * unit() - 1);
  const double startShare = unit();
  out.topSpeed = static_cast<float>(car.topSpeed * speedFactor);
  out.turnSpeed = static_cast<float>(car.turnSpeed * speedFactor);
  if (!car.runnable || car.route.size() < 2) return out;
  Vec3 leg = car.route[1] - car.route[0];
  leg.y = 0;
  const float legLength = leg.length();
  if (legLength <= 0) return out;
  const float reach = std::min(static_cast<float>(kStartSpreadOfReach) * car.distance, legLength / 2);
  out.start = car.start + leg * (static_cast<float>(startShare) * reach / legLength);
  return out;
}

}  // namespace vm
