#pragma once

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "platform/math/Color.h"
#include "render/CanvasLayout.h"

namespace vm {

/// Small conversions between the game's UI types and ImGui's, for the UI painter.
inline ImU32 colourOf(Color c, float alpha = 1) {
  auto ch = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha));
}

/// A tint other than white marks a picture button as chosen (the view in use, the steering picked).
inline bool isMarked(Color c) { return c.r < 0.9f || c.g < 0.9f || c.b < 0.9f; }

inline ImVec2 lo(const ScreenRect& r) { return {r.x0, r.y0}; }
inline ImVec2 hi(const ScreenRect& r) { return {r.x1, r.y1}; }
/// The rectangle shrunk by `by` pixels on every side (grown when negative).
inline ScreenRect inset(const ScreenRect& r, float by) { return {r.x0 + by, r.y0 + by, r.x1 - by, r.y1 - by}; }
/// An OpenGL texture as ImGui's draw lists take it.
inline ImTextureID textureId(unsigned glTexture) {
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(glTexture));
}

}  // namespace vm
