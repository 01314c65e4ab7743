// libFuzzer target: downloaded bytes must decode into a picture within the caps or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/web/PictureDecoder.h"
#include "platform/web/WebClientConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto decoded = vm::decodePicture(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (const auto* picture = std::get_if<vm::Texture>(&decoded)) {
    const bool withinCaps = picture->width > 0 && picture->height > 0 && picture->width <= vm::kMaxKeptPictureSide &&
                            picture->height <= vm::kMaxKeptPictureSide &&
                            picture->pixels->size() == static_cast<std::size_t>(picture->width) * picture->height * 4;
    if (!withinCaps) std::abort();
  }
  return 0;
}
