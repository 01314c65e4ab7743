#pragma once

#include <cstdint>
#include <string>

namespace vm {

class Engine;

/// A fingerprint of a run's state, to tell whether two runs (or two builds)
/// behave alike: the frame count and the game clock; every active rigid body
/// (its object's name, position, rotation and velocity); the public fields of
/// every active component, as its description reads them (by field name); and every key of
/// the saved-state catalogue. Floats enter with their exact bits, so any
/// change of behaviour changes the hash. FNV-1a, 64 bits.
std::uint64_t stateHash(Engine& engine);

/// The hash as sixteen lowercase hex digits.
std::string stateHashText(Engine& engine);

}  // namespace vm
