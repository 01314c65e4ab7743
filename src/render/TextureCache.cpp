/*
 * Uploads a picture's pixels on first use and returns the same texture while those pixels live.
 * Entries are keyed by the address of the pixel data, with a weak pointer that tells whether the
 * data still exists without keeping it alive. Creating and deleting textures both need the GL
 * context current, in the destructor too.
 */
#include "render/TextureCache.h"

#include "render/GlApi.h"

#include "platform/ui/Texture.h"

namespace vm {

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
}

unsigned TextureCache::textureOf(const Texture& picture) {
  if (!picture.hasPixels() || picture.width <= 0 || picture.height <= 0) return 0;
  const std::size_t needed = static_cast<std::size_t>(picture.width) * picture.height * 4;
  if (picture.pixels->size() < needed) return 0;
  const void* key = picture.pixels.get();
  auto it = entries_.find(key);
  if (it != entries_.end() && !it->second.pixels.expired()) return it->second.id;
  // The address is known but its old data is gone, so new pixels now occupy the same memory.
  // Reusing the entry would show the former picture.
  if (it != entries_.end()) {
    glDeleteTextures(1, &it->second.id);
    entries_.erase(it);
  }
  Entry entry{picture.pixels, 0};
  glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.pixels->data());
  entries_[key] = entry;
  return entry.id;
}

void TextureCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.pixels.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vm
