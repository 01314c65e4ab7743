#pragma once

namespace vm {

/// A field that the front `Front` has from one of its parts (a base class), as a
/// pointer to a member of `Front`, so that `Describe<Front>` lists it as its own.
template <class Front, class M, class Part>
M Front::*asFieldOf(M Part::*member) {
  return member;
}

}  // namespace vm
