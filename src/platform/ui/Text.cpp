#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Utf8.h"

namespace platform {
namespace {
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Text larger than this on screen (an em and the outline on both sides, pixels) draws its outline
// as eight shifted copies: pictures that big would crowd the glyph atlas out.
constexpr float MAX_BAKED_OUTLINE = 1024.0f;
}  // namespace

Text::Text() : _font(Font::Default()) {}

void Text::SetText(std::string s) {
  if (s == _text) return;
  _text = std::move(s);
  _cps = utf8::Decode(_text);
  for (char32_t& c : _cps)
    if (c == '\t') c = ' ';
  _dirty = true;
}

void Text::SetFont(FontPtr f) {
  _font = f ? std::move(f) : Font::Default();
  _dirty = true;
}

void Text::SetOutline(Color color, float distance) {
  _effect = Effect::Outline;
  _effectColor = color;
  _effectOffset = {distance, distance};
}

void Text::SetShadow(Color color, Vec2 offset) {
  _effect = Effect::Shadow;
  _effectColor = color;
  _effectOffset = offset;
}

void Text::ClearEffects() { _effect = Effect::None; }

float Text::preferredWidth() const {
  float best = 0, w = 0;
  char32_t prev = 0;
  for (char32_t c : _cps) {
    if (c == '\n') {
      best = std::max(best, w);
      w = 0;
      prev = 0;
      continue;
    }
    if (prev) w += _font->Kerning(prev, c);
    w += _font->Advance(c);
    prev = c;
  }
  return std::max(best, w) * _fontSize;
}

float Text::preferredHeight() const {
  Layout();
  int n = std::max(1, static_cast<int>(_lines.size()));
  return (static_cast<float>(n - 1) * _font->lineHeight() * _lineSpacing + _font->ascender() - _font->descender()) *
         _fontSize;
}

int Text::lineCount() const {
  Layout();
  return static_cast<int>(_lines.size());
}

const std::vector<Text::Glyph>& Text::glyphs() const {
  Layout();
  return _layout;
}

void Text::Layout() const {
  RectTransform* rt = rectTransform();
  UiRect r = rt ? rt->rect() : UiRect{};
  if (!_dirty && r == _layoutRect && _layoutSize == _fontSize && _layoutWrap == _wrap && _layoutAlign == _alignment &&
      _layoutSpacing == _lineSpacing && _layoutFont == _font.get())
    return;
  _dirty = false;
  _layoutRect = r;
  _layoutSize = _fontSize;
  _layoutWrap = _wrap;
  _layoutAlign = _alignment;
  _layoutSpacing = _lineSpacing;
  _layoutFont = _font.get();
  _layout.clear();
  _lines.clear();

  const Font& f = *_font;
  const float size = _fontSize;
  const float maxWidth = (_wrap && size > 0) ? r.width / size : 1e30f;  // ems

  // Break into lines of code point ranges [begin, end), in ems.
  struct Range {
    size_t begin, end;
  };
  std::vector<Range> ranges;
  auto widthOf = [&](size_t b, size_t e) {
    float w = 0;
    for (size_t i = b; i < e; ++i) {
      if (i > b) w += f.Kerning(_cps[i - 1], _cps[i]);
      w += f.Advance(_cps[i]);
    }
    return w;
  };
  size_t paraBegin = 0;
  for (size_t i = 0; i <= _cps.size(); ++i) {
    if (i < _cps.size() && _cps[i] != '\n') continue;
    // Paragraph [paraBegin, i): greedy word wrap.
    size_t lineBegin = paraBegin;
    size_t j = paraBegin;
    while (true) {
      float w = 0;
      size_t lastBreak = SIZE_MAX;  // index of a space we may break at
      size_t k = lineBegin;
      for (; k < i; ++k) {
        float add = f.Advance(_cps[k]) + (k > lineBegin ? f.Kerning(_cps[k - 1], _cps[k]) : 0.0f);
        if (!IsSpace(_cps[k]) && w + add > maxWidth + 1e-4f && k > lineBegin) break;
        if (IsSpace(_cps[k])) lastBreak = k;
        w += add;
      }
      if (k >= i) {
        ranges.push_back({lineBegin, i});
        break;
      }
      if (lastBreak != SIZE_MAX && lastBreak > lineBegin) {
        ranges.push_back({lineBegin, lastBreak});
        lineBegin = lastBreak;
      } else {
        ranges.push_back({lineBegin, k});  // a word longer than the line is cut
        lineBegin = k;
      }
      while (lineBegin < i && IsSpace(_cps[lineBegin])) ++lineBegin;  // spaces at a wrap vanish
      if (lineBegin >= i) break;
    }
    (void)j;
    paraBegin = i + 1;
  }
  if (ranges.empty()) ranges.push_back({0, 0});

  const float step = f.lineHeight() * _lineSpacing * size;
  const float blockHeight = static_cast<float>(ranges.size() - 1) * step + (f.ascender() - f.descender()) * size;
  const int a = static_cast<int>(_alignment);
  const int col = a % 3, row = a / 3;
  float top = r.y + r.height;  // upper
  if (row == 1) top = r.y + r.height * 0.5f + blockHeight * 0.5f;
  if (row == 2) top = r.y + blockHeight;
  for (size_t li = 0; li < ranges.size(); ++li) {
    auto [b, e] = ranges[li];
    // Trailing spaces don't count for alignment.
    size_t visibleEnd = e;
    while (visibleEnd > b && IsSpace(_cps[visibleEnd - 1])) --visibleEnd;
    float wEm = widthOf(b, visibleEnd);
    float w = wEm * size;
    float x = r.x;
    if (col == 1) x = r.x + (r.width - w) * 0.5f;
    if (col == 2) x = r.x + r.width - w;
    Line line;
    line.first = _layout.size();
    line.width = wEm;
    line.y = top - f.ascender() * size - static_cast<float>(li) * step;
    line.endIndex = e;
    float pen = 0;
    for (size_t k = b; k < e; ++k) {
      if (k > b) pen += f.Kerning(_cps[k - 1], _cps[k]);
      _layout.push_back({_cps[k], k, {x + pen * size, line.y}});
      pen += f.Advance(_cps[k]);
    }
    line.count = _layout.size() - line.first;
    _lines.push_back(line);
  }
}

Vec2 Text::CaretLocal(size_t index, float* ascent, float* descent) const {
  Layout();
  if (ascent) *ascent = _font->ascender() * _fontSize;
  if (descent) *descent = _font->descender() * _fontSize;
  index = std::min(index, _cps.size());
  // The glyph at the index, else the end of the line that ends at or after it.
  for (const Glyph& g : _layout)
    if (g.index == index) return g.pen;
  for (const Line& line : _lines) {
    if (index > line.endIndex) continue;
    if (line.count == 0) {
      const int col = static_cast<int>(_alignment) % 3;
      float x = _layoutRect.x + (col == 1 ? _layoutRect.width * 0.5f : col == 2 ? _layoutRect.width : 0.0f);
      return {x, line.y};
    }
    const Glyph& last = _layout[line.first + line.count - 1];
    return {last.pen.x + _font->Advance(last.cp) * _fontSize, line.y};
  }
  return {_layoutRect.x, _layoutRect.y};
}

void Text::DrawRun(UiPainter& painter, Vec2 offsetLocal, Color color, int pixelSize, float quadScale,
                   const Outline* outline) {
  const Texture* atlas = Font::atlas().get();
  const bool snap = painter.axisAligned();
  const UiAffine& m = painter.element();
  const Vec2 offsetPx = m.ax * offsetLocal.x + m.ay * offsetLocal.y;
  const float ppu = painter.pixelsPerUnit();
  // Turned text is resampled on its way to the screen: its outline is made on a grid twice as
  // fine as the pixels, which keeps it closer to what eight resampled copies would show.
  const float grid = outline && !snap ? 2.0f : 1.0f;  // outline texels a pixel
  Font::OutlineShifts shifts;
  if (outline && !snap) {
    const float t = outline->distance * ppu * grid;
    shifts = {t, t, t, t};
  }
  for (const Glyph& g : _layout) {
    if (IsSpace(g.cp)) continue;
    Vec2 p;  // the pen on whole pixels, when snapped
    if (snap) {
      const Vec2 at = painter.ToScreen(g.pen) + offsetPx;
      p = {std::round(at.x), std::round(at.y)};
      if (outline) {
        // The outline looks like eight copies of the glyph, each with its pen rounded on its
        // own: a fractional distance moves them the floor or the ceiling of it on each side.
        const float dx = m.ax.x * outline->distance, dy = m.ay.y * outline->distance;
        shifts = {p.x - std::round(at.x - dx), std::round(at.x + dx) - p.x, p.y - std::round(at.y - dy),
                  std::round(at.y + dy) - p.y};
      }
    }
    // An outline's picture is made on the grid of the screen's pixels, a glyph's in the font's.
    Font::GlyphImage img = outline ? _font->RasterizeOutline(g.cp, pixelSize, quadScale * grid, shifts, outline->alpha)
                                   : _font->Rasterize(g.cp, pixelSize);
    if (!img.visible) continue;
    const float texel = outline ? 1.0f / grid : quadScale;  // pixels
    if (snap) {
      // Whole-pixel pen positions keep the glyphs as sharp as FreeType drew them.
      Vec2 lo = p + Vec2(static_cast<float>(img.left), static_cast<float>(img.top - img.height)) * texel;
      Vec2 hi = lo + Vec2(static_cast<float>(img.width), static_cast<float>(img.height)) * texel;
      painter.AddScreenRect(atlas, lo, hi, img.uvMin, img.uvMax, color);
    } else {
      float k = texel / ppu;  // pixels -> local units
      Vec2 lo = g.pen + offsetLocal + Vec2(static_cast<float>(img.left), static_cast<float>(img.top - img.height)) * k;
      Vec2 hi = lo + Vec2(static_cast<float>(img.width), static_cast<float>(img.height)) * k;
      painter.AddRect(atlas, lo, hi, img.uvMin, img.uvMax, color);
    }
  }
}

void Text::Populate(UiPainter& painter) {
  Layout();
  if (_layout.empty() || _fontSize <= 0) return;
  const float want = _fontSize * painter.pixelsPerUnit();  // pixels per em on screen
  if (want < 0.5f) return;
  const int pixelSize = std::clamp(static_cast<int>(std::lround(want)), 1, 256);
  const float quadScale = want / static_cast<float>(pixelSize);
  const Color c = drawColor();
  if (_effect == Effect::Shadow) {
    Color sc = _effectColor;
    sc.a *= c.a;
    DrawRun(painter, _effectOffset, sc, pixelSize, quadScale);
  } else if (_effect == Effect::Outline && _effectColor.a > 0) {
    // One quad a glyph, its picture what eight shifted copies in the outline's colour would
    // cover together (that colour's alpha baked in).
    const Outline outline{std::fabs(_effectOffset.x), _effectColor.a};
    const float fade = std::clamp(c.a, 0.0f, 1.0f);
    Color oc = _effectColor;
    if (want + 2.0f * outline.distance * painter.pixelsPerUnit() > MAX_BAKED_OUTLINE) {
      oc.a *= fade;
      const float d = outline.distance;
      const Vec2 dirs[8] = {{-d, 0}, {d, 0}, {0, -d}, {0, d}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
      for (Vec2 o : dirs) DrawRun(painter, o, oc, pixelSize, quadScale);
    } else if (fade >= 1.0f) {
      oc.a = 1.0f;
      DrawRun(painter, {0, 0}, oc, pixelSize, quadScale, &outline);
    } else {
      // Fading copies pile up: eight of them made 1 - (1 - a)^8 under the glyphs and about
      // 1 - (1 - a)^2 round them, where two or three meet. The quads' alpha gives the second, and
      // the glyphs themselves in the outline's colour under the text make up the first.
      const float a = _effectColor.a;
      auto piled = [](float alpha, float copies) { return 1.0f - std::pow(1.0f - alpha, copies); };
      oc.a = piled(fade * a, 2) / piled(a, 2);
      DrawRun(painter, {0, 0}, oc, pixelSize, quadScale, &outline);
      oc.a = std::max(0.0f, 1.0f - (1.0f - piled(fade * a, 8)) / (1.0f - oc.a * piled(a, 8)));
      DrawRun(painter, {0, 0}, oc, pixelSize, quadScale);
    }
  }
  DrawRun(painter, {0, 0}, c, pixelSize, quadScale);
}

}  // namespace platform
