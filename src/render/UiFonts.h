#pragma once

#include <string>

struct ImFont;
struct ImFontAtlas;

namespace vm {

/// The game's type: DejaVu Sans Bold with Font Awesome's icons merged in,
/// rasterised through FreeType at the window's real pixel size so that text
/// stays sharp at any scale, plain and with its dark edge baked in (so that
/// outlined words cost one quad a glyph). The atlas is built once per size;
/// `fitTo` builds it again only when the size changes (a resized window,
/// another text scale).
class UiFonts {
 public:
  /// Canvas units of the largest text a screen sets (a heading); smaller text is drawn from the same glyphs.
  static constexpr float kHeadingUnits = 30;
  /// Canvas units of the game's name on the start-up screen.
  static constexpr float kLogoUnits = 76;

  explicit UiFonts(ImFontAtlas& atlas) : atlas_(atlas) {}

  /// Builds the atlas for `pixelsPerUnit` (the canvas scale times the text scale). True when it was built anew,
  /// so that the caller hands the new atlas to the GPU.
  bool fitTo(float pixelsPerUnit);
  /// The text face; never null once `fitTo` ran.
  ImFont* text() const { return text_; }
  /// The text face with a dark edge round every glyph, for words that must read on any background: the same
  /// advances as `text()`, so words take the same room. Never null once `fitTo` ran.
  ImFont* outlined() const { return outlined_; }
  /// The face of the game's name, with its dark edge as `outlined()`.
  ImFont* logo() const { return logo_; }
  /// The UTF-8 text of the icon called `name` ("lock", "star", "home"); empty for an unknown name.
  static std::string icon(const std::string& name);

 private:
  ImFontAtlas& atlas_;
  ImFont* text_ = nullptr;
  ImFont* outlined_ = nullptr;
  ImFont* logo_ = nullptr;
  int builtPixels_ = 0;
};

}  // namespace vm
