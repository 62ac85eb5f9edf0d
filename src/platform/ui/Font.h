#pragma once
// A typeface for text labels, read with FreeType. Layout uses the font's own (unhinted) metrics in
// ems, so sizes and preferred widths are the same at every window size and without a GPU; glyphs
// are rasterised at the size they appear on screen into one shared glyph atlas texture.
// Characters the font lacks come from its fallback font, and so on down the chain; at the end of
// the chain of the default fonts come the fonts for Chinese, Japanese and Korean and for emoji
// and symbols ("Font/DroidSansFallbackFull", "Font/Symbola"), read only once a label needs them.
// A character none of them has is drawn as the empty box.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace platform {

class Font {
 public:
  // The game's text font: the packaged "Font/LeagueSpartan-Black", or the system copy, with
  // "Font/DejaVuSans-Bold" as its fallback. Never null: with no font file at all it still lays
  // out text (at half an em per character) and draws nothing, after one warning.
  static std::shared_ptr<Font> Default();
  // The fallback of Default() (or Default() itself when only one font exists).
  static std::shared_ptr<Font> DefaultFallback();
  // The font for running text (a page's paragraphs), in a regular weight: the packaged
  // "Font/DejaVuSans", or the system copy, falling back on DefaultFallback(); Default() when
  // neither file exists.
  static std::shared_ptr<Font> Body();
  // A packaged font by asset path ("Font/Name", .otf or .ttf) or a font file; nullptr, with an
  // error in the log, when it can't be read. Its fallback is the default fallback font.
  static std::shared_ptr<Font> Load(const std::string& assetPath);
  static std::shared_ptr<Font> LoadFile(const std::string& file);
  // A font with no typeface: lays out half an em per character and draws nothing.
  static std::shared_ptr<Font> CreateEmpty() { return std::shared_ptr<Font>(new Font()); }

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return _name; }
  bool hasFace() const { return _face != nullptr; }
  void SetFallback(std::shared_ptr<Font> fallback) { _fallback = std::move(fallback); }
  const std::shared_ptr<Font>& fallback() const { return _fallback; }
  // Whether this font itself (not its fallback) has a glyph for the character.
  bool HasGlyph(char32_t cp) const;
  // Whether it draws the character with a glyph of its own or of a font down its chain of
  // fallbacks (not as the empty box).
  bool CanDraw(char32_t cp) const { return Resolve(cp).index != 0; }

  // Metrics in ems (multiply by the font size): baseline to top of the tallest letters, to the
  // bottom (negative), and the distance between baselines.
  float ascender() const { return _ascender; }
  float descender() const { return _descender; }
  float lineHeight() const { return _lineHeight; }
  float Advance(char32_t cp) const;
  float Kerning(char32_t left, char32_t right) const;

  // A glyph's picture in the atlas, for drawing at `pixelSize` pixels per em.
  struct GlyphImage {
    bool visible = false;  // false for spaces and glyphs that could not be rasterised
    Vec2 uvMin{0, 0}, uvMax{0, 0};
    int width = 0, height = 0;  // pixels
    int left = 0, top = 0;      // from the pen position on the baseline to the bitmap's top-left
  };
  GlyphImage Rasterize(char32_t cp, int pixelSize);

  // An outline round a glyph in one picture, made in pixels of the screen for the glyph drawn
  // `scale` pixels a texel with its pen on a pixel corner: what eight copies of the glyph cover
  // together, each blended in with `alpha` (0-1, kept to 8 bits) and shifted by -left, 0 or +right
  // pixels across and -down, 0 or +up upwards, in every combination but no shift at all. A label
  // draws it as one quad a glyph, one texel a pixel (width, height, left and top are in pixels);
  // on the pixel grid it shows what the eight quads would, up to 8-bit rounding (a rasteriser may
  // sample the edge of a quad drawn smaller or larger than its texels a little differently).
  // Shifts are kept to 1/64 pixel and the scale to 1/65536.
  struct OutlineShifts {
    float left = 0, right = 0, down = 0, up = 0;  // pixels, each 0 to 128
  };
  GlyphImage RasterizeOutline(char32_t cp, int pixelSize, float scale, const OutlineShifts& shifts, float alpha);

  // The shared glyph atlas, one coverage byte a pixel (its CPU copy holds them, also without a GPU).
  // It starts at 256 x 256 and is replaced by one twice the size when it fills, up to 2048 x 2048.
  static const TexturePtr& atlas();
  // Called once per frame before painting: a full atlas is replaced by a bigger one (or, at the
  // largest size, emptied) and refilled from then on.
  static void BeginFrame();

 private:
  Font() = default;
  struct Resolved {
    const Font* font;
    unsigned index;
  };
  Resolved Resolve(char32_t cp) const;

  std::string _name;
  void* _face = nullptr;  // FT_Face
  std::shared_ptr<Font> _fallback;
  float _ascender = 0.8f, _descender = -0.2f, _lineHeight = 1.2f;
  float _unitsPerEm = 1000.0f;
  mutable std::unordered_map<char32_t, Resolved> _resolved;
  mutable std::unordered_map<unsigned, float> _advances;  // by glyph index
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace platform
