#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vm {

/// A picture as the UI holds it: a name, a size and, when it was loaded or
/// downloaded, its pixels. Copies are cheap: the pixels are shared, never copied.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  /// 8-bit RGBA, rows top first; empty for a picture known only by name (headless scenes).
  std::shared_ptr<const std::vector<std::uint8_t>> pixels;

  bool hasPixels() const { return pixels && !pixels->empty(); }
  /// Same picture: same name and size, and the very same pixel data.
  bool operator==(const Texture& other) const {
    return name == other.name && width == other.width && height == other.height && pixels == other.pixels;
  }
};

/// How UI state reports a picture slot: the picture's name, or null when it holds none.
nlohmann::json describePicture(const std::optional<Texture>& picture);

}  // namespace vm
