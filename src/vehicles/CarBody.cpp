/*
 * Keeps one table of car bodies and answers lookups by body, by name and by nearest length from
 * it.
 */
#include "vehicles/CarBody.h"

#include <cmath>

namespace vm {

namespace {

struct BodyEntry {
  CarBody body;
  std::string_view name;
  Vec3 standingSize;
};

// Rows must follow the order of the enumeration, because entryOf uses the enum value as the index.
constexpr std::array<BodyEntry, 5> kEntries = {{{CarBody::Hatchback, "hatchback", {1.75f, 1.5f, 3.95f}},
                                                {CarBody::Saloon, "saloon", {1.8f, 1.45f, 4.6f}},
                                                {CarBody::Estate, "estate", {1.8f, 1.5f, 4.7f}},
                                                {CarBody::Van, "van", {2.0f, 2.1f, 5.0f}},
                                                {CarBody::Pickup, "pickup", {1.9f, 1.8f, 5.2f}}}};

const BodyEntry& entryOf(CarBody body) { return kEntries[static_cast<std::size_t>(body)]; }

}  // namespace

std::string_view carBodyName(CarBody body) { return entryOf(body).name; }

std::optional<CarBody> carBodyNamed(std::string_view name) {
  for (const BodyEntry& e : kEntries)
    if (e.name == name) return e.body;
  return std::nullopt;
}

Vec3 carBodyStandingSize(CarBody body) { return entryOf(body).standingSize; }

CarBody carBodyNearestInLength(float length) {
  CarBody best = CarBody::Saloon;
  float bestGap = INFINITY;
  for (const BodyEntry& e : kEntries) {
    const float gap = std::abs(e.standingSize.z - length);
    // The strict comparison lets the earlier row win a tie. A length of 4.9 gives the van (gap
    // 0.1) over the estate (0.2); a NaN length never compares as smaller, so the saloon stays.
    if (gap < bestGap) {
      bestGap = gap;
      best = e.body;
    }
  }
  return best;
}

}  // namespace vm
