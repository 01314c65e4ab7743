#pragma once

#include <cstdint>
#include <vector>

namespace vm {

/// The grain of every `Surface`, made by code: square RGBA layers in the order of the surface
/// numbers (paint, asphalt, concrete, pavement, hazard stripes, tyre). Each texel is a factor on the
/// surface's colour, stored halved (128 leaves the colour as it is), so wear can lighten as well as darken.
class SurfaceTextures {
 public:
  static constexpr int kLayers = 6;

  /// All layers of `size` x `size` texels, one after the other.
  static std::vector<std::uint8_t> make(int size);
};

}  // namespace vm
