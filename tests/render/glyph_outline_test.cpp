#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_freetype.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "UiTestContext.h"
#include "render/GlyphOutline.h"

namespace vm {
namespace {

constexpr const char* kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// A small picture in linear colour, drawn into as ImGui's blending draws (straight alpha, source over).
struct Canvas {
  static constexpr int kSize = 96;
  std::vector<ImVec4> pixels = std::vector<ImVec4>(kSize * kSize, ImVec4{0.35f, 0.6f, 0.9f, 1});

  /// Draws `coverage(x, y)` of a quad whose top left pixel lies at (x0, y0), tinted `colour`, `white(x, y)` being
  /// the texel's own brightness.
  template <typename Texel>
  void draw(int x0, int y0, int width, int height, ImVec4 colour, Texel texel) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int cx = x0 + x, cy = y0 + y;
        ASSERT_TRUE(cx >= 0 && cy >= 0 && cx < kSize && cy < kSize) << "the quad leaves the canvas";
        const ImVec4 t = texel(x, y);  // rgb: brightness, w: coverage
        const float a = colour.w * t.w;
        ImVec4& p = pixels[static_cast<std::size_t>(cy) * kSize + cx];
        p = {colour.x * t.x * a + p.x * (1 - a), colour.y * t.y * a + p.y * (1 - a), colour.z * t.z * a + p.z * (1 - a),
             1};
      }
    }
  }
};

/// Pixels of one glyph in the atlas, from its texture coordinates.
struct Rect {
  int x, y, width, height;
};
Rect rectOf(const ImFontGlyph& g, int atlasWidth, int atlasHeight) {
  const int x = static_cast<int>(std::lround(g.U0 * atlasWidth)), y = static_cast<int>(std::lround(g.V0 * atlasHeight));
  return {x, y, static_cast<int>(std::lround(g.U1 * atlasWidth)) - x,
          static_cast<int>(std::lround(g.V1 * atlasHeight)) - y};
}

