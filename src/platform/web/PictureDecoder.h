#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/ui/Texture.h"

namespace vm {

/// Decodes a downloaded picture (PNG, JPEG, ...) into 8-bit RGBA. The size is
/// checked before any pixel is decoded: at most kMaxPictureBytes encoded and
/// kMaxPictureSide pixels a side (WebClientConfig.h). A picture larger than
/// kMaxKeptPictureSide a side is scaled down to it on decode, keeping its shape.
/// Returns the picture, named `name`, or the reason it was refused; never throws.
std::variant<Texture, std::string> decodePicture(std::string_view bytes, const std::string& name);

}  // namespace vm
