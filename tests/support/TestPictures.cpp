#include "support/TestPictures.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

namespace vm::test {

std::string solidPng(int width, int height, unsigned rgba) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
    pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
    pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
    pixels[i + 3] = static_cast<std::uint8_t>(rgba);
  }
  std::string png;
  stbi_write_png_to_func([](void* context, void* data,
                            int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
                         &png, width, height, 4, pixels.data(), width * 4);
  return png;
}

std::string pngHeaderOnly(int width, int height) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  std::string png("\x89PNG\r\n\x1a\n", 8);
  // IHDR: size, type, width, height, bit depth 8, colour type 6 (RGBA), then compression, filter, interlace; the CRC is
  // left zero: the size check must refuse the picture before anything reads that far.
  png += be32(13) + "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
  return png;
}

}  // namespace vm::test
