#pragma once

#include <array>

#include "platform/math/Vec3.h"

namespace vm {

/// One of the play scene's three selectable cars ("My_Car" 0, 1, 2).
struct PlayerCarKind {
  const char* name;
  /// Chassis box, full edge lengths: width, height, length.
  Vec3 size;
  float followDistance;
  float followHeight;
  /// Distance between the front and rear axles.
  constexpr float wheelBase() const { return size.z * 0.64f; }
};

inline constexpr std::array<PlayerCarKind, 3> kPlayerCars = {{{"Hatchback", {1.7f, 0.8f, 3.9f}, 6, 2.5f},
                                                              {"Sedan", {1.8f, 0.8f, 4.4f}, 6.5f, 2.6f},
                                                              {"Pickup", {1.9f, 0.9f, 4.8f}, 7, 2.8f}}};

}  // namespace vm
