/*
 * Decodes an encoded picture in memory through stb_image and returns a Texture or the reason for
 * failure as text. The checks go from cheap to costly: byte count, then the dimensions in the
 * header, then the full decode. A picture whose longer side is over kMaxKeptPictureSide is resized
 * before it is kept.
 */
#include "platform/web/PictureDecoder.h"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "platform/web/WebClientConfig.h"

namespace vm {

std::variant<Texture, std::string> decodePicture(std::string_view bytes, const std::string& name) {
  if (bytes.empty()) return std::string("the picture is empty");
  // Stb takes the length as an int, so the INT_MAX test keeps the cast below from losing bits.
  if (static_cast<std::int64_t>(bytes.size()) > kMaxPictureBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    return "the picture is " + std::to_string(bytes.size()) + " bytes, more than the limit of " +
           std::to_string(kMaxPictureBytes);
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // Reads only the header, so a small file that declares huge dimensions is refused before memory
  // for its pixels is allocated.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    return std::string("the picture could not be read: ") + stbi_failure_reason();
  }
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the limit of " + std::to_string(kMaxPictureSide) + " a side";
  }
  // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
  // count. The unique_ptr frees the pixels on every return path.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(data, length, &width, &height, &channels, 4), &stbi_image_free);
  if (!pixels) return std::string("the picture could not be decoded: ") + stbi_failure_reason();
  Texture texture;
  texture.name = name;
  const int longest = std::max(width, height);
  if (longest <= kMaxKeptPictureSide) {
    texture.width = width;
    texture.height = height;
    // Both sides are widened before multiplying, so the product is not computed in int.
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    texture.pixels = std::make_shared<const std::vector<std::uint8_t>>(pixels.get(), pixels.get() + size);
    return texture;
  }
  // Only the scaled copy is kept: the full-size pixels go when this returns.
  texture.width = std::max(1, static_cast<int>(static_cast<std::int64_t>(width) * kMaxKeptPictureSide / longest));
  // The product is taken in 64 bits, and the minimum of 1 keeps a thin picture from vanishing:
  // with a limit of 1000, 4000 x 2 would give a height of 2 * 1000 / 4000 = 0.
  texture.height = std::max(1, static_cast<int>(static_cast<std::int64_t>(height) * kMaxKeptPictureSide / longest));
  std::vector<std::uint8_t> scaled(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) *
                                   4);
  // The zero strides tell stb that the rows are tightly packed in both buffers.
  if (!stbir_resize_uint8(pixels.get(), width, height, 0, scaled.data(), texture.width, texture.height, 0, 4))
    return std::string("the picture could not be scaled down");
  texture.pixels = std::make_shared<const std::vector<std::uint8_t>>(std::move(scaled));
  return texture;
}

}  // namespace vm
