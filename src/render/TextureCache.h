#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace vm {

struct Texture;

/// OpenGL textures of the UI's pictures, made once per picture's pixel data
/// and let go when no picture holds that data any more.
class TextureCache {
 public:
  ~TextureCache();
  /// The GL texture of `picture`, or 0 when it has no pixels.
  unsigned textureOf(const Texture& picture);
  /// Frees the textures of pictures that are gone.
  void collect();

 private:
  struct Entry {
    std::weak_ptr<const std::vector<std::uint8_t>> pixels;
    unsigned id = 0;
  };
  std::map<const void*, Entry> entries_;
};

}  // namespace vm
