#include "render/UiFonts.h"

#include <imgui.h>
#include <imgui_freetype.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "render/GlyphOutline.h"

namespace vm {

namespace {

constexpr const char* kTextFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kIconFace = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

/// Latin with its accents (German, Spanish), the general punctuation (dashes, the middle dot, quotes).
constexpr ImWchar kTextRanges[] = {0x0020, 0x017F, 0x2010, 0x2027, 0x2190, 0x2193, 0};
/// Icons by what they stand for, as Font Awesome 4 numbers them.
const std::map<std::string, unsigned>& iconCodes() {
  static const std::map<std::string, unsigned> codes = {
      {"lock", 0xF023},  {"star", 0xF005},  {"star_empty", 0xF006}, {"music", 0xF001},   {"sound", 0xF028},
      {"pause", 0xF04C}, {"play", 0xF04B},  {"camera", 0xF030},     {"gear", 0xF013},    {"home", 0xF015},
      {"retry", 0xF01E}, {"next", 0xF051},  {"video", 0xF03D},      {"back", 0xF053},    {"close", 0xF00D},
      {"check", 0xF00C}, {"wifi", 0xF1EB},  {"trophy", 0xF091},     {"car", 0xF1B9},     {"list", 0xF00A},
      {"rate", 0xF164},  {"more", 0xF009},  {"rewind", 0xF0E2},     {"warning", 0xF071}, {"exit", 0xF08B},
      {"steer", 0xF10B}, {"clock", 0xF017}, {"offline", 0xF127},    {"unlock", 0xF09C},  {"gamepad", 0xF11B},
      {"eye", 0xF06E},   {"map", 0xF279},
  };
  return codes;
}

/// The glyph ranges of the icons the game names, one range each: the atlas holds these few of Font Awesome's
/// hundreds, which keeps it small.
const ImWchar* iconRanges() {
  static const std::vector<ImWchar> ranges = [] {
    std::vector<ImWchar> out;
    std::set<unsigned> codes;
    for (const auto& [name, code] : iconCodes()) codes.insert(code);
    for (const unsigned code : codes) out.insert(out.end(), {static_cast<ImWchar>(code), static_cast<ImWchar>(code)});
    out.push_back(0);
    return out;
  }();
  return ranges.data();
}

std::string utf8(unsigned code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

/// The edge of outlined words stands off them by a twenty-second of their size.
GlyphOutline edgeOf(float facePixels) { return GlyphOutline{facePixels / 22}; }

/// The game's face with the icons merged in at `pixels`; ImGui's own where the game's is not installed.
ImFont* face(ImFontAtlas& atlas, float pixels) {
  if (!std::filesystem::exists(kTextFace)) return atlas.AddFontDefault();
  ImFont* font = atlas.AddFontFromFileTTF(kTextFace, pixels, nullptr, kTextRanges);
  if (font && std::filesystem::exists(kIconFace)) {
    ImFontConfig merge;
    merge.MergeMode = true;
    merge.GlyphMinAdvanceX = pixels;  // icons sit in even cells, so a row of them lines up
    atlas.AddFontFromFileTTF(kIconFace, pixels * 0.9f, &merge, iconRanges());
  }
  return font;
}

}  // namespace

bool UiFonts::fitTo(float pixelsPerUnit) {
  const int pixels = std::max(8, static_cast<int>(std::ceil(kHeadingUnits * pixelsPerUnit)));
  if (pixels == builtPixels_ && text_) return false;
  const float logoPixels = std::ceil(kLogoUnits * pixelsPerUnit);
  atlas_.Clear();
  text_ = face(atlas_, static_cast<float>(pixels));
  outlined_ = face(atlas_, static_cast<float>(pixels));
  logo_ = face(atlas_, logoPixels);
  atlas_.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  atlas_.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
  // The logo's edge is the widest: room for it beside every glyph.
  atlas_.TexGlyphPadding = edgeOf(logoPixels).padding();
  atlas_.Build();
  edgeOf(outlined_->FontSize).bake(atlas_, *outlined_);
  edgeOf(logo_->FontSize).bake(atlas_, *logo_);
  builtPixels_ = pixels;
  return true;
}

std::string UiFonts::icon(const std::string& name) {
  const auto found = iconCodes().find(name);
  return found == iconCodes().end() ? std::string() : utf8(found->second);
}

}  // namespace vm
