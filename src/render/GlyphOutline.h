#pragma once

struct ImFont;
struct ImFontAtlas;

namespace vm {

/// The dark edge the UI's words carry so that they read on any background: translucent dark copies of each glyph
/// a little to each side, above, below and below right, under the glyph itself. Baked into a face's glyphs in the
/// atlas once, so that a glyph and its edge are one quad: its fill is white and takes the text's colour, its edge
/// is black and stays dark whatever the colour.
struct GlyphOutline {
  /// How far the copies stand off the glyph, in pixels of the face's size.
  float reach = 1;
  /// How opaque each copy is.
  float opacity = 190.0f / 255;

  /// Free pixels the atlas must keep between glyphs (`ImFontAtlas::TexGlyphPadding`) for `bake` to fit the edge
  /// beside every glyph.
  int padding() const;
  /// Draws the edge round every visible glyph of `font`, a face built in `atlas` with at least `padding()`, into
  /// the atlas's colour pixels (made from its alpha pixels when there are none yet), and grows each glyph's quad
  /// to hold it; the glyphs' advances stay, so words take the same room as in the face without the edge.
  void bake(ImFontAtlas& atlas, ImFont& font) const;

  /// Pixels the edge adds on the left and top of a glyph, and on the right and bottom (where the lower copy lies).
  int before() const;
  int after() const;
};

}  // namespace vm
