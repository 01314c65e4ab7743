#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/math/Vec3.h"

namespace vm {

/// The shape of a car's body, which decides how the car is drawn.
enum class CarBody { Hatchback, Saloon, Estate, Van, Pickup };

/// A body's name in level files ("hatchback"), and the body of a name (none for an unknown name).
std::string_view carBodyName(CarBody body);
std::optional<CarBody> carBodyNamed(std::string_view name);

/// Every body, in the order of the enumeration.
inline constexpr std::array<CarBody, 5> kCarBodies = {CarBody::Hatchback, CarBody::Saloon, CarBody::Estate,
                                                      CarBody::Van, CarBody::Pickup};

/// A body's size as a standing car, wheels included: width, ground to roof, length (metres).
Vec3 carBodyStandingSize(CarBody body);

/// The body whose standing length comes nearest to `length`.
CarBody carBodyNearestInLength(float length);

}  // namespace vm
