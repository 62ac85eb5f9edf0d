/*
 * Sets a string as a coverage mask with FreeType and paints it onto a canvas. A label passes
 * through three stages: the glyphs are rendered into one mask, that mask is grown into an outline,
 * and the masks are blended as shadow, outline and fill, in that order. Failure travels as an
 * empty mask, which the label code skips without drawing.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace gen {

struct Font::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
};

// Either early return leaves _ok false, so Render gives empty masks; the destructor releases
// whatever was opened.
Font::Font(const std::string& file) : _impl(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&_impl->lib) != 0) return;
  if (FT_New_Face(_impl->lib, file.c_str(), 0, &_impl->face) != 0) return;
  _ok = true;
}

// The face goes first because closing the library also destroys its faces and would leave this
// handle dangling.
Font::~Font() {
  if (_impl->face) FT_Done_Face(_impl->face);
  if (_impl->lib) FT_Done_FreeType(_impl->lib);
}

Mask Font::Render(const std::string& text, int size, int pad, float tracking) const {
  Mask m;
  if (!_ok) return m;
  FT_Face face = _impl->face;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
  // Two passes: measure, then draw. ASCII is all the generated labels use.
  struct Glyph {
    int x, y;
    Mask bmp;
  };
  std::vector<Glyph> glyphs;
  float pen = 0;
  int top = 0, bottom = 0;
  FT_UInt prev = 0;
  for (unsigned char ch : text) {
    FT_UInt gi = FT_Get_Char_Index(face, ch);
    if (prev && gi && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
      // FreeType measures in 1/64 pixel, so a kerning of -96 moves the pen back 1.5 pixels.
      pen += k.x / 64.0f;
    }
    // A glyph that fails to load neither advances the pen nor becomes `prev`, so kerning continues
    // from the last one drawn.
    if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    // bitmap_top counts upwards from the baseline; negated, it gives rows that run down with the
    // baseline at 0.
    Glyph gl{int(std::lround(pen)) + g->bitmap_left, -g->bitmap_top, {}};
    gl.bmp.w = int(g->bitmap.width), gl.bmp.h = int(g->bitmap.rows);
    gl.bmp.a.resize(size_t(gl.bmp.w) * gl.bmp.h);
    for (int y = 0; y < gl.bmp.h; ++y)
      for (int x = 0; x < gl.bmp.w; ++x)
        gl.bmp.a[size_t(y) * gl.bmp.w + x] = g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0f;
    top = std::min(top, gl.y), bottom = std::max(bottom, gl.y + gl.bmp.h);
    glyphs.push_back(std::move(gl));
    pen += g->advance.x / 64.0f + tracking;
    prev = gi;
  }
  if (glyphs.empty()) return m;
  int left = 0, right = 0;
  for (auto& g : glyphs) left = std::min(left, g.x), right = std::max(right, g.x + g.bmp.w);
  m.w = right - left + 2 * pad, m.h = bottom - top + 2 * pad;
  m.a.assign(size_t(m.w) * m.h, 0.0f);
  for (auto& g : glyphs)
    for (int y = 0; y < g.bmp.h; ++y)
      for (int x = 0; x < g.bmp.w; ++x) {
        float& d = m.a[size_t(g.y - top + y + pad) * m.w + (g.x - left + x + pad)];
        // Neighbouring glyphs may overlap after kerning, so their coverage adds up, capped at 1.
        d = std::min(1.0f, d + g.bmp.a[size_t(y) * g.bmp.w + x]);
      }
  return m;
}

Mask Dilate(const Mask& m, float r) {
  int ir = int(std::ceil(r)) + 1;
  Mask o;
  o.w = m.w + 2 * ir, o.h = m.h + 2 * ir;
  o.a.assign(size_t(o.w) * o.h, 0.0f);
  // Disc offsets with their edge weights, so the grown outline keeps a soft edge.
  struct Off {
    int dx, dy;
    float w;
  };
  std::vector<Off> offs;
  for (int dy = -ir; dy <= ir; ++dy)
    for (int dx = -ir; dx <= ir; ++dx) {
      // With r = 2.5 an offset of (2, 0) weighs 1, (2, 2) about 0.17 and (3, 0) nothing.
      float w = std::clamp(r + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
      if (w > 0) offs.push_back({dx, dy, w});
    }
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      float best = 0;
      for (const Off& f : offs) {
        float v = m.At(x - ir + f.dx, y - ir + f.dy) * f.w;
        if (v > best) best = v;
        if (best >= 1.0f) break;
      }
      o.a[size_t(y) * o.w + x] = best;
    }
  return o;
}

void DrawMask(Canvas& c, const Mask& m, float x, float y, const Paint& paint) {
  int ix = int(std::lround(x)), iy = int(std::lround(y));
  for (int j = 0; j < m.h; ++j)
    for (int i = 0; i < m.w; ++i) {
      float cov = m.a[size_t(j) * m.w + i];
      if (cov > 0) c.Blend(ix + i, iy + j, paint(Vec2(ix + i + 0.5f, iy + j + 0.5f)), cov);
    }
}

void DrawLabel(Canvas& c, const Font& font, const std::string& text, int size, Vec2 centre, Color fill, Color outline,
               float outlineWidth, float maxWidth) {
  Mask m = font.Render(text, size);
  // A text 500 wide at size 84 with maxWidth 450 is set again at 75 (75.6 cut down), keeping its
  // proportions.
  if (maxWidth > 0 && m.w > maxWidth) m = font.Render(text, int(size * maxWidth / m.w));
  if (m.w == 0) return;
  float x = centre.x - m.w / 2.0f, y = centre.y - m.h / 2.0f;
  if (outlineWidth > 0) {
    Mask o = Dilate(m, outlineWidth);
    // Dilate adds the same margin on all four sides, so this one offset aligns both axes.
    float off = (o.w - m.w) / 2.0f;
    Color shadow(0, 0, 0, 0.25f * outline.a);
    DrawMask(c, o, x - off, y - off + outlineWidth * 0.6f, Solid(shadow));
    DrawMask(c, o, x - off, y - off, Solid(outline));
  }
  float y0 = y, y1 = y + m.h;
  Color top = Color::Lerp(fill, Color::White(), 0.35f);
  DrawMask(c, m, x, y, VerticalGradient(top, fill, y0, y1));
}

}  // namespace gen
