/*
 * Paints a dark edge round a font's glyphs in the atlas pixels and enlarges their quads to match.
 * bake finds each glyph's pixels from its texture coordinates, reads coverage from a copy of the
 * alpha, and writes glyph and edge back as one picture. A texture shows the edge only if it is
 * uploaded after bake. Each face takes one pass: a second would outline the edge too.
 */
#include "render/GlyphOutline.h"

#include <imgui.h>

#include <array>
#include <cmath>
#include <vector>

namespace vm {

namespace {

/// One glyph's pixels in the atlas, as the FreeType builder placed them: `padding` free pixels left of and above
/// it belong to its own packed rectangle.
struct GlyphPixels {
  int x, y, width, height;
};

GlyphPixels pixelsOf(const ImFontGlyph& glyph, int atlasWidth, int atlasHeight) {
  // Texture coordinates are pixel positions divided by the atlas size; rounding undoes the float
  // error, where cutting off could land one pixel short.
  const auto at = [](float uv, int size) { return static_cast<int>(std::lround(uv * static_cast<float>(size))); };
  const int x = at(glyph.U0, atlasWidth), y = at(glyph.V0, atlasHeight);
  return {x, y, at(glyph.U1, atlasWidth) - x, at(glyph.V1, atlasHeight) - y};
}

/// The glyph's coverage at a point of its own pixels, read between pixel centres; none outside it.
class Coverage {
 public:
  Coverage(const std::vector<unsigned char>& alpha, int stride, GlyphPixels glyph)
      : alpha_(alpha), stride_(stride), glyph_(glyph) {}

  float at(int x, int y) const {
    if (x < 0 || y < 0 || x >= glyph_.width || y >= glyph_.height) return 0;
    return alpha_[static_cast<std::size_t>(glyph_.y + y) * stride_ + glyph_.x + x] / 255.0f;
  }
  float between(float x, float y) const {
    // floor, unlike a cast, also works left of and above the glyph: x = -0.25 gives x0 = -1 and fx
    // = 0.75, a quarter of the empty outside and three quarters of column 0.
    const float x0 = std::floor(x), y0 = std::floor(y);
    const float fx = x - x0, fy = y - y0;
    const int i = static_cast<int>(x0), j = static_cast<int>(y0);
    return (at(i, j) * (1 - fx) + at(i + 1, j) * fx) * (1 - fy) +
           (at(i, j + 1) * (1 - fx) + at(i + 1, j + 1) * fx) * fy;
  }

 private:
  const std::vector<unsigned char>& alpha_;
  int stride_;
  GlyphPixels glyph_;
};

unsigned char byte(float share) { return static_cast<unsigned char>(std::lround(share * 255)); }

}  // namespace

// The ceiling covers the farthest pixel a copy can touch, and one more stays empty at the border.
// With reach 1 this is 2, after() is 3 and padding() is 5.
int GlyphOutline::before() const { return static_cast<int>(std::ceil(reach)) + 1; }

int GlyphOutline::after() const { return static_cast<int>(std::ceil(reach * 1.5f)) + 1; }

int GlyphOutline::padding() const { return before() + after(); }

void GlyphOutline::bake(ImFontAtlas& atlas, ImFont& font) const {
  unsigned char* bytes = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&bytes, &width, &height);
  auto* rgba = reinterpret_cast<ImU32*>(bytes);
  std::vector<unsigned char> alpha(static_cast<std::size_t>(width) * height);
  // The loop below overwrites the atlas while it still needs the old coverage, hence the copy.
  for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<unsigned char>(rgba[i] >> IM_COL32_A_SHIFT);

  const std::array<ImVec2, 5> copies = {ImVec2{-reach, 0}, ImVec2{reach, 0}, ImVec2{0, -reach}, ImVec2{0, reach},
                                        ImVec2{reach * 1.5f, reach * 1.5f}};
  const int pad = atlas.TexGlyphPadding, lead = before(), trail = after();
  IM_ASSERT(pad >= padding());
  for (ImFontGlyph& glyph : font.Glyphs) {
    if (!glyph.Visible) continue;
    const GlyphPixels g = pixelsOf(glyph, width, height);
    const Coverage coverage(alpha, width, g);
    // The glyph's packed rectangle is its own: clear it, then draw the glyph with its edge from its corner.
    for (int y = g.y - pad; y < g.y + g.height; ++y)
      for (int x = g.x - pad; x < g.x + g.width; ++x) rgba[static_cast<std::size_t>(y) * width + x] = 0;
    const int x0 = g.x - pad, y0 = g.y - pad;
    const int blockWidth = lead + g.width + trail, blockHeight = lead + g.height + trail;
    for (int j = 0; j < blockHeight; ++j) {
      for (int i = 0; i < blockWidth; ++i) {
        const int gx = i - lead, gy = j - lead;
        float clear = 1;
        // Each copy lets part of the background through, and these shares multiply. Two full
        // copies at the default opacity leave about 0.255 * 0.255 = 0.065, so edge is about 0.935.
        for (const ImVec2& d : copies) clear *= 1 - opacity * coverage.between(gx - d.x, gy - d.y);
        const float fill = coverage.at(gx, gy), edge = 1 - clear;
        // The white fill over the black edge, as one straight-alpha pixel.
        const float cover = fill + edge * (1 - fill);
        // Straight alpha needs the colour divided by cover: fill 0.5 and edge 0.5 give cover 0.75,
        // white 170 and alpha 191.
        const unsigned char white = cover > 0 ? byte(fill / cover) : 0;
        rgba[static_cast<std::size_t>(y0 + j) * width + x0 + i] = IM_COL32(white, white, white, byte(cover));
      }
    }
    // The quad and its texture rectangle grow by the same pixels, so the glyph itself keeps its
    // size and place.
    glyph.X0 -= static_cast<float>(lead);
    glyph.Y0 -= static_cast<float>(lead);
    glyph.X1 += static_cast<float>(trail);
    glyph.Y1 += static_cast<float>(trail);
    glyph.U0 = static_cast<float>(x0) / static_cast<float>(width);
    glyph.V0 = static_cast<float>(y0) / static_cast<float>(height);
    glyph.U1 = static_cast<float>(x0 + blockWidth) / static_cast<float>(width);
    glyph.V1 = static_cast<float>(y0 + blockHeight) / static_cast<float>(height);
  }
}

}  // namespace vm