// Words used to be drawn as five translucent dark copies of every glyph (one step to each side, above, below and
// one and a half steps below right) with the glyph on top. The baked edge must give the same picture in one quad a
// glyph, for every glyph of the face and whatever the text's colour, without clipping the copies or spilling into
// a neighbour.
TEST(UiGlyphOutline, OneQuadPaintsWhatTheDarkCopiesUnderTheGlyphPainted) {
  if (!std::filesystem::exists(kFace)) GTEST_SKIP() << "the game's face is not installed";
  test::ImGuiContextOnly imgui;
  ImFontAtlas atlas;
  // Two steps of reach put every copy on whole pixels, as the copies were drawn at this size.
  const GlyphOutline edge{2};
  ImFont* plain = atlas.AddFontFromFileTTF(kFace, 44);
  ImFont* outlined = atlas.AddFontFromFileTTF(kFace, 44);
  atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  atlas.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
  atlas.TexGlyphPadding = edge.padding();
  ASSERT_TRUE(atlas.Build());
  edge.bake(atlas, *outlined);
  unsigned char* bytes = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&bytes, &width, &height);
  const auto* rgba = reinterpret_cast<const ImU32*>(bytes);
  const unsigned char* alpha = atlas.TexPixelsAlpha8;  // the glyphs as the builder drew them
  ASSERT_NE(alpha, nullptr);
  const auto channel = [](ImU32 c, int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255; };

  ASSERT_EQ(plain->Glyphs.Size, outlined->Glyphs.Size);
  int compared = 0;
  for (int i = 0; i < plain->Glyphs.Size; ++i) {
    const ImFontGlyph& p = plain->Glyphs[i];
    const ImFontGlyph& o = outlined->Glyphs[i];
    ASSERT_EQ(p.Codepoint, o.Codepoint);
    EXPECT_EQ(p.AdvanceX, o.AdvanceX) << "words must take the same room with their edge";
    if (!p.Visible) continue;
    const Rect pr = rectOf(p, width, height), orr = rectOf(o, width, height);
    // The plain face is left as it was built.
    for (int y = 0; y < pr.height; ++y)
      for (int x = 0; x < pr.width; ++x) {
        const std::size_t at = static_cast<std::size_t>(pr.y + y) * width + pr.x + x;
        ASSERT_EQ(rgba[at] >> IM_COL32_A_SHIFT, alpha[at]) << "glyph " << p.Codepoint << " was drawn over";
      }
    // The outlined quad is its texels one to one, and its rim is clear, so that filtering takes nothing from a
    // neighbour.
    ASSERT_EQ(o.X1 - o.X0, static_cast<float>(orr.width));
    ASSERT_EQ(o.Y1 - o.Y0, static_cast<float>(orr.height));
    for (int y = 0; y < orr.height; ++y) {
      for (int x = 0; x < orr.width; ++x) {
        if (x != 0 && y != 0 && x != orr.width - 1 && y != orr.height - 1) continue;
        ASSERT_EQ(rgba[static_cast<std::size_t>(orr.y + y) * width + orr.x + x] >> IM_COL32_A_SHIFT, 0u)
            << "glyph " << p.Codepoint;
      }
    }

    for (const ImVec4 colour : {ImVec4{1, 1, 1, 1}, ImVec4{1, 0.8f, 0.15f, 1}}) {
      constexpr int kPen = 20;
      Canvas before, after;
      const auto plainTexel = [&](int x, int y) {
        return ImVec4{1, 1, 1, alpha[static_cast<std::size_t>(pr.y + y) * width + pr.x + x] / 255.0f};
      };
      const int px = kPen + static_cast<int>(p.X0), py = kPen + static_cast<int>(p.Y0);
      for (const ImVec2 d : {ImVec2{-2, 0}, ImVec2{2, 0}, ImVec2{0, -2}, ImVec2{0, 2}, ImVec2{3, 3}})
        before.draw(px + static_cast<int>(d.x), py + static_cast<int>(d.y), pr.width, pr.height,
                    ImVec4{0, 0, 0, edge.opacity}, plainTexel);
      before.draw(px, py, pr.width, pr.height, colour, plainTexel);
      after.draw(kPen + static_cast<int>(o.X0), kPen + static_cast<int>(o.Y0), orr.width, orr.height, colour,
                 [&](int x, int y) {
                   const ImU32 t = rgba[static_cast<std::size_t>(orr.y + y) * width + orr.x + x];
                   return ImVec4{channel(t, IM_COL32_R_SHIFT), channel(t, IM_COL32_G_SHIFT),
                                 channel(t, IM_COL32_B_SHIFT), channel(t, IM_COL32_A_SHIFT)};
                 });
      float worst = 0;
      for (std::size_t k = 0; k < before.pixels.size(); ++k)
        worst = std::max({worst, std::abs(before.pixels[k].x - after.pixels[k].x),
                          std::abs(before.pixels[k].y - after.pixels[k].y),
                          std::abs(before.pixels[k].z - after.pixels[k].z)});
      EXPECT_LT(worst, 3.0f / 255) << "glyph " << p.Codepoint;
    }
    ++compared;
  }
  EXPECT_GT(compared, 150) << "the face's Latin glyphs";
}

// The painter sets outlined words with the plain face's measures: both faces must measure every text alike, at
// every size the screens use, and the logo must carry its edge too.
TEST(UiGlyphOutline, OutlinedFacesMeasureAsThePlainOne) {
  test::UiTestContext ui("de", 1.5f, 1.2f);
  const UiFonts& fonts = ui.fonts;
  ASSERT_NE(fonts.outlined(), fonts.text());
  for (const std::string& words : {std::string("Mode 2 · Level 7"), std::string("Straßenüberführung"),
                                   std::string("00:01.96"), UiFonts::icon("lock") + " 3"})
    for (const float pixels : {14.0f, 24.0f, 54.0f}) {
      const float plain = fonts.text()->CalcTextSizeA(pixels, FLT_MAX, 0, words.c_str()).x;
      EXPECT_EQ(fonts.outlined()->CalcTextSizeA(pixels, FLT_MAX, 0, words.c_str()).x, plain) << words;
    }
  const ImFontGlyph* logoV = fonts.logo()->FindGlyphNoFallback('V');
  const ImFontGlyph* textV = fonts.text()->FindGlyphNoFallback('V');
  ASSERT_TRUE(logoV && textV);
  const float perPixel = fonts.logo()->FontSize / fonts.text()->FontSize;
  EXPECT_GT(logoV->X1 - logoV->X0, (textV->X1 - textV->X0) * perPixel + 4) << "the logo's glyphs hold their edge";
}

}  // namespace
}  // namespace vm
