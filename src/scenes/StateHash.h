#pragma once

#include <cstdint>
#include <string>

namespace vm {

class Engine;

/// A fingerprint of a run's state, equal for equal runs: FNV-1a over the exact bits of
/// every active rigid body's pose and velocities (in scene order), the frame clock,
/// the play area's level clock, and the saved keys of the chosen mode and sub-mode
/// (choice, level parameters, records and unlocks).
std::uint64_t stateHash(Engine& engine);

/// The hash as 16 lower-case hexadecimal digits.
std::string stateHashText(std::uint64_t hash);

}  // namespace vm
